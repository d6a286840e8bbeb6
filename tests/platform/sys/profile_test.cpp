/*
 * Checks the reading and writing of INI files in the manner of the Windows profile functions.
 * Callers pass and receive UTF-8 while the file holds CP949, so the tests compare raw bytes as
 * well as the values read back. A write changes or adds one line and carries the others over, and
 * a refused write leaves the file alone. The fixture gives a test its own folder, in which
 * Grid.ini does not exist at first.
 */
#include "platform/sys/profile.h"
#include "tests/platform/sys/helpers.h"

#include <gtest/gtest.h>

namespace {

using sys::GetPrivateProfileString;
using sys::WritePrivateProfileString;
using sys_test::ReadBytes;
using sys_test::TempDir;
using sys_test::WriteBytes;

// CP949 bytes of the Korean words used below.
const std::string kHongGilDong = "\xC8\xAB\xB1\xE6\xB5\xBF";  // 홍길동
const std::string kSeolJeong = "\xBC\xB3\xC1\xA4";            // 설정
const std::string kIreum = "\xC0\xCC\xB8\xA7";                // 이름

class SysProfileTest : public ::testing::Test {
protected:
    std::filesystem::path Ini() const { return dir_.path() / "Grid.ini"; }
    std::string Get(std::string_view section, std::string_view key, std::string_view def = "", int max = 1000) const {
        return GetPrivateProfileString(section, key, def, max, Ini());
    }
    TempDir dir_;
};

TEST_F(SysProfileTest, NewFileAndSectionsInCp949WithCrLf) {
    EXPECT_EQ(Get("FRM_SALE", "SPS", "none"), "none");  // no file yet

    ASSERT_TRUE(WritePrivateProfileString("FRM_SALE", "SPS", "10,20,30.5", Ini()));
    ASSERT_TRUE(WritePrivateProfileString("설정", "이름", "홍길동", Ini()));
    ASSERT_TRUE(WritePrivateProfileString("FRM_SALE", "SIZE", "12000,9000", Ini()));

    // SIZE was written last but stands in its own section, ahead of the Korean one. The Korean
    // names and value, given in UTF-8, are in the file as CP949.
    EXPECT_EQ(ReadBytes(Ini()), "[FRM_SALE]\r\nSPS=10,20,30.5\r\nSIZE=12000,9000\r\n[" + kSeolJeong + "]\r\n" + kIreum +
                                    "=" + kHongGilDong + "\r\n");
    EXPECT_EQ(Get("설정", "이름"), "홍길동");
    EXPECT_EQ(Get("frm_sale", "sps"), "10,20,30.5");
    EXPECT_EQ(Get("FRM_SALE", "MISSING", "d"), "d");
    EXPECT_EQ(Get("NO_SECTION", "SPS", "d"), "d");
}

// A write must not lose what it does not understand. The calls below replace one key and add two,
// and the whole file is then compared byte for byte.
TEST_F(SysProfileTest, ReplacesAKeyInPlaceAndKeepsEveryOtherLine) {
    // A file written elsewhere: LF and CR LF ends, comments, blanks, Korean, a line
    // that is not CP949 at all, a duplicate key.
    const std::string undecodable = "\xFF\xFE junk";
    // clang-format off
    WriteBytes(Ini(),
               "; layout\n"
               "[Frm_Sale]\r\n"
               "  Sps = 1,2,3  \n"
               "name=" + kHongGilDong + "\n"
               "Sps=duplicate\n"
               "\n"
               "[" + kSeolJeong + "]\n" +
               undecodable + "\n"
               "x=1");
    // clang-format on

    EXPECT_EQ(Get("FRM_SALE", "SPS"), "1,2,3");  // first of two, blanks dropped
    EXPECT_EQ(Get("frm_sale", "NAME"), "홍길동");
    // The last line is found although it has no line end and follows a line that cannot be
    // decoded.
    EXPECT_EQ(Get("설정", "X"), "1");

    // The first of the two Sps lines is replaced. It keeps the file's spelling of the key but
    // loses its padding, and the duplicate stays as it is.
    ASSERT_TRUE(WritePrivateProfileString("FRM_SALE", "SPS", "4,5", Ini()));
    // A new key goes after the last line with content in its section, so the blank line before the
    // next section stays where it was.
    ASSERT_TRUE(WritePrivateProfileString("frm_sale", "CHSPLIT", "7470", Ini()));
    // The new key follows "x=1", which must first get the line end it lacked. The rewritten file
    // has CR LF throughout, also where the lines ended in LF.
    ASSERT_TRUE(WritePrivateProfileString("설정", "이름", "홍길동", Ini()));

    // clang-format off
    EXPECT_EQ(ReadBytes(Ini()),
              "; layout\r\n"
              "[Frm_Sale]\r\n"
              "Sps=4,5\r\n"
              "name=" + kHongGilDong + "\r\n"
              "Sps=duplicate\r\n"
              "CHSPLIT=7470\r\n"
              "\r\n"
              "[" + kSeolJeong + "]\r\n" +
              undecodable + "\r\n"
              "x=1\r\n" +
              kIreum + "=" + kHongGilDong + "\r\n");
    // clang-format on
}

// Blanks around a value are dropped first, then one pair of matching quotes; that is why the blank
// inside "quoted " survives. A quote without its partner is part of the value.
TEST_F(SysProfileTest, ValueTrimmingQuotesAndDefaults) {
    WriteBytes(Ini(),
               "[S]\r\n"
               "a=   spaced out   \r\n"
               "b=\"quoted \"\r\n"
               "c='single'\r\n"
               "d=\"unbalanced\r\n"
               "e=\r\n"
               "f=a=b\r\n");
    EXPECT_EQ(Get("S", "a"), "spaced out");
    EXPECT_EQ(Get("S", "b"), "quoted ");
    EXPECT_EQ(Get("S", "c"), "single");
    EXPECT_EQ(Get("S", "d"), "\"unbalanced");
    EXPECT_EQ(Get("S", "e", "default"), "");  // present but empty: not the default
    EXPECT_EQ(Get("S", "f"), "a=b");
    EXPECT_EQ(Get("S", "none", " 7470  "), " 7470");  // trailing blanks of the default go
}

// The length counts the closing zero of the Windows buffer, so max - 1 bytes remain, measured in
// CP949. Each Korean syllable takes two: at max 6 five bytes are left, room for two syllables, and
// the third is dropped whole instead of being cut in half.
TEST_F(SysProfileTest, CutToMaxLengthMinusOneByteInCp949) {
    WriteBytes(Ini(), "[S]\r\nnum=1234567890\r\nko=\xB0\xA1\xB3\xAA\xB4\xD9\r\n");  // 가나다
    struct Case {
        const char* key;
        int max;
        const char* want;
    } cases[] = {
        {"num", 11, "1234567890"},
        {"num", 10, "123456789"},
        {"num", 2, "1"},
        {"num", 1, ""},
        {"num", 0, ""},
        {"num", -5, ""},
        {"ko", 7, "가나다"},
        {"ko", 6, "가나"},
        {"ko", 5, "가나"},
        {"ko", 4, "가"},
        {"ko", 2, ""},
        {"missing", 4, "def"},  // the default is cut the same way
    };
    for (const Case& c : cases) EXPECT_EQ(Get("S", c.key, "default", c.max), c.want) << c.key << " max " << c.max;
}

// These texts could not be read back as written: a line break would start a new line, '=' would
// end the key early, ']' would end the section name, and the emoji has no CP949 code. Empty
// section and key names are refused too.
TEST_F(SysProfileTest, RefusedWritesLeaveTheFileAsItWas) {
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", Ini()));
    const std::string before = ReadBytes(Ini());
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"S", "k", "two\r\nlines"}, {"S", "", "v"},  {"", "k", "v"},         {"S", "a=b", "v"},
        {"S]", "k", "v"},           {"S", "k", "😀"}, {"S", "new\nkey", "v"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, Ini()))
            << c.section << "/" << c.key << "/" << c.value;
    EXPECT_EQ(ReadBytes(Ini()), before);

    // The folder must exist, as for the Windows function.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", dir_.path() / "no" / "Grid.ini"));
    // The refused write must not have made the folder on the way.
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "no"));
}

}  // namespace
