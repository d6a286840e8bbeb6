#pragma once
// HTTP GET with a time limit (the Internet transfer control's OpenURL).
//
//   net::HttpReply r = net::HttpGet("http://erp.example.co.kr/down/first_prglogin.htm", 10);
//   if (r.status == 200) use(r.body);
//
// The reply body comes back as the bytes the server sent (no code-page
// conversion: the caller knows what the page holds). A transfer that cannot
// be completed -- bad address, unknown host, refused connection, time limit
// passed, broken transfer -- throws vb::Error with a number of net_error.h;
// an HTTP status of any value is a completed transfer and is answered.
#include <string>

namespace net {

struct HttpReply {
    long status = 0;   // HTTP status code
    std::string body;  // the page as sent
};

// Fetches `url` (http or https); `timeoutSeconds` bounds the whole transfer,
// connecting included (at least one second).
HttpReply HttpGet(const std::string& url, int timeoutSeconds);

// OpenURL as the program uses it: the page's text for a status 2xx; any
// other status or a failed transfer throws vb::Error.
std::string OpenURL(const std::string& url, int timeoutSeconds);

}  // namespace net
