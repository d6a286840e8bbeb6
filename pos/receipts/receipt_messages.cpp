/*
 * Picks the cashier's message for a serial port failure from its error number.
 */
#include "pos/receipts/receipt_messages.h"

#include "platform/serial/serial_error.h"

namespace receipts {

const char* PortFailureText(long number) {
    return number == serial::kErrPortAlreadyOpen ? kPortInUse : kPortCheck;
}

}  // namespace receipts
