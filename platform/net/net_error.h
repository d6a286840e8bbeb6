#pragma once
// Error numbers and texts of the Internet transfer and XML stand-ins, one
// table for the area. Raised as vb::Error{number, text}.
namespace net {

enum NetError : long {
    kErrNetResolve = 35750,     // host name cannot be resolved
    kErrNetConnect = 35752,     // connection refused or unreachable
    kErrNetTimeout = 35761,     // the request took longer than its time limit
    kErrNetRequest = 35764,     // any other failure of the transfer
    kErrNetBadUrl = 35751,      // the address is not a usable URL
    kErrXmlParse = 35800,       // the text is not a well-formed XML document
};

const char* NetErrorText(NetError number);

}  // namespace net
