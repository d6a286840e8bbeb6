#include "platform/text/cp949.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp949, RoundTripsHangulAndAscii) {
    const std::string utf8 = "카드결제 OK 123";
    std::string bytes = text::ToCp949(utf8);
    EXPECT_EQ(bytes.size(), 4u * 2 + 1 + 2 + 1 + 3);
    EXPECT_EQ(text::FromCp949(bytes), utf8);
}

TEST(Cp949, KnownCodes) {
    EXPECT_EQ(text::ToCp949("가"), std::string("\xB0\xA1"));
    EXPECT_EQ(text::ToCp949("힝"), std::string("\xC8\xFE"));
    // A CP949 extension syllable outside KS X 1001's 2,350.
    EXPECT_EQ(text::FromCp949(std::string("\x81\x41")), "갂");
}

TEST(Cp949, UndecodableBytesAreReportedWithTheirOffset) {
    try {
        text::FromCp949(std::string("AB\xFF\xFF", 4));
        FAIL() << "no error";
    } catch (const text::EncodingError& e) {
        EXPECT_NE(std::string(e.what()).find("byte 2"), std::string::npos) << e.what();
    }
    EXPECT_THROW(text::ToCp949("\xC3"), text::EncodingError);  // truncated UTF-8
}

// Widths of printed columns: a character CP949 holds counts 2, one it cannot
// hold counts 1 (it prints as "?"), and so does a broken UTF-8 byte.
TEST(Cp949, ByteLength) {
    struct Case {
        const char* text;
        size_t len;
    } cases[] = {
        {"", 0},
        {"ABC", 3},
        {"가나", 4},
        {"합계 1,000원", 12},
        {"Ⅲ", 2},
        {"TM-T88Ⅲ", 8},
        {"㈜모리큐", 8},
        {"€", 2},
        {"é", 1},
        {"Café", 4},
        {"😀", 1},
        {"김😀a", 4},
        {"\xC3", 1},
        {"a\x80"
         "b",
         3},
        {"\xED\x9E", 2},
        {"가\xEA\xB0", 4},
        {"힣", 2},
        {"ힰ", 1},
        {"가ힰ나", 5},
        {"\xEA\xB0" "A", 3},
        {"\xED\xA0\x80", 1},
        {"상품 A-12 규격", 14},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::Cp949Length(c.text), c.len) << c.text;
        EXPECT_EQ(text::ToCp949Lossy(c.text).size(), c.len) << c.text;
    }
}

TEST(Cp949, LossyConversionsPutAQuestionMarkForWhatHasNoForm) {
    struct Case {
        std::string utf8;
        std::string cp949;
    } toCases[] = {
        {"카드 OK", text::ToCp949("카드 OK")},
        {"Café 가", "Caf? " + text::ToCp949("가")},
        {"😀😀", "??"},
        {"a\xC3", "a?"},     // UTF-8 cut inside a character
        {"\xE2\x82", "??"},  // two bytes of a three-byte character
        {"", ""},
        {std::string("\x1b{2J 12,345\\~\0\x7f", 15), std::string("\x1b{2J 12,345\\~\0\x7f", 15)},
        {"   합계금액      -1,000", text::ToCp949("   합계금액      -1,000")},
    };
    for (const auto& c : toCases) EXPECT_EQ(text::ToCp949Lossy(c.utf8), c.cp949) << c.utf8;

    const std::string ga = text::ToCp949("가");  // B0 A1
    struct Back {
        std::string cp949;
        std::string utf8;
    } fromCases[] = {
        {text::ToCp949("승인 0000"), "승인 0000"},
        {"OK" + ga.substr(0, 1), "OK?"},  // a reply cut after a lead byte
        {ga + "\xFF" + ga, "가?가"},      // a byte that starts nothing
        {std::string("A\0B", 3), std::string("A\0B", 3)},
        {"", ""},
    };
    for (const auto& c : fromCases) EXPECT_EQ(text::FromCp949Lossy(c.cp949), c.utf8) << c.utf8;
}

}  // namespace
