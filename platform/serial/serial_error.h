#pragma once
// Errors of the serial-port control: one table of numbers and texts, raised by
// number. A failure throws serial::Error, a vb::Error whose number is what the
// program tests and whose description is what the cashier reads: the port, what
// is wrong with it, and its device, e.g. "COM4: 장치가 없습니다 (/dev/ttyS3)".
// The device and the system's own reason ride along for logs and tests:
//
//   try {
//       port.SetPortOpen(true);
//   } catch (const vb::Error& e) {
//       if (e.number == serial::kErrPortAlreadyOpen) ...   // held by another control or program
//       MsgBox(e.description);
//   }
#include <string>
#include <string_view>

#include "platform/vb/error.h"

namespace serial {

constexpr long kErrInvalidPropertyValue = 380;  // a settings text or value out of range
constexpr long kErrPortOpen = 8000;             // the port number changed while the port is open
constexpr long kErrInvalidPort = 8002;          // no such port, not a serial device, not allowed
constexpr long kErrPortAlreadyOpen = 8005;      // open already, or held by another control or program
constexpr long kErrSetCommState = 8015;         // the line settings could not be applied
constexpr long kErrPortNotOpen = 8018;          // input or output on a closed port
constexpr long kErrReadFailed = 8020;           // the device failed while reading
constexpr long kErrWriteFailed = 8021;          // the device failed or took nothing while writing

// The port a failure concerns: its name ("COM4") and its device ("/dev/ttyS3");
// either may be "" when it is not known.
struct Where {
    std::string port;
    std::string device;
};

struct Error : vb::Error {
    std::string device;  // the device path, "" when none was found
    std::string reason;  // what the system said ("No such file or directory", ...)
    Error(long number, std::string description, std::string dev, std::string why)
        : vb::Error(number, std::move(description)), device(std::move(dev)), reason(std::move(why)) {}
};

// What a number of the table above means, in Korean ("" for any other number).
const char* ErrorText(long number);

// What a device that could not be opened has, by the errno of the failed
// open: missing, not permitted, in use, not a serial device.
const char* OpenFailureText(int error);

// "<port>: <what> (<device>)"; the port and the parenthesis are left out
// when they are not known.
std::string Describe(const Where& where, std::string_view what);

// Throws serial::Error with the table's description.
[[noreturn]] void Raise(long number);
// Throws serial::Error described by Describe(where, what); `what` "" takes
// the table's text.
[[noreturn]] void Raise(long number, const Where& where, std::string_view what = {}, std::string reason = {});

}  // namespace serial
