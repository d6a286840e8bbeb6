#include "platform/serial/serial_error.h"

namespace serial {

const char* ErrorText(long number) {
    switch (number) {
        case kErrInvalidPropertyValue: return "Invalid property value";
        case kErrPortOpen: return "Operation not valid while the port is opened";
        case kErrInvalidPort: return "Invalid port number";
        case kErrPortAlreadyOpen: return "Port already open";
        case kErrSetCommState: return "Could not set comm state";
        case kErrPortNotOpen: return "Operation valid only when the port is open";
        case kErrReadFailed: return "Error reading comm device";
        case kErrWriteFailed: return "Error writing comm device";
        default: return "";
    }
}

void Raise(long number, std::string device, std::string reason) {
    throw Error(number, ErrorText(number), std::move(device), std::move(reason));
}

}  // namespace serial
