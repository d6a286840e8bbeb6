#include "platform/db/recordset.h"

#include <gtest/gtest.h>

#include "platform/db/error.h"
#include "tests/support/vb_error.h"

namespace {

using test_support::ErrorNumber;

db::Recordset TwoUsers() {
    db::ResultSet r;
    r.columns = {{"User_ID", db::adVarChar}, {"User_Level", db::adInteger}, {"PosVer", db::adVarChar}};
    r.rows = {{"u1", 1, " 3 "}, {"u2", db::Null, db::Null}};
    return db::Recordset(std::move(r));
}

TEST(DbRecordset, WalksForwardReadingFieldsByNameInAnyCaseAndByPosition) {
    db::Recordset rs = TwoUsers();
    ASSERT_TRUE(rs.IsOpen());
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.FieldCount(), 3);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["User_ID"].Text(), "u1");
    EXPECT_EQ(rs["user_id"].Text(), "u1");
    EXPECT_EQ(rs["USER_LEVEL"].Number(), 1);
    EXPECT_EQ(rs[0].Text(), "u1");
    EXPECT_EQ(rs.Fields(2).Text(), " 3 ");  // values come as stored, blanks included
    EXPECT_EQ(rs[1].Name(), "User_Level");
    EXPECT_TRUE(rs[1].IsNumberType());
    EXPECT_TRUE(rs["PosVer"].IsTextType());

    rs.MoveNext();
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["User_ID"].Text(), "u2");
    EXPECT_TRUE(rs["User_Level"].IsNull());
    EXPECT_EQ(rs["PosVer"].TextOrEmpty(), "");
    EXPECT_EQ(ErrorNumber([&] { (void)rs["PosVer"].Text(); }), db::kErrInvalidUseOfNull);

    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs[0].Name(), "User_ID");  // names stay readable at the end
}

TEST(DbRecordset, MisuseRaisesTheDataLayerNumbers) {
    db::Recordset rs = TwoUsers();
    EXPECT_EQ(ErrorNumber([&] { (void)rs["NoSuchColumn"]; }), db::kErrItemNotFound);
    EXPECT_EQ(ErrorNumber([&] { (void)rs[3]; }), db::kErrItemNotFound);
    EXPECT_EQ(ErrorNumber([&] { (void)rs[-1]; }), db::kErrItemNotFound);
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_EQ(ErrorNumber([&] { (void)rs[0].Value(); }), db::kErrNoCurrentRecord);
    EXPECT_EQ(ErrorNumber([&] { rs.MoveNext(); }), db::kErrNoCurrentRecord);
    rs.Close();
    EXPECT_EQ(rs.State(), db::adStateClosed);
    EXPECT_EQ(ErrorNumber([&] { (void)rs.Eof(); }), db::kErrObjectClosed);
    EXPECT_EQ(ErrorNumber([&] { rs.Close(); }), db::kErrObjectClosed);

    db::Recordset never;
    EXPECT_EQ(never.State(), db::adStateClosed);
    EXPECT_EQ(ErrorNumber([&] { (void)never[0]; }), db::kErrObjectClosed);
}

TEST(DbRecordset, EmptyAnswerIsAtBothEnds) {
    db::ResultSet r;
    r.columns = {{"n", db::adInteger}};
    db::Recordset rs(std::move(r));
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(rs.FieldCount(), 1);
    EXPECT_EQ(ErrorNumber([&] { (void)rs[0].Value(); }), db::kErrNoCurrentRecord);
}

TEST(DbRecordset, CopiesShareThePosition) {
    db::Recordset a = TwoUsers();
    db::Recordset b = a;
    b.MoveNext();
    EXPECT_EQ(a["User_ID"].Text(), "u2");
    db::Field f = a["User_ID"];  // a field reads the row that is current when it is read
    a.MoveNext();
    EXPECT_TRUE(b.Eof());
    EXPECT_EQ(ErrorNumber([&] { (void)f.Text(); }), db::kErrNoCurrentRecord);
    a = TwoUsers();  // replacing one handle leaves the other alone
    EXPECT_TRUE(b.Eof());
    EXPECT_EQ(a["User_ID"].Text(), "u1");
}

}  // namespace

// Fields by name in any order, out of order and again: each name answers its
// own column; a name two columns share answers the first of them.
TEST(DbRecordset, AFieldByNameIsItsColumnWhateverWasReadBefore) {
    db::ResultSet r;
    r.columns = {{"Code", db::adVarChar}, {"Name", db::adVarChar}, {"code", db::adVarChar}, {"Qty", db::adInteger}};
    r.rows = {{"c1", "n1", "c1b", 5}};
    db::Recordset dup(std::move(r));
    for (const char* order : {"CNQ", "QNC", "NQC", "QQC", "CCN"}) {
        for (const char* p = order; *p; ++p) {
            SCOPED_TRACE(std::string(order) + " at " + *p);
            if (*p == 'C') {
                EXPECT_EQ(dup["CODE"].Text(), "c1");
            } else if (*p == 'N') {
                EXPECT_EQ(dup["name"].Text(), "n1");
            } else {
                EXPECT_EQ(dup["Qty"].Number(), 5);
            }
        }
    }
    db::Recordset rs = TwoUsers();
    for (const char* order : {"ILV", "VLI", "LIV", "VVI", "IIL"}) {
        for (const char* p = order; *p; ++p) {
            SCOPED_TRACE(std::string(order) + " at " + *p);
            if (*p == 'I') {
                EXPECT_EQ(rs["user_id"].Text(), "u1");
            } else if (*p == 'L') {
                EXPECT_EQ(rs["User_Level"].Number(), 1);
            } else {
                EXPECT_EQ(rs["POSVER"].Text(), " 3 ");
            }
        }
    }
    EXPECT_EQ(ErrorNumber([&] { (void)rs["Nothing"]; }), db::kErrItemNotFound);
    EXPECT_EQ(rs["PosVer"].Text(), " 3 ");
}

// The row count is the whole answer's wherever the current row is.
TEST(DbRecordset, CountsTheRowsOfItsAnswer) {
    db::Recordset rs = TwoUsers();
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_EQ(rs.RecordCount(), 2);
    db::ResultSet r;
    r.columns = {{"n", db::adInteger}};
    EXPECT_EQ(db::Recordset(std::move(r)).RecordCount(), 0);
    rs.Close();
    EXPECT_EQ(ErrorNumber([&] { (void)rs.RecordCount(); }), db::kErrObjectClosed);
}

// The rows left and a value some rows ahead, read from wherever the walk
// stands, which they leave where it is; nothing past the last row, past a
// short row's end or outside the columns.
TEST(DbRecordset, ReadsRowsAheadWithoutMoving) {
    db::ResultSet r;
    r.columns = {{"a", db::adVarChar}, {"b", db::adInteger}};
    r.rows = {{"x", 1}, {"y"}, {"z", 3}};
    db::Recordset rs(std::move(r));
    EXPECT_EQ(rs.RecordsLeft(), 3);
    ASSERT_NE(rs.ValueAhead(2, 1), nullptr);
    EXPECT_EQ(rs.ValueAhead(2, 1)->Number(), 3);
    EXPECT_EQ(rs.ValueAhead(1, 1), nullptr);  // a short row
    EXPECT_EQ(rs.ValueAhead(3, 0), nullptr);
    EXPECT_EQ(rs.ValueAhead(0, 2), nullptr);
    EXPECT_EQ(rs.ValueAhead(0, -1), nullptr);
    EXPECT_EQ(rs["a"].Text(), "x");
    rs.MoveNext();
    EXPECT_EQ(rs.RecordsLeft(), 2);
    EXPECT_EQ(rs.ValueAhead(1, 0)->Text(), "z");
    EXPECT_EQ(rs.ValueAhead(2, 0), nullptr);
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_EQ(rs.RecordsLeft(), 0);
    EXPECT_EQ(rs.ValueAhead(0, 0), nullptr);
    rs.Close();
    EXPECT_EQ(ErrorNumber([&] { (void)rs.RecordsLeft(); }), db::kErrObjectClosed);
    EXPECT_EQ(ErrorNumber([&] { (void)rs.ValueAhead(0, 0); }), db::kErrObjectClosed);
}

// A field kept for a whole walk reads by reference the text TextOrEmpty
// copies, on every row and for every kind of value, and fails as it fails.
TEST(DbRecordset, TextByReferenceReadsWhatTheCopyReads) {
    db::ResultSet r;
    r.columns = {{"v", db::adVarChar}};
    r.rows = {{"u1"}, {db::Null}, {7}, {1.5}, {std::string("긴 이름의 회원 한 사람입니다")}, {""}};
    const size_t count = r.rows.size();
    db::Recordset rs(std::move(r));
    const db::Field kept = rs["V"];
    for (size_t row = 0; row < count; ++row, rs.MoveNext()) {
        SCOPED_TRACE(row);
        const std::string copy = rs["v"].TextOrEmpty();
        EXPECT_EQ(kept.TextOrEmptyRef(), copy);
        EXPECT_EQ(rs["v"].TextOrEmptyRef(), copy);
    }
    EXPECT_EQ(ErrorNumber([&] { (void)kept.TextOrEmptyRef(); }), db::kErrNoCurrentRecord);
    rs.Close();
    EXPECT_EQ(ErrorNumber([&] { (void)kept.TextOrEmptyRef(); }), db::kErrObjectClosed);
}
