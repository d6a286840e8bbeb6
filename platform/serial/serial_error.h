#pragma once
// Errors of the serial-port control: one table of numbers and texts, raised by
// number. A failure throws serial::Error, a vb::Error whose number and
// description are what the program tests and shows, with the device and the
// system's reason riding along for logs and tests:
//
//   try {
//       port.SetPortOpen(true);
//   } catch (const vb::Error& e) {
//       if (e.number == serial::kErrPortAlreadyOpen) ...   // held by another control or program
//   }
#include <string>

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

struct Error : vb::Error {
    std::string device;  // the device path, "" when none was found
    std::string reason;  // what the system said ("No such file or directory", ...)
    Error(long number, std::string description, std::string dev, std::string why)
        : vb::Error(number, std::move(description)), device(std::move(dev)), reason(std::move(why)) {}
};

// The description of a number of the table above ("" for any other).
const char* ErrorText(long number);

// Throws serial::Error with the table's description.
[[noreturn]] void Raise(long number, std::string device = {}, std::string reason = {});

}  // namespace serial
