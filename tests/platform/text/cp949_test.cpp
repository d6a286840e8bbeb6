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

TEST(Cp949, ByteLength) {
    struct Case { const char* text; size_t len; } cases[] = {
        {"", 0}, {"ABC", 3}, {"가나", 4}, {"합계 1,000원", 12}, {"Ⅲ", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(text::Cp949Length(c.text), c.len) << c.text;
}

}  // namespace
