// The masker every log uses: what a log line may show of resident numbers,
// phone numbers, card numbers, track data, long digit runs and PIN blocks, and
// what it leaves readable (goods codes, barcodes, slips, amounts).
#include <gtest/gtest.h>

#include <array>

#include "platform/text/personal_numbers.h"

namespace {

struct Case {
    const char* text;
    const char* masked;
};

TEST(PersonalNumbers, EveryShapeIsMaskedAndOtherTextStays) {
    const Case cases[] = {
        // Resident registration numbers, with and without "-": nothing of them.
        {"'900101-1234567','1990-01-01'", "'******-*******','1990-01-01'"},
        {"'9001011234567'", "'*************'"},
        {"rrn 040229 3123456", "rrn ****** *******"},
        {"member 0402294123456 saved", "member ************* saved"},
        {"rrn '010101-4123456'", "rrn '******-*******'"},
        // Shaped like one, born 1998 (sex digit 2): masked, the safe side.
        {"code 9801232000016", "code *************"},
        // A birth year still to come (2098, sex digit 4) or no day of the
        // calendar (day 00, month 13, 30 February): a goods code, readable.
        {"goods 9801234000016", "goods 9801234000016"},
        {"goods 9913011234567", "goods 9913011234567"},
        {"goods 0302301234567", "goods 0302301234567"},
        // Phone numbers, mobile and land line, with or without "-".
        {"hp '010-1234-5678'", "hp '010-****-****'"},
        {"hp '01012345678'", "hp '010********'"},
        {"hp '011-234-5678', tel '02-111-0001'", "hp '011-***-****', tel '02-***-****'"},
        {"tel 0212345678.", "tel 02********."},
        {"tel '031-1234-5678' '0551234567' '070-1234-5678'", "tel '031-****-****' '055*******' '070-****-****'"},
        {"id like '%01098765432%'", "id like '%010********%'"},
        {"hp 010-12345678 and 0101234-5678", "hp 010-******** and 010****-****"},
        // Not phone numbers: part of a longer code, another first group, too short.
        {"code A01012345678 and 010123456789", "code A01012345678 and 010123456789"},
        {"sl 080-1234-5678 and 010-123-456", "sl 080-1234-5678 and 010-123-456"},
        // Card numbers (Luhn-valid): first six and last four.
        {"card '4111111111111111'", "card '411111******1111'"},
        {"card '4111-1111-1111-1111'", "card '411111******1111'"},
        {"card '4111 1111 1111 1111'", "card '411111******1111'"},
        {"card 4222222222222", "card 422222***2222"},
        {"qty 3 4111111111111111.", "qty 3 411111******1111."},
        // A run of 13 to 19 digits that fails the Luhn check and is no track: readable.
        {"card? 9410123412341234", "card? 9410123412341234"},
        // Track data, Luhn-valid or not: the separator stays, the rest of the value goes.
        {"track '9410123412341234=28121010000', 'x'", "track '941012******1234=', 'x'"},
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
        {"biz 123-45-67890, 회원 '홍길동'", "biz 123-45-67890, 회원 '홍길동'"},
        {"word Deadbeef and ABCDEF0123", "word Deadbeef and ABCDEF0123"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(text::MaskPersonalNumbers(c.text), c.masked) << c.text;
}

// The demo's goods codes and barcodes as the sale screen's statements carry
// them: the goods codes (9801234 + sequence + check digit) and most barcodes
// stay readable; a 13-digit barcode that passes the Luhn check, as goods 2 and
// 12 do, is masked as a card number of that length would be.
TEST(PersonalNumbers, DemoGoodsCodesAndBarcodesStayReadableUnlessLuhnValid) {
    const Case cases[] = {
        {"where G_Code = '9801234000016'", "where G_Code = '9801234000016'"},
        {"where G_Code = '9801234000023'", "where G_Code = '9801234000023'"},
        {"where G_Code = '9801234000122'", "where G_Code = '9801234000122'"},
        {"Barcode like '%8801000000012%'", "Barcode like '%8801000000012%'"},
        {"Barcode like '%8801000000036%'", "Barcode like '%8801000000036%'"},
        {"Barcode = '8801000000111'", "Barcode = '8801000000111'"},
        {"Barcode = '8801000000203'", "Barcode = '8801000000203'"},
        {"Barcode like '%8801000000029%'", "Barcode like '%880100***0029%'"},
        {"Barcode = '8801000000128'", "Barcode = '880100***0128'"},
    };
    for (const Case& c : cases) EXPECT_EQ(text::MaskPersonalNumbers(c.text), c.masked) << c.text;
}

// Card fields the caller names are masked whatever their shape: a test card
// that fails the Luhn check, a keyed number, a scrambled field.
TEST(PersonalNumbers, NamedCardFieldsOfAProcedureCallAreMasked) {
    constexpr std::array<text::CardField, 2> kFields{{{"SP_Card_Save", 3}, {"SP_Card_Save", 5}}};
    const Case cases[] = {
        {"exec SP_Card_Save 'pel', 'OT1', '9410123412341234', '0', 'AB''CD9876'",
         "exec SP_Card_Save 'pel', 'OT1', '************1234', '0', '******9876'"},
        {"EXEC sp_card_save 'pel', 'OT1', ';9410123412341234=2812?', 5", "EXEC sp_card_save 'pel', 'OT1', '************1234', 5"},
        {"exec SP_Card_Save 'a', 'b', '123'", "exec SP_Card_Save 'a', 'b', '***'"},
        {"exec SP_Card_Save 'a', 'b', ''", "exec SP_Card_Save 'a', 'b', ''"},
        // Another procedure, or the name as part of a longer one: the general rules only.
        {"exec SP_Card_SaveX 'a', 'b', '9410123412341234'", "exec SP_Card_SaveX 'a', 'b', '9410123412341234'"},
        {"exec SP_Other 'a', 'b', '9410123412341234'", "exec SP_Other 'a', 'b', '9410123412341234'"},
    };
    for (const Case& c : cases) EXPECT_EQ(text::MaskPersonalNumbers(c.text, kFields), c.masked) << c.text;
    EXPECT_EQ(text::MaskCardField("9410123412341234=2812"), "************1234");
    EXPECT_EQ(text::MaskCardField(";9410123412341234=2812?"), "************1234");
    EXPECT_EQ(text::MaskCardField("CARDFIELD01"), "*******LD01");
    EXPECT_EQ(text::MaskCardField("123"), "***");
    EXPECT_EQ(text::MaskCardField(""), "");
}

}  // namespace
