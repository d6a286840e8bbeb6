#pragma once
// The settings text of a serial port and its termios form:
//
//   LineSettings s = ParseSettings("9600,n,8,1");   // throws 380 when not understood
//   ApplySettings(fd, s);                           // false when the device refuses
//
// The text is "<baud>,<parity>,<data bits>,<stop bits>": baud one of 110, 300,
// 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200; parity n, e, o, m or
// s (none, even, odd, mark, space; either case); data bits 5 to 8; stop bits 1
// or 2. Blanks around the parts are allowed.
#include <string_view>

namespace serial {

enum class Parity { None, Even, Odd, Mark, Space };

struct LineSettings {
    int baud = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    int stopBits = 1;
    bool operator==(const LineSettings&) const = default;
};

// Throws serial::Error 380 (invalid property value) for a text it cannot apply.
LineSettings ParseSettings(std::string_view text);

// Puts an open serial device into raw 8-bit mode with these settings: no echo,
// no line editing, no character translation either way, no flow control,
// the modem lines ignored for receiving, reads answering at once. Answers
// false when the device is not a terminal or refuses the settings (errno set).
bool ApplySettings(int fd, const LineSettings& settings);

}  // namespace serial
