// The settings text of a serial port: what is understood, what is refused,
// and what a pseudo-terminal reports once the settings are applied.
#include <gtest/gtest.h>
#include <termios.h>

#include "platform/serial/line_settings.h"
#include "tests/support/pty_pair.h"
#include "tests/support/vb_error.h"

using serial::LineSettings;
using serial::Parity;

TEST(SerialSettings, TextsUnderstood) {
    struct Case {
        const char* text;
        LineSettings want;
    };
    const Case cases[] = {
        {"9600,n,8,1", {9600, Parity::None, 8, 1}},
        {"9600,N,8,1", {9600, Parity::None, 8, 1}},
        {" 19200 , e , 7 , 2 ", {19200, Parity::Even, 7, 2}},
        {"115200,o,8,1", {115200, Parity::Odd, 8, 1}},
        {"2400,m,5,1", {2400, Parity::Mark, 5, 1}},
        {"110,S,6,2", {110, Parity::Space, 6, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(serial::ParseSettings(c.text), c.want) << c.text;
}

TEST(SerialSettings, TextsRefusedAsInvalidPropertyValue) {
    for (const char* text : {"", "9600", "9600,n,8", "9600,n,8,1,1", "9601,n,8,1", "abc,n,8,1", "9600,x,8,1",
                             "9600,nn,8,1", "9600,n,9,1", "9600,n,4,1", "9600,n,8,1.5", "9600,n,8,0",
                             "-9600,n,8,1", "9600,,8,1"})
        EXPECT_EQ(test_support::ErrorNumber([&] { serial::ParseSettings(text); }), 380) << text;
}

TEST(SerialSettings, AppliedToTheDeviceAsRawLine) {
    test_support::PtyPair line;
    const int fd = open(line.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(serial::ApplySettings(fd, serial::ParseSettings("19200,e,7,2")));
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B19200);
    // (A pseudo-terminal keeps 8 bits without parity whatever it is told.)
    // No translation either way: CR and LF cross the line as they are.
    EXPECT_FALSE(t.c_oflag & OPOST);
    EXPECT_FALSE(t.c_iflag & ICRNL);
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));
    close(fd);

    const int notATerminal = open("/dev/null", O_RDWR);
    EXPECT_FALSE(serial::ApplySettings(notATerminal, serial::ParseSettings("9600,n,8,1")));
    close(notATerminal);
}
