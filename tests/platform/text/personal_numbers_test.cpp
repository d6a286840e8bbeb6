// The masker every log uses: what a log line may show of resident numbers, card
// numbers, track data, long digit runs and PIN blocks.
#include <gtest/gtest.h>

#include "platform/text/personal_numbers.h"

namespace {

TEST(PersonalNumbers, EveryShapeIsMaskedAndOtherTextStays) {
    struct Case {
        const char* text;
        const char* masked;
    };
    const Case cases[] = {
        // Resident registration numbers, with and without "-": nothing of them.
        {"'900101-1234567','1990-01-01'", "'******-*******','1990-01-01'"},
        {"'9001011234567'", "'*************'"},
        {"rrn 040229 3123456", "rrn ****** *******"},
        {"member 0402294123456 saved", "member ************* saved"},
        // A 13-digit goods barcode shaped like one (1998-01-23, then 4): masked.
        {"goods 9801234000016", "goods *************"},
        // Not a date (day 00, month 13, 30 February): a card-shaped run at most.
        {"goods 8801000000012", "goods 880100***0012"},
        {"goods 9913011234567", "goods 991301***4567"},
        {"goods 0302301234567", "goods 030230***4567"},
        // Card numbers: first six and last four.
        {"card '4111111111111111'", "card '411111******1111'"},
        {"card '4111-1111-1111-1111'", "card '411111******1111'"},
        {"card '4111 1111 1111 1111'", "card '411111******1111'"},
        {"card 4929123456789", "card 492912***6789"},
        // Track texts: the separator stays, the rest of the value goes.
        {"track '4111111111111111=25121010000012345678', 'x'", "track '411111******1111=', 'x'"},
        {"track ';4111111111111111=2512101?'", "track ';411111******1111='"},
        {"track1 '%B4111111111111111^HONG/GILDONG^2512101?'", "track1 '%[hex block]^'"},
        {"track1 'B4111111111111111^HONG/GILDONG^2512101?'", "track1 '[hex block]^'"},
        {"track1 '%Z4111111111111111^HONG/GILDONG^2512101?'", "track1 '%Z411111******1111^'"},
        {"emv T2=4111111111111111D25121010000012345", "emv T2=[hex block]"},
        {"emv TRK4111111111111111D2512101000001", "emv TRK411111******1111D"},
        {"emv ;4111111111111111D2512101000001?", "emv ;[hex block]?"},
        {"buf=[9410123456781234=2512]", "buf=[941012******1234=]"},
        // Runs of 20 digits or more, grouped or not.
        {"data 41111111111111112512101", "data ***********************"},
        {"data 4111 1111 1111 1111 2512", "data **** **** **** **** ****"},
        // Hex blocks standing alone.
        {"pin '3A5F0C1B2D4E6F70'", "pin '[hex block]'"},
        {"key 00112233445566778899AABBCCDDEEFF.", "key [hex block]."},
        {"pin=3a5f0c1b2d4e6f70", "pin=[hex block]"},
        // What stays.
        {"slip 'OT200809060001' amount 15000", "slip 'OT200809060001' amount 15000"},
        {"date 2026-12-12 10:30:15", "date 2026-12-12 10:30:15"},
        {"tel 010-1234-5678, 회원 '홍길동'", "tel 010-1234-5678, 회원 '홍길동'"},
        {"word Deadbeef and ABCDEF0123", "word Deadbeef and ABCDEF0123"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(text::MaskPersonalNumbers(c.text), c.masked) << c.text;
}

}  // namespace
