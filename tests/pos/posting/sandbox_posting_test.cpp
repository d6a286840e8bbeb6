// The posting against the ERP sandbox: a posted sale reads back whole (header,
// lines, entries, points); a failure leaves nothing; a cancel writes the
// cancelling slip; tills posting at once keep every number unique and
// every point.
#include <sys/wait.h>
#include <unistd.h>

#include "platform/db/backend.h"
#include "platform/forms/headless.h"
#include "pos/card/frm_card.h"
#include "pos/posting/posting.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "posting_fixture.h"
#include "tests/erp-sandbox/fixture.h"

namespace posting_test {
namespace {

class SandboxPosting : public sandbox_test::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        ResetSaleGlobals();
        ui->AutoAnswerOk(true);
        G_AdminCode = "pelmardoxi";
        G_UserID = "fenwadiro";
        G_SalePlaceCode = "001";
        G_PosGereaCheCode = Scalar("select GereaChei_Code from Comm_GereaChei limit 1").TextOrEmpty();
        G_SysSpCode = "9801234";
        ResetScreens();
        goods = Scalar("select G_Code from Comm_Goods order by G_Code limit 1").TextOrEmpty();
    }
    void TearDown() override {
        if (G_AdoMain.IsOpen()) G_AdoMain.Close();
        ResetSaleGlobals();
        SandboxTest::TearDown();
    }
    // A cash sale of 2 x 1,500 for member M000002, spending 500 points and
    // earning 150.
    void PrepareSale(bool member = true) {
        ResetScreens();
        PutLines({{"I", goods, "8801000000012", "데모상품", "1kg", "221", "101", "2", "1,500", "3,000"}});
        sale().TxtAmt.SetText("3,000");
        dlg().TxtCashAmt.SetText("3,000");
        dlg().TxtKelJaeAmt.SetText("3,000");
        if (!member) return;
        sale().LblOffID.SetCaption("MQ00000002");
        sale().LblOffID.SetTag("M000002");
        sale().LblOffName.SetCaption("김영희");
        sale().LblOffPoint.SetCaption("12,000");
        dlg().TxtPointAmt.SetText("500");
        dlg().TxtPoint_Deposit.SetText("150");
    }
    // The dialog as it stands to cancel the sale above in cash: its amounts
    // negative, the spent points given back and the earned ones taken back.
    void CancelTheSaleOnTheDialog() {
        dlg().OptApprovalCancel.SetValue(true);
        dlg().TxtCashAmt.SetText("-3,000");
        dlg().TxtKelJaeAmt.SetText("-3,000");
        dlg().TxtPointAmt.SetText("500");
        dlg().TxtPoint_Deposit.SetText("-150");
    }
    std::string Text(const std::string& sql) { return Scalar(sql).TextOrEmpty(); }
    double Number(const std::string& sql) { return Scalar(sql).NumberOrZero(); }
    std::string goods;
};

TEST_F(SandboxPosting, APostedCashSaleReadsBackWithItsLinesEntriesAndPoints) {
    PrepareSale();
    ASSERT_TRUE(posting::SaleSave(OnScreens())) << FailedStatements();
    const std::string slip = sale().LblSlNo.Caption();
    EXPECT_EQ(slip, "OT202612120001");
    EXPECT_EQ(Text("select user_id || '|' || User_name || '|' || MeaChul_Amt || '|' || ipKum_Gu || '|' || vatYN "
                   "from Sale_MeaChulM where Sl_No = '" +
                   slip + "'"),
              "M000002|김영희|3000|B|Y");
    EXPECT_EQ(Text("select G_Code || '|' || G_Qty || '|' || G_Price || '|' || Amt from Sale_MeaChulT where Sl_No = '" +
                   slip + "'"),
              goods + "|2|1500|3000");
    EXPECT_EQ(Text("select ac_no || '|' || subul_kind || '|' || vat_amt || '|' || supply_amt || '|' || hap_amt || "
                   "'|' || remk from Acct_IpJi_Info where sl_no = '" +
                   slip + "'"),
              "AC202612120001|721|273|2727|3000|MQ00000002:김영희 POS 고객 현금입금");
    EXPECT_EQ(Number("select Deposit from Comm_MeMber_Deposit_info where MID = 'M000002'"), 11650);
    EXPECT_EQ(Number("select Gumea_AMT from Comm_MeMber_Deposit_info where MID = 'M000002'"), 3000);
    EXPECT_EQ(dlg().LblAcno.Caption(), "AC202612120001");

    // The next sale takes the next numbers.
    PrepareSale(false);
    ASSERT_TRUE(posting::SaleSave(OnScreens()));
    EXPECT_EQ(sale().LblSlNo.Caption(), "OT202612120002");
    EXPECT_EQ(dlg().LblAcno.Caption(), "AC202612120002");
}

TEST_F(SandboxPosting, AFailedStepLeavesNoTraceAndTheRetryPostsTheWholeSale) {
    PrepareSale();
    sale().sps.SetText(10, 1, "");  // an empty price: the line call is refused
    EXPECT_FALSE(posting::SaleSave(OnScreens()));
    EXPECT_EQ(Number("select count(*) from Sale_MeaChulM"), 0);
    EXPECT_EQ(Number("select Deposit from Comm_MeMber_Deposit_info where MID = 'M000002'"), 12000);
    EXPECT_EQ(sale().LblSlNo.Caption(), "");
    EXPECT_EQ(sale().sps.GetCellTag(0, 1), "I");
    sale().sps.SetText(10, 1, "1500");
    ASSERT_TRUE(posting::SaleSave(OnScreens())) << FailedStatements();
    EXPECT_EQ(Number("select count(*) from Sale_MeaChulT"), 1);
}

// A member sale keeps its own points record under its slip, inside the
// posting's transaction: what it spent locally and at the online shop and
// what it earned. A sale without a member records nothing, and neither does
// a posting that fails (at the lines, or after the points at the caller's
// own records). A record left under the slip's number by a sale the books no
// longer hold is replaced.
TEST_F(SandboxPosting, AMemberSaleRecordsItsPointsUnderItsSlip) {
    struct Case {
        const char* name;
        bool member;
        const char* location;  // Point_Location
        const char* spent;
        bool linesFail, hookFails, leftOver;
        const char* record;  // Mid|Use_Point|Use_Point_Online|Add_Point ("" for none)
    };
    const Case cases[] = {
        {"member", true, "0", "500", false, false, false, "M000002|500|0|150"},
        {"beyond the local balance, online", true, "1", "12,500", false, false, false, "M000002|12000|500|150"},
        {"a record left under the number", true, "0", "500", false, false, true, "M000002|500|0|150"},
        {"no member", false, "0", "0", false, false, false, ""},
        {"the lines fail", true, "0", "500", true, false, false, ""},
        {"the caller's records fail", true, "0", "500", false, true, false, ""},
    };
    G_PointMinusUrl = "http://127.0.0.1:1/minus?id=";  // nothing listens there
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Sale_MeaChulM", "Sale_MeaChulT", "Acct_IpJi_Info"})
            Execute(std::string("delete from ") + table);
        if (c.leftOver)
            Execute("insert into Sale_MeaChulM_POS_Point (Admin_Code, Sl_No, Mid, Use_Point, Use_Point_Online, "
                    "Add_Point, in_date) values ('pelmardoxi', 'OT202612120001', 'M000001', 7, 7, 7, "
                    "'2026-12-01 09:00:00')");
        G_PointLocation = c.location;
        PrepareSale(c.member);
        dlg().TxtPointAmt.SetText(c.spent);
        if (c.linesFail) sale().sps.SetText(10, 1, "");  // an empty price: the line call is refused
        const bool posted = posting::SaleSave(OnScreens(), [&] { return !c.hookFails; });
        EXPECT_EQ(posted, !c.linesFail && !c.hookFails) << FailedStatements();
        const std::string slip = sale().LblSlNo.Caption();
        const std::string record = Number("select count(*) from Sale_MeaChulM_POS_Point") == 0 ? "" :
            Text("select Mid || '|' || Use_Point || '|' || Use_Point_Online || '|' || Add_Point from "
                 "Sale_MeaChulM_POS_Point where Admin_Code = 'pelmardoxi' and Sl_No = '" +
                 slip + "'");
        EXPECT_EQ(record, c.record);
        if (*c.record) {
            EXPECT_EQ(Text("select in_date from Sale_MeaChulM_POS_Point where Sl_No = '" + slip + "'"),
                      "2026-12-12 10:30:15");
        } else {
            EXPECT_EQ(Number("select count(*) from Sale_MeaChulM_POS_Point"), 0);
        }
        Execute("delete from Sale_MeaChulM_POS_Point");
        Execute("update Comm_MeMber_Deposit_info set Deposit = 12000 where MID = 'M000002'");
    }
}

TEST_F(SandboxPosting, ACancelWritesTheCancellingSlipAndItsRefund) {
    PrepareSale();
    ASSERT_TRUE(posting::SaleSave(OnScreens()));
    const std::string slip = sale().LblSlNo.Caption();
    ResetScreens();
    sale().LblOffID.SetCaption("MQ00000002");
    sale().LblOffID.SetTag("M000002");
    sale().LblOffPoint.SetCaption("11,650");
    dlg().CancelSlNo = slip;
    CancelTheSaleOnTheDialog();
    ASSERT_TRUE(posting::SaleCancel(OnScreens())) << FailedStatements();
    const std::string cancelling = dlg().LblSlNo.Caption();
    EXPECT_EQ(cancelling, "OT202612120002");
    EXPECT_EQ(Text("select OffSet_Sl_No from Sale_MeaChulM where Sl_No = '" + slip + "'"), cancelling);
    EXPECT_EQ(Number("select MeaChul_Amt from Sale_MeaChulM where Sl_No = '" + cancelling + "'"), -3000);
    EXPECT_EQ(Number("select hap_amt from Acct_IpJi_Info where sl_no = '" + cancelling + "'"), -3000);
    EXPECT_EQ(Number("select Deposit from Comm_MeMber_Deposit_info where MID = 'M000002'"), 12000);
    // The sale's points record stays the only one: the refund writes none.
    EXPECT_EQ(Text("select group_concat(Sl_No) from Sale_MeaChulM_POS_Point"), slip);
}

TEST_F(SandboxPosting, TheDiscountGoodsIsRegisteredOnceWhateverTheOks) {
    PrepareSale(false);
    ASSERT_TRUE(posting::DisCountGoodsInsert("90001", "매출할인", "매출할인 적용바코드", "500", "101"));
    ASSERT_TRUE(posting::DisCountGoodsInsert("90001", "매출할인", "매출할인 적용바코드", "700", "101"));
    EXPECT_EQ(sale().sps.DataRowCnt(), 2);
    EXPECT_EQ(Number("select count(*) from Comm_Goods where G_Name = '매출할인'"), 1);
    posting::SaleAmtSum();
    EXPECT_EQ(sale().TxtAmt.Text(), "2,300");
    dlg().TxtCashAmt.SetText("2,300");
    ASSERT_TRUE(posting::SaleSave(OnScreens())) << FailedStatements();
    EXPECT_EQ(Number("select sum(Amt) from Sale_MeaChulT"), 2300);
}

// Three tills (three processes) post 100 sales each for the same member
// against one sandbox database: the slip numbers they draw collide, the header insert
// refuses the taken number, the number is drawn again inside the transaction;
// the points row moves relative to what is stored, so no till's points are
// lost although every screen shows stale figures, and the day's figures
// start again on this first change of the day.
TEST_F(SandboxPosting, TillsPostingAtOnceKeepEveryNumberUniqueAndEveryPoint) {
    constexpr int kTills = 3;
    constexpr int kSales = 100;
    const double before = Number("select Deposit from Comm_MeMber_Deposit_info where MID = 'M000001'");
    const double purchasesBefore = Number("select Gumea_AMT from Comm_MeMber_Deposit_info where MID = 'M000001'");
    ASSERT_NE(Text("select RESENT_DATE from Comm_MeMber_Deposit_info where MID = 'M000001'"), "2026-12-12");
    auto till = [&] {
        int failures = 0;
        for (int i = 0; i < kSales; ++i) {
            PrepareSale(false);
            sale().LblOffID.SetCaption("MQ00000001");
            sale().LblOffID.SetTag("M000001");
            sale().LblOffName.SetCaption("홍길동");
            // Stale on purpose: the other till moves them too.
            sale().LblOffPoint.SetCaption("1,500");
            sale().LblOffUseToday.SetCaption("0");
            sale().LblOffPointToday.SetCaption("0");
            dlg().TxtPointAmt.SetText("3");
            dlg().TxtPoint_Deposit.SetText("10");
            if (!posting::SaleSave(OnScreens())) ++failures;
        }
        return failures;
    };
    pid_t pids[kTills];
    for (pid_t& pid : pids) {
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) _exit(till() == 0 ? 0 : 1);
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << FailedStatements();
    }
    EXPECT_EQ(Number("select count(distinct Sl_No) from Sale_MeaChulM"), kTills * kSales);
    EXPECT_EQ(Number("select count(*) from Sale_MeaChulM"), kTills * kSales);
    EXPECT_EQ(Number("select count(distinct ac_no) from Acct_IpJi_Info"), kTills * kSales);
    EXPECT_EQ(Number("select count(*) from Sale_MeaChulM m where (select count(*) from Sale_MeaChulT t where "
                     "t.Sl_No = m.Sl_No) <> 1 or (select count(*) from Acct_IpJi_Info i where i.sl_no = m.Sl_No) "
                     "<> 1"),
              0);
    const std::string row = "from Comm_MeMber_Deposit_info where MID = 'M000001'";
    EXPECT_EQ(Number("select count(*) " + row), 1);
    EXPECT_EQ(Number("select Deposit " + row), before + kTills * kSales * (10 - 3));
    EXPECT_EQ(Number("select Use_Deposit " + row), kTills * kSales * 3);
    EXPECT_EQ(Number("select Deposit_Today " + row), kTills * kSales * 10);
    EXPECT_EQ(Number("select Gumea_AMT " + row), purchasesBefore + kTills * kSales * 3000);
    EXPECT_EQ(Text("select Resent_date " + row), "2026-12-12");
}

// One till alone writes what the screen's figures give: the day's figures of
// a row changed today go on from the stored ones; those of a row last changed
// on another day start again from the sale's own (a cancellation included).
TEST_F(SandboxPosting, OneTillWritesTheDaysFiguresAsTheScreenShowsThem) {
    struct Case {
        const char* name;
        const char* storedDate;
        bool cancel;
        double deposit, useToday, earnedToday;  // expected after the posting
    };
    // Stored: Deposit 5000, Use_Deposit 700, Deposit_Today 40, Gumea_AMT 9000.
    // The sale spends 500 and earns 150; the cancellation gives 500 back and
    // takes 150 off.
    const std::vector<Case> cases = {
        {"sale, row changed today", "2026-12-12", false, 4650, 1200, 190},
        {"sale, row changed another day", "2026-12-11", false, 4650, 500, 150},
        {"cancel, row changed today", "2026-12-12", true, 5350, 200, -110},
        {"cancel, row changed another day", "2026-12-11", true, 5350, -500, -150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Execute(std::string("update Comm_MeMber_Deposit_info set Deposit = 5000, Use_Deposit = 700, Deposit_Today "
                            "= 40, Gumea_AMT = 9000, RESENT_DATE = '") +
                c.storedDate + "' where MID = 'M000002'");
        const bool today = std::string(c.storedDate) == "2026-12-12";
        PrepareSale();
        sale().LblOffPoint.SetCaption("5,000");
        // The screen shows the day's figures only while the row is of today.
        sale().LblOffUseToday.SetCaption(today ? "700" : "0");
        sale().LblOffPointToday.SetCaption(today ? "40" : "0");
        if (c.cancel) {
            ASSERT_TRUE(posting::SaleSave(OnScreens())) << FailedStatements();
            dlg().CancelSlNo = sale().LblSlNo.Caption();
            Execute(std::string("update Comm_MeMber_Deposit_info set Deposit = 5000, Use_Deposit = 700, "
                                "Deposit_Today = 40, Gumea_AMT = 9000, RESENT_DATE = '") +
                    c.storedDate + "' where MID = 'M000002'");
            CancelTheSaleOnTheDialog();
            ASSERT_TRUE(posting::SaleCancel(OnScreens())) << FailedStatements();
        } else {
            ASSERT_TRUE(posting::SaleSave(OnScreens())) << FailedStatements();
        }
        const std::string row = "from Comm_MeMber_Deposit_info where MID = 'M000002'";
        EXPECT_EQ(Number("select Deposit " + row), c.deposit);
        EXPECT_EQ(Number("select Use_Deposit " + row), c.useToday);
        EXPECT_EQ(Number("select Deposit_Today " + row), c.earnedToday);
        EXPECT_EQ(Number("select Gumea_AMT " + row), c.cancel ? 6000 : 12000);
        EXPECT_EQ(Text("select Resent_date " + row), "2026-12-12");
    }
}

// A backend that answers the member's row count with 0 once, as a till whose
// count ran just before another till's first row of the member committed.
class CountBeforeTheOtherTill : public db::Backend {
public:
    explicit CountBeforeTheOtherTill(std::shared_ptr<db::Backend> inner) : inner_(std::move(inner)) {}
    std::unique_ptr<db::Session> Open(const std::string& c, const std::string& u, const std::string& p) override {
        return std::make_unique<Session>(inner_->Open(c, u, p), armed_);
    }
    bool Used() const { return !*armed_; }

private:
    class Session : public db::Session {
    public:
        Session(std::unique_ptr<db::Session> inner, std::shared_ptr<bool> armed)
            : inner_(std::move(inner)), armed_(std::move(armed)) {}
        db::ResultSet Query(const std::string& sql, int timeout) override {
            if (*armed_ && sql.find("isnull(Count(Mid), 0) From Comm_MeMber_Deposit_info") != std::string::npos) {
                *armed_ = false;
                return {{{"n", db::adInteger}}, {{db::Value(0.0)}}};
            }
            return inner_->Query(sql, timeout);
        }
        void Execute(const std::string& sql, int timeout) override { inner_->Execute(sql, timeout); }
        void Close() noexcept override { inner_->Close(); }
        void Begin() override { inner_->Begin(); }
        void Commit() override { inner_->Commit(); }
        void Rollback() override { inner_->Rollback(); }

    private:
        std::unique_ptr<db::Session> inner_;
        std::shared_ptr<bool> armed_;
    };
    std::shared_ptr<db::Backend> inner_;
    std::shared_ptr<bool> armed_ = std::make_shared<bool>(false);

public:
    void Arm() { *armed_ = true; }
};

// Two tills insert a member's first points row at once: the second till's
// count ran before the first till's row was there. One row holds both sales.
TEST_F(SandboxPosting, TwoTillsInsertingAMembersFirstRowLeaveOneRowHoldingBothSales) {
    Execute("delete from Comm_MeMber_Deposit_info where MID = 'M000002'");
    auto racing = std::make_shared<CountBeforeTheOtherTill>(db::DefaultBackend());
    db::SetDefaultBackend(racing);
    // The first till: spends nothing, earns 150.
    PrepareSale();
    sale().LblOffPoint.SetCaption("0");
    dlg().TxtPointAmt.SetText("0");
    ASSERT_TRUE(posting::SaleSave(OnScreens())) << FailedStatements();
    // The second till counted before that row was there: it inserts too.
    racing->Arm();
    PrepareSale();
    sale().LblOffPoint.SetCaption("0");
    dlg().TxtPointAmt.SetText("0");
    dlg().TxtPoint_Deposit.SetText("200");
    ASSERT_TRUE(posting::SaleSave(OnScreens())) << FailedStatements();
    EXPECT_TRUE(racing->Used());
    EXPECT_EQ(Number("select count(*) from Sale_MeaChulM"), 2);
    const std::string row = "from Comm_MeMber_Deposit_info where MID = 'M000002'";
    EXPECT_EQ(Number("select count(*) " + row), 1);
    EXPECT_EQ(Number("select Deposit " + row), 350);
    EXPECT_EQ(Number("select Use_Deposit " + row), 0);
    EXPECT_EQ(Number("select Deposit_Today " + row), 350);
    EXPECT_EQ(Number("select Gumea_AMT " + row), 6000);
}

}  // namespace
}  // namespace posting_test
