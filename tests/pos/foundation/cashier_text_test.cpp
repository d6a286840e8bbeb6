// What the cashier reads of a failure: our own Korean messages as they are, a
// database's or the runtime's technical text told in Korean by its number and
// written to the debug log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "platform/db/error.h"
#include "platform/printer/errors.h"
#include "platform/report/error.h"
#include "platform/sys/debug_output.h"
#include "pos/foundation/cashier_text.h"
#include "pos/foundation/error_path.h"
#include "pos/foundation/foundation_messages.h"

using foundation_test::FoundationTest;

namespace {

// Checks the text the cashier gets for a failure together with what reaches the debug log. The
// fixture diverts debug output into a vector for the length of each test, so both sides can be
// compared. One test calls foundation::CashierText directly with a table of texts and numbers; the
// other throws a database error through WithErrorPath and expects the same translation in the
// message box.
class CashierText : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // The sink holds this fixture's address, so TearDown has to take it off before the fixture
        // is destroyed.
        previous = sys::SetDebugOutputSink([this](std::string_view text) { logged.emplace_back(text); });
    }
    void TearDown() override {
        sys::SetDebugOutputSink(previous);
        FoundationTest::TearDown();
    }
    sys::DebugOutputSink previous;
    std::vector<std::string> logged;
};

TEST_F(CashierText, TechnicalTextsAreToldInKoreanAndLoggedOursStay) {
    const std::string failed = std::string(foundation_text::kDatabaseFailed) + " (오류번호 -2147217900)";
    struct Case {
        std::string description;
        long number;
        std::string shown;
        bool logged;
    };
    // The number alone does not decide. kErrGeneralFailure appears with an English text, which is
    // replaced and logged, and with a Korean one, which is shown unchanged and not logged.
    const Case cases[] = {
        {"ERP sandbox: database is locked", db::kErrGeneralFailure, foundation_text::kDatabaseUnavailable, true},
        {"[ERP sandbox] slip OT202612120001 is already cancelled -- in statement: "
         "Moriq_Sp_Sale_MeaChulMT_Cancel 'pelmardoxi', 'OT202612120001', 'POS' ",
         db::kErrErrorsInCommand, failed, true},
        // Korean inside a statement's or a name's quotes makes no message of it.
        {"ERP sandbox: no stored procedure \"없는프로시저\" -- in statement: exec x '사과'", db::kErrErrorsInCommand,
         failed, true},
        {"the statement's time limit ran out", db::kErrTimeout, foundation_text::kDatabaseTimeout, true},
        {"Overflow", vb::kErrOverflow, foundation_text::kNumberTooLarge, true},
        {"Type mismatch", vb::kErrTypeMismatch, foundation_text::kNotANumber, true},
        {"Path/File access error (/proc/stock.PDF: No such file or directory)", report::kErrExport,
         foundation_text::kFileFailed, true},
        {"Printer error (PDF: the queue refused the job)", printer::kErrPrinter, foundation_text::kPrinterFailed,
         true},
        {"매출 저장에 실패하였습니다.", db::kErrGeneralFailure, "매출 저장에 실패하였습니다.", false},
        {"COM포트를 확인해주세요(프린터포트를 열지 못했습니다)", 0,
         "COM포트를 확인해주세요(프린터포트를 열지 못했습니다)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        logged.clear();
        EXPECT_EQ(foundation::CashierText(c.description, c.number), c.shown);
        // The count is asserted, not just expected, because logged[0] is read next and would not
        // exist in an empty vector.
        ASSERT_EQ(logged.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(logged[0].find(c.description), std::string::npos) << logged[0];
        }
    }
}

TEST_F(CashierText, TheErrorPathShowsADatabaseFailureInKorean) {
    // The expected box and its answer are queued before the failure is raised; Verify then checks
    // them against what was shown.
    ui->Answer(forms::vbOK, foundation_text::kDatabaseUnavailable);
    // The body only throws, so its bool result has to be spelled out; otherwise the lambda would
    // return void. The exception does not leave WithErrorPath, which answers false instead.
    EXPECT_FALSE(foundation::WithErrorPath(
        []() -> bool { throw db::Error(db::kErrGeneralFailure, "ERP sandbox: database is locked"); }));
    ui->Verify();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("database is locked"), std::string::npos);
}

}  // namespace
