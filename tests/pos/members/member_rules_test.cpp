// The register's rules without a window: resident number and address
// splitting, birth date and sex, and the quoting of the statements.
#include <gtest/gtest.h>

#include "pos/members/member_rules.h"

namespace {

// Both 13 digits and 14 characters with any separator in the seventh place give the same parts.
// Text that is too short yields two empty parts and not a partial first one.
TEST(MemberRules, AStoredResidentNumberSplitsIntoSixAndSeven) {
    const struct {
        const char* stored;
        const char* first;
        const char* second;
    } cases[] = {
        {"800101-1234567", "800101", "1234567"},  // dash
        {"8001011234567", "800101", "1234567"},   // 13 without a dash
        {"800101/1234567", "800101", "1234567"},  // another separator at 7
        {"800101", "", ""},                       // too short
        {"-", "", ""},                            // a save with both boxes empty
        {"800101-123-9", "800101", "123"},        // a second dash ends the second part
    };
    // The last row shows that the second part need not be seven long: "800101-123-9" is cut at its
    // second dash and leaves "123".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const JuminParts j = JuminSplit(c.stored);
        EXPECT_EQ(j.first, c.first);
        EXPECT_EQ(j.second, c.second);
    }
}

// The leading digit of the second part carries both facts. 1, 2, 5 and 6 mean the 1900s, 3, 4, 7
// and 8 the 2000s, 9 and 0 the 1800s; odd is male, even female. So 990101 with 9 is 1899-01-01,
// male.
TEST(MemberRules, TheSeventhDigitGivesCenturyAndSexAndOnlyRealDatesAreBirthDates) {
    const struct {
        const char* first;
        const char* second;
        const char* birth;
        JuminSexKind sex;
    } cases[] = {
        {"800101", "1234567", "1980-01-01", JuminSexKind::Male},
        {"800101", "2234567", "1980-01-01", JuminSexKind::Female},
        {"050505", "3234567", "2005-05-05", JuminSexKind::Male},
        {"050505", "4234567", "2005-05-05", JuminSexKind::Female},
        {"900101", "5234567", "1990-01-01", JuminSexKind::Male},  // foreign resident, 1900s
        {"900101", "6234567", "1990-01-01", JuminSexKind::Female},
        {"100101", "7234567", "2010-01-01", JuminSexKind::Male},  // foreign resident, 2000s
        {"100101", "8234567", "2010-01-01", JuminSexKind::Female},
        {"990101", "9234567", "1899-01-01", JuminSexKind::Male},  // born in the 1800s
        {"990101", "0234567", "1899-01-01", JuminSexKind::Female},
        {"800230", "1234567", "", JuminSexKind::Male},            // 30 February
        {"040229", "3234567", "2004-02-29", JuminSexKind::Male},  // leap day
        {"001301", "3234567", "", JuminSexKind::Male},            // month 13
        {"80ab01", "1234567", "", JuminSexKind::Male},
        {"800101", "", "", JuminSexKind::Unknown},
        {"", "1234567", "", JuminSexKind::Male},
        {"800101", "x234567", "", JuminSexKind::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "-" + c.second);
        // Date and sex are judged apart: 800230 with 1 has no birth date, as February has no 30th,
        // but is still male. An empty second part leaves both undecided.
        EXPECT_EQ(BirthDate(c.first, c.second), c.birth);
        EXPECT_EQ(JuminSex(c.second), c.sex);
    }
}

TEST(MemberRules, AnAddressSplitsAtTheFirstColonOnlySoItsSecondLineComesBackWhole) {
    const struct {
        const char* stored;
        const char* line1;
        const char* line2;
        // Tells an address without a colon from one whose second line is empty: "서울 중구" gives
        // false, ":" gives true with two empty lines.
        bool second;
    } cases[] = {
        {"서울 중구 : 1-2", "서울 중구 ", " 1-2", true},
        {"서울 중구 : 상가 B동:101호", "서울 중구 ", " 상가 B동:101호", true},
        {"서울 중구", "서울 중구", "", false},
        {":", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const AddrParts a = AddrSplit(c.stored);
        EXPECT_EQ(a.line1, c.line1);
        EXPECT_EQ(a.line2, c.line2);
        EXPECT_EQ(a.hasSecond, c.second);
    }
}

// An apostrophe inside a value is doubled so it cannot end the literal. For 김' the statement
// therefore shows three in a row, the doubled one and the closing quote.
TEST(MemberRules, EveryTextOfTheStatementsIsQuoted) {
    EXPECT_EQ(MemberSaveSql({"A1", "", "O'Neil"}), "Moriq_Sp_Comm_Member_SAVE 'A1','','O''Neil'");
    EXPECT_EQ(MemberDetailSql("A1", "M'1"), "Moriq_Sp_Comm_Member_Select_Detail  'A1' , 'M''1'");
    EXPECT_EQ(MemberListSql("A1", "김'", "010"), "Moriq_Sp_Comm_Member_Select 'A1' , '', '김''', '010',  ''");
    EXPECT_EQ(MemberDeleteSql("A1", "M'1"), "Update Comm_Member Set stts='9' Where admin_code='A1' and mid='M''1' ");
}

}  // namespace
