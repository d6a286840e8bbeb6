/*
 * Turns a settings text into checked LineSettings and those into termios flags on an open device.
 * ParseSettings raises 380 at the first part it cannot accept, so what it returns fits the cases
 * ApplySettings handles. Both rely on Speed: the parser to test whether a rate is supported,
 * ApplySettings to get the code for it.
 */
#include "platform/serial/line_settings.h"

#include <termios.h>

#include <charconv>
#include <string>
#include <vector>

#include "platform/serial/serial_error.h"

namespace serial {

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A whole number taking the whole part, or -1.
int WholeNumber(std::string_view s) {
    int value = -1;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Empty text, trailing characters ("8x"), overflow and negative numbers all end as -1, which
    // the range checks in ParseSettings then refuse.
    if (ec != std::errc() || end != s.data() + s.size() || value < 0) return -1;
    return value;
}

speed_t Speed(int baud) {
    switch (baud) {
        case 110: return B110;
        case 300: return B300;
        case 600: return B600;
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        // B0 is no usable line rate, so it doubles as the mark for an unsupported baud, including
        // the -1 of WholeNumber.
        default: return B0;
    }
}

}  // namespace

LineSettings ParseSettings(std::string_view text) {
    std::vector<std::string_view> parts;
    // Splits at every comma and keeps empty parts: "9600,n,8" gives three and "9600,n,8,1," gives
    // five, so both fail the count below.
    for (;;) {
        const size_t comma = text.find(',');
        parts.push_back(Trimmed(text.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (parts.size() != 4) Raise(kErrInvalidPropertyValue);

    LineSettings s;
    s.baud = WholeNumber(parts[0]);
    if (Speed(s.baud) == B0) Raise(kErrInvalidPropertyValue);
    if (parts[1].size() != 1) Raise(kErrInvalidPropertyValue);
    switch (parts[1][0]) {
        case 'n': case 'N': s.parity = Parity::None; break;
        case 'e': case 'E': s.parity = Parity::Even; break;
        case 'o': case 'O': s.parity = Parity::Odd; break;
        case 'm': case 'M': s.parity = Parity::Mark; break;
        case 's': case 'S': s.parity = Parity::Space; break;
        default: Raise(kErrInvalidPropertyValue);
    }
    s.dataBits = WholeNumber(parts[2]);
    if (s.dataBits < 5 || s.dataBits > 8) Raise(kErrInvalidPropertyValue);
    s.stopBits = WholeNumber(parts[3]);
    if (s.stopBits != 1 && s.stopBits != 2) Raise(kErrInvalidPropertyValue);
    return s;
}

bool ApplySettings(int fd, const LineSettings& s) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                        IXOFF | IXANY | INPCK | IGNPAR);
    // With PARMRK and IGNPAR cleared above, a byte that fails the parity check is read as a zero
    // byte.
    if (s.parity != Parity::None) t.c_iflag |= INPCK;
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    // CSIZE is a multi-bit field, so the old size must be cleared before a new one is ORed in.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    switch (s.dataBits) {
        case 5: t.c_cflag |= CS5; break;
        case 6: t.c_cflag |= CS6; break;
        case 7: t.c_cflag |= CS7; break;
        default: t.c_cflag |= CS8; break;
    }
    switch (s.parity) {
        case Parity::None: break;
        case Parity::Even: t.c_cflag |= PARENB; break;
        case Parity::Odd: t.c_cflag |= PARENB | PARODD; break;
        // CMSPAR makes the parity bit constant; PARODD then selects mark, and its absence space.
        case Parity::Mark: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
        case Parity::Space: t.c_cflag |= PARENB | CMSPAR; break;
    }
    if (s.stopBits == 2) t.c_cflag |= CSTOPB;
    t.c_cflag |= CREAD | CLOCAL;
    // VMIN and VTIME both 0 make read return at once, with 0 bytes when nothing has arrived.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    const speed_t speed = Speed(s.baud);
    if (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0) return false;
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace serial
