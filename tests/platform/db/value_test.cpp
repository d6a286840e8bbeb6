/*
 * Pins how db::Value turns what it holds into text and numbers, and which errors it raises when it
 * can't. Text and Number fail on Null, while TextOrEmpty and NumberOrZero give an empty string and
 * 0 for it. Equality compares the kind as well as the content, and the column types divide into
 * text, number and neither.
 */
#include "platform/db/value.h"

#include <gtest/gtest.h>

#include "platform/db/error.h"
#include "tests/support/vb_error.h"

namespace {

using test_support::ErrorNumber;

// Doubles show at most 15 significant digits: 1.0 / 3 stops after fifteen 3s, and 123456789012345
// still prints in full. 1e15 would need a sixteenth digit, so it turns to exponent form, as does
// 0.00001.
TEST(DbValue, TextOfEachKind) {
    struct Case {
        db::Value value;
        const char* text;
    } cases[] = {
        {"홍길동", "홍길동"},
        {"", ""},
        {42, "42"},
        {-7LL, "-7"},
        {100.0, "100"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {0.0, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.Text(), c.text) << c.value;
}

// Text is read with blanks and tabs around it dropped and commas between digits skipped.
TEST(DbValue, NumberOfEachKind) {
    struct Case {
        db::Value value;
        double number;
    } cases[] = {
        {7, 7},
        {2.5, 2.5},
        {"12", 12},
        {" 12.5 ", 12.5},
        {"-3", -3},
        {"1,234,567", 1234567},
        {"1,234.5", 1234.5},
        {".5", 0.5},
        {"1E3", 1000},
        {"+4", 4},
        {"15000.0000", 15000},
        {"-1,500", -1500},
        {"\t7\t", 7},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.value.Number(), c.number) << c.value;
}

TEST(DbValue, NullAndNonNumbersRaiseTheRuntimeErrors) {
    db::Value null = db::Null;
    EXPECT_TRUE(null.IsNull());
    EXPECT_EQ(ErrorNumber([&] { (void)null.Text(); }), db::kErrInvalidUseOfNull);
    EXPECT_EQ(ErrorNumber([&] { (void)null.Number(); }), db::kErrInvalidUseOfNull);
    EXPECT_EQ(null.TextOrEmpty(), "");
    EXPECT_EQ(null.NumberOrZero(), 0);
    // The whole text must be a number: "12abc" is refused, not read as 12.
    for (const char* text : {"", " ", "abc", "12abc", "1.2.3", ",5", "1E", "-", "0x10"})
        EXPECT_EQ(ErrorNumber([&] { (void)db::Value(text).Number(); }), vb::kErrTypeMismatch) << '"' << text << '"';
    // Well formed but beyond the range of a double, so overflow and not a type mismatch.
    EXPECT_EQ(ErrorNumber([] { (void)db::Value("1e400").Number(); }), vb::kErrOverflow);
}

TEST(DbValue, EqualityKeepsTheKind) {
    EXPECT_EQ(db::Value(1), db::Value(1LL));
    EXPECT_NE(db::Value(1), db::Value(1.0));
    EXPECT_NE(db::Value(1), db::Value("1"));
    EXPECT_EQ(db::Value(), db::Value(db::Null));
    EXPECT_EQ(db::Value(nullptr), db::Value(db::Null));
}

// A timestamp belongs to neither class.
TEST(DbValue, TypeClasses) {
    for (db::DataType t : {db::adChar, db::adVarChar, db::adVarWChar, db::adWChar, db::adLongVarChar}) {
        EXPECT_TRUE(db::IsTextType(t)) << t;
        EXPECT_FALSE(db::IsNumberType(t)) << t;
    }
    for (db::DataType t : {db::adInteger, db::adBigInt, db::adNumeric, db::adDouble, db::adCurrency, db::adSmallInt}) {
        EXPECT_TRUE(db::IsNumberType(t)) << t;
        EXPECT_FALSE(db::IsTextType(t)) << t;
    }
    EXPECT_FALSE(db::IsTextType(db::adDBTimeStamp));
    EXPECT_FALSE(db::IsNumberType(db::adDBTimeStamp));
}

}  // namespace
