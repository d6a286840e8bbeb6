// The store's cash account and the save-file dialog.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fixture.h"
#include "platform/sys/debug_output.h"
#include "pos/foundation/cash_bank.h"
#include "pos/foundation/save_file_dialog.h"

using foundation_test::FoundationTest;

namespace {

// Drives CashBankCheck against the scripted database and SaveFileDialog against a scripted user.
// The account tests start from known values in the globals, call once or once per case, then look
// at the globals, the return value and the state of the connection. The dialog tests queue the
// user's answer before the call, because the call itself consumes it, and afterwards read the two
// text buffers and the request that ui recorded.
const char* const kCashBankMain = "DRIVER={SQL Server};SERVER=main;DATABASE=shop;UID=sa;PWD=x;Network Library=DBMSSOCN;";

class FoundationCashBank : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        G_ConnMain = kCashBankMain;
        G_AdminCode = "ACME";
        // The old account is neither empty nor equal to a scripted answer, so a test can tell
        // filled, emptied and untouched apart.
        G_CashBankCode = "OLD";
        G_CashBankName = "이전계좌";
    }
};

TEST_F(FoundationCashBank, AccountFoundFillsBothAndClosesTheConnection) {
    // Two rows are answered and the first one counts: B02 must not replace B01.
    fake.On("sp_POS_CASH_BANK_Check").Rows({"Bank_Code", "Bank_Name"}, {{"B01", "매장현금"}, {"B02", "x"}});
    G_AdminCode = "O'Hara";
    EXPECT_TRUE(CashBankCheck(" S'01 "));
    EXPECT_EQ(G_CashBankCode, "B01");
    EXPECT_EQ(G_CashBankName, "매장현금");
    auto st = fake.Statements();
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].sql, " exec sp_POS_CASH_BANK_Check 'O''Hara', ' S''01 '");  // store code untrimmed
    EXPECT_EQ(G_Sql, st[0].sql);
    EXPECT_FALSE(G_AdoMain.IsOpen());
    // One open and no session left: the call opened the connection itself and gave it back.
    EXPECT_EQ(fake.Opens(), 1);
    EXPECT_EQ(fake.OpenSessions(), 0);
}

TEST_F(FoundationCashBank, NoAccountEmptiesBoth) {
    fake.On("sp_POS_CASH_BANK_Check").Rows({"Bank_Code", "Bank_Name"}, {});
    // A store without an account is a valid answer: the result is true and the old values are
    // wiped, whereas a failure gives false and keeps them.
    EXPECT_TRUE(CashBankCheck("S01"));
    EXPECT_EQ(G_CashBankCode, "");
    EXPECT_EQ(G_CashBankName, "");
    EXPECT_FALSE(G_AdoMain.IsOpen());
}

TEST_F(FoundationCashBank, OpenConnectionIsUsedAndClosed) {
    fake.On("sp_POS_CASH_BANK_Check").Rows({"Bank_Code", "Bank_Name"}, {{"B01", "현금"}});
    G_AdoMain.Open(G_ConnMain);
    EXPECT_TRUE(CashBankCheck("S01"));
    // The count stays at the one open made by the test, so the call used that connection. It
    // closes it all the same, and a caller that goes on must open it again.
    EXPECT_EQ(fake.Opens(), 1);
    EXPECT_FALSE(G_AdoMain.IsOpen());
}

TEST_F(FoundationCashBank, FailuresKeepBothValuesAndCloseTheConnection) {
    struct Case {
        const char* what;
        std::function<void(db::FakeDatabase&)> script;
    };
    // clang-format off
    const Case cases[] = {
        {"query fails",
         [](db::FakeDatabase& f) { f.On("sp_POS_CASH_BANK_Check").Fail(db::kErrNoSuchTable, "no procedure"); }},
        {"NULL name after a code",
         [](db::FakeDatabase& f) {
             // The code B09 can be read before the NULL name is met, yet the old code must stay:
             // the two globals change together or not at all.
             f.On("sp_POS_CASH_BANK_Check").Rows({"Bank_Code", "Bank_Name"}, {{"B09", db::Null}});
         }},
        {"NULL code",
         [](db::FakeDatabase& f) {
             f.On("sp_POS_CASH_BANK_Check").Rows({"Bank_Code", "Bank_Name"}, {{db::Null, "이름"}});
         }},
        {"open fails", [](db::FakeDatabase& f) { f.FailOpen(db::kErrGeneralFailure, "unreachable"); }},
    };
    // clang-format on
    std::vector<std::string> traced;
    const sys::DebugOutputSink previous =
        sys::SetDebugOutputSink([&traced](std::string_view text) { traced.emplace_back(text); });
    // The globals are set once, in SetUp, and not again between cases. A case that changed them
    // would make the later ones fail too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.Reset();
        c.script(fake);
        traced.clear();
        EXPECT_FALSE(CashBankCheck("S01"));
        // Nobody is shown the failure: it is traced.
        ASSERT_EQ(traced.size(), 1u);
        // Only the fixed beginning is compared, since the reason after it differs from case to
        // case.
        EXPECT_NE(traced[0].find("cash account of store 'S01' not read: "), std::string::npos) << traced[0];
        EXPECT_EQ(G_CashBankCode, "OLD");
        EXPECT_EQ(G_CashBankName, "이전계좌");
        EXPECT_FALSE(G_AdoMain.IsOpen());
        EXPECT_EQ(fake.OpenSessions(), 0);
        EXPECT_TRUE(ui->Boxes().empty());
    }
    sys::SetDebugOutputSink(previous);
}

class FoundationSaveFile : public FoundationTest {};

TEST_F(FoundationSaveFile, ChosenFileFillsTheBuffers) {
    ui->AnswerSaveFile("/home/pos/out/rp.xls");  // 20 single-byte characters
    std::string fileName, fileTitle;
    EXPECT_TRUE(SaveFileDialog(fileName, fileTitle, true, "Excel Format (*.xls)| *.xls", 1, "", "Export to Excel",
                               "*.xls", nullptr, 2621444));
    EXPECT_EQ(fileName.size(), 1024u);
    // The buffer is 1024 long whatever the path: 20 characters and 1004 nulls. The nulls belong to
    // the string's length, so a caller must cut at the first one before using the path.
    EXPECT_EQ(fileName, "/home/pos/out/rp.xls" + std::string(1004, '\0'));
    EXPECT_EQ(fileTitle, "rp.xls" + std::string(1018, '\0'));

    ASSERT_EQ(ui->SaveFileRequests().size(), 1u);
    const forms::SaveFileRequest& r = ui->SaveFileRequests()[0];
    ASSERT_EQ(r.filters.size(), 1u);
    EXPECT_EQ(r.filters[0].description, "Excel Format (*.xls)");
    // The blank after the bar in the filter text is not part of the pattern.
    EXPECT_EQ(r.filters[0].pattern, "*.xls");
    EXPECT_EQ(r.title, "Export to Excel");
    EXPECT_EQ(r.defaultExt, "*.xls");
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_TRUE(r.overwritePrompt);
}

TEST_F(FoundationSaveFile, KoreanPathCountsItsBytes) {
    ui->AnswerSaveFile("/tmp/매출.pdf");
    std::string fileName, fileTitle;
    ASSERT_TRUE(SaveFileDialog(fileName, fileTitle, false, "Portable Document Format (*.PDF)| *.PDF", 1, "",
                               "Export to PDF", "*.PDF", nullptr, 0));
    // A Korean syllable counts as two bytes here: 5 for "/tmp/", 4 for the name and 4 for ".pdf"
    // make 13, which leaves 1011 nulls.
    EXPECT_EQ(fileName, "/tmp/매출.pdf" + std::string(1024 - 13, '\0'));
    EXPECT_FALSE(ui->SaveFileRequests()[0].overwritePrompt);
}

TEST_F(FoundationSaveFile, ColonSplitsLikeBar) {
    // A ':' inside a description splits it: description "Export", pattern
    // "Excel (*.xls)", and the last part has no partner.
    ui->AnswerSaveFile("/tmp/a.xls");
    std::string fileName, fileTitle;
    ASSERT_TRUE(
        SaveFileDialog(fileName, fileTitle, true, "Export: Excel (*.xls)| *.xls", 1, "", "t", "*.xls", nullptr, 0));
    const auto& f = ui->SaveFileRequests()[0].filters;
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].description, "Export");
    EXPECT_EQ(f[0].pattern, "Excel (*.xls)");
}

TEST_F(FoundationSaveFile, CancelEmptiesBoth) {
    ui->CancelSaveFile();
    std::string fileName = "old.xls", fileTitle = "old";
    EXPECT_FALSE(SaveFileDialog(fileName, fileTitle, true, "Excel Format (*.xls)| *.xls", 1, "", "Export to Excel",
                                "*.xls", nullptr, 2621444));
    EXPECT_EQ(fileName, "");
    EXPECT_EQ(fileTitle, "");
    // The name passed in is what the dialog is opened with; the same variable is then emptied by
    // the cancel.
    EXPECT_EQ(ui->SaveFileRequests()[0].fileName, "old.xls");

    // The path has 1 + 1030 + 4 = 1035 bytes against 1024. Although the user chose a file, the
    // caller gets the same answer as for a cancel, not a shortened path.
    ui->AnswerSaveFile("/" + std::string(1030, 'x') + ".xls");  // does not fit the buffer
    EXPECT_FALSE(SaveFileDialog(fileName, fileTitle, true, "X| *.xls", 1, "", "t", "*.xls", nullptr, 0));
    EXPECT_EQ(fileName, "");
}

}  // namespace
