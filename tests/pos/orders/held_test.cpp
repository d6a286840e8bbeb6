// Holding the open order and bringing it back, on the scripted database.
#include "platform/sys/debug_output.h"
#include "pos/foundation/foundation_messages.h"
#include "pos/orders/frm_boryu.h"
#include "pos/orders/held_save.h"
#include "tests/pos/orders/orders_fixture.h"
#include "tests/support/debug_log.h"

namespace orders_test {
namespace {

// Follows an order as it is put on hold and later brought back, with a scripted database in place
// of the real one. Saving is checked through the logged statements: a transaction around a master
// row, which yields the held number, and one statement for each line. Recalling is checked through
// the sale screen, rebuilt from scripted rows in this column order. The held number kept in the
// tag of BtnBoRyu links the two directions, and failures on either side must leave the open order
// as it was. The last test feeds what was saved back into a recall.
const std::vector<std::string> kRecallColumns = {
    "Br_No",        "Seq",         "Sale_Place",      "in_User",     "in_Date", "ChangGo_Code",
    "ChangGo_name", "subul_kind",  "subul_kind_name", "G_Oncode",    "G_Code",  "G_name",
    "G_Stand",      "G_Mfname",    "G_Price",         "PanMeaDanGa", "G_Qty",   "USER_ID",
    "User_name",    "MeaChul_Amt", "OffSet_Sl_No"};

// Builds one joined row, its values in the order of kRecallColumns, so a column added there needs
// a value at the same place here. The list price is set 100 above the price to tell the two apart,
// and the stored total of 99,999 fits no test's lines, so a recall that trusted it would show. A
// non-empty offset marks an order already completed.
std::vector<db::Value> HeldLine(double seq, const std::string& name, double qty, double price,
                                const std::string& member = "", const std::string& offset = "") {
    return {"BR0001",
            seq,
            "S01",
            "u1",
            "2026-12-12",
            "W01",
            "매장창고",
            "221",
            "매출출고",
            "880" + name,
            "G-" + name,
            name,
            "1kg",
            "농장",
            price,
            price + 100,
            qty,
            member,
            member.empty() ? "" : "김",
            99999.0,
            offset};
}

class Held : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        // Showing the sale screen may run statements of its own; clearing the log lets the tests
        // count and index from the first statement they cause.
        fake.ClearLog();
    }
    std::vector<std::string> Sql() const {
        std::vector<std::string> out;
        for (const db::FakeEvent& e : fake.Statements()) out.push_back(e.sql);
        return out;
    }
    // The fragment is matched against the recall's SQL text, including the two spaces after From,
    // so it has to change together with that query.
    void RecallRows(std::vector<std::vector<db::Value>> rows) {
        fake.On("From  Sale_MeaChulM_POS_BoRyu M inner join").Rows(kRecallColumns, rows);
    }
    orders::Frm_BoRyu& list = forms::Instance<orders::Frm_BoRyu>();
};

TEST_F(Held, TheHoldSavesMasterAndLinesInOneTransactionAndClearsTheScreen) {
    // The apostrophe in the first name tests the quoting, and the price of 500.4 in the second
    // line tests the rounding to whole won.
    PutLines({{"사과's", "221", 2, 1000, 1200}, {"배", "221", 1, 500.4, 500}});
    f.AmtSum();
    f.LblOffID.SetTag("M001");
    f.LblOffName.SetCaption("김");
    // The master save answers with the new held number; the statements after it can be built only
    // once that is known.
    fake.On("Moriq_Sp_SALE_MEACHULM_POS_BORYU_SAVE").Rows({"Br_No"}, {{"BR0001"}});
    ui->Answer(forms::vbYes, "보류로 전환 하시려면");
    ui->Answer(forms::vbOK, "보류주문건 저장이 완료되었습니다.");
    forms::user::Click(f.BtnBoRyu);
    ui->Verify();
    const std::vector<std::string> sql = Sql();
    ASSERT_EQ(sql.size(), 6u);
    EXPECT_EQ(sql[0], "BEGIN TRANSACTION");
    // The member and the total of the lines go into the master row: 2 x 1,000 + 500 = 2,500,
    // without a thousands comma.
    EXPECT_NE(sql[1].find("'POS','M001','김','2500','','','"), std::string::npos) << sql[1];
    EXPECT_NE(sql[2].find("br_no = 'BR0001'"), std::string::npos);
    EXPECT_NE(sql[3].find("Moriq_Sp_SALE_MEACHULT_POS_BORYU_SAVE '"), std::string::npos);
    EXPECT_NE(sql[3].find("'BR0001'"), std::string::npos);
    // An apostrophe is doubled inside an SQL literal; a single one would end the literal early and
    // break the statement.
    EXPECT_NE(sql[3].find("'사과''s'"), std::string::npos) << sql[3];
    // Price, list price and quantity of the second line: the price on the line was 500.4 and is
    // saved as 500.
    EXPECT_NE(sql[4].find(",'500','500','1','0'"), std::string::npos) << sql[4];
    EXPECT_EQ(sql[5], "COMMIT TRANSACTION");
    EXPECT_EQ(f.sps.MaxRows(), 0);
    EXPECT_EQ(f.BtnBoRyu.Tag(), "");
}

// Two ways to fail inside the transaction: the master save returns no row and so no number, or a
// line statement fails after the master was saved. Both must roll back and return false.
TEST_F(Held, AHoldThatFailsKeepsNothingAndLeavesTheOrder) {
    struct Case {
        const char* what;
        bool masterAnswers;
        bool lineFails;
        const char* message;
    };
    for (const Case& c : {Case{"no held number", false, false, "보류번호를 받지 못해"},
                          Case{"line save fails", true, true, foundation_text::kDatabaseUnavailable}}) {
        SCOPED_TRACE(c.what);
        PutLines({{"사과", "221", 1, 100, 100}});
        // A number left from an earlier hold. It must survive the failure, so a tag overwritten
        // before the commit would be noticed.
        f.BtnBoRyu.SetTag("BR0000");
        fake.On("Moriq_Sp_SALE_MEACHULM_POS_BORYU_SAVE")
            .Rows({"Br_No"}, c.masterAnswers ? std::vector<std::vector<db::Value>>{{"BR0001"}}
                                             : std::vector<std::vector<db::Value>>{});
        // Scripted for the second case alone; the first one ends before a line is saved.
        if (c.lineFails) fake.On("Moriq_Sp_SALE_MEACHULT_POS_BORYU_SAVE").Fail(db::kErrGeneralFailure, "link lost");
        fake.ClearLog();
        test_support::DebugLog log;
        ui->Answer(forms::vbOK, c.message);
        EXPECT_FALSE(orders::HeldOrderSave());
        ui->Verify();
        // The driver's text belongs in the log when a statement failed, and must be absent when
        // the master merely gave no number.
        EXPECT_EQ(log.Holds("link lost"), c.lineFails) << log.Text();
        EXPECT_EQ(f.BtnBoRyu.Tag(), "BR0000");
        EXPECT_EQ(f.sps.MaxRows(), 1);
        EXPECT_EQ(fake.Count("COMMIT"), 0);
        EXPECT_EQ(fake.Count("ROLLBACK"), 1);
        // A failed line statement is not run again.
        EXPECT_LE(fake.Count("Moriq_Sp_SALE_MEACHULT_POS_BORYU_SAVE"), 1);
        EXPECT_FALSE(G_AdoMain.IsOpen());
    }
}

TEST_F(Held, ARollbackThatFailsTooIsTracedAndTheConnectionStillCloses) {
    std::vector<std::string> traced;
    // The sink holds a reference to the local vector, so the previous one is put back as soon as
    // the save returns, ahead of the ASSERT that could leave the test early.
    const sys::DebugOutputSink previous =
        sys::SetDebugOutputSink([&traced](std::string_view text) { traced.emplace_back(text); });
    PutLines({{"사과", "221", 1, 100, 100}});
    fake.On("Moriq_Sp_SALE_MEACHULM_POS_BORYU_SAVE").Rows({"Br_No"}, {{"BR0001"}});
    fake.On("Moriq_Sp_SALE_MEACHULT_POS_BORYU_SAVE").Fail(db::kErrGeneralFailure, "link lost");
    // The rollback fails on top of the failed line. Just the line's failure has a box scripted;
    // the rollback's own error is expected in the trace.
    fake.On("ROLLBACK").Fail(db::kErrGeneralFailure, "rollback refused");
    ui->Answer(forms::vbOK, foundation_text::kDatabaseUnavailable);
    EXPECT_FALSE(orders::HeldOrderSave());
    sys::SetDebugOutputSink(previous);
    ui->Verify();
    // The line's failure told in Korean is logged, then the failed rollback.
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_NE(traced[0].find("link lost"), std::string::npos) << traced[0];
    EXPECT_NE(traced[1].find("rollback failed: "), std::string::npos) << traced[1];
    EXPECT_NE(traced[1].find("rollback refused"), std::string::npos) << traced[1];
    EXPECT_FALSE(G_AdoMain.IsOpen());
}

TEST_F(Held, ARecallRebuildsTheLinesTheTotalAndTheMemberAndTagsTheHeldOrder) {
    // A member and a discount percentage left over from the previous sale; the recalled order has
    // no member, so both have to be cleared.
    f.LblOffID.SetTag("M009");
    G_MemberDisPercent = 5;
    RecallRows({HeldLine(1, "사과", 2, 1000.4), HeldLine(2, "배", 1.6, 500)});
    ui->Answer(forms::vbOK, "사과: 단가 1000.4 → 1,000");  // the rounded lines told first
    ASSERT_TRUE(list.DataSelect_MeaChul_BoRyu_info("BR0001"));
    ui->Verify();
    // Both rounded lines are told in a single box, one below the other, so the second is looked
    // for after a line break in the same prompt.
    EXPECT_NE(ui->Boxes().back().prompt.find("\n배: 수량 1.6 → 2"), std::string::npos) << ui->Boxes().back().prompt;
    ASSERT_EQ(f.sps.MaxRows(), 2);
    // Recalled lines count as new ones, with state "I", because a held order has not been sold
    // yet; lines of a reloaded finished sale carry "UU" instead.
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::State), 1), "I");
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::Barcode), 2), "2");
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Name), 1), "사과");
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::Kind), 1), "221");
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Price), 1), 1000);  // whole numbers as held
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Qty), 2), 2);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Amount), 2), 1000);
    // 2 x 1,000 + 2 x 500, worked out from the rounded prices and quantities.
    EXPECT_EQ(f.TxtAmt.Text(), "3,000");  // the lines' sum, not the stored 99,999
    EXPECT_EQ(f.LblOffID.Tag(), "");      // the held order has no member
    EXPECT_EQ(G_MemberDisPercent, 0);
    EXPECT_EQ(f.BtnBoRyu.Tag(), "BR0001");
    EXPECT_NE(fake.Statements().back().sql.find("order by T.Seq"), std::string::npos);
}

TEST_F(Held, ARecallThatCannotCompleteLeavesTheScreenAsItWas) {
    PutLines({{"열린 주문", "221", 1, 100, 100}});
    f.BtnBoRyu.SetTag("");
    struct Case {
        const char* what;
        std::function<void()> script;
        int answer;
        const char* message;
    };
    // Each case has one answer, so the recall must stop at that box. For the completed order, No
    // to the first question ends it before the open order comes up.
    const Case cases[] = {
        {"not found", [&] { RecallRows({}); }, forms::vbOK, "보류 주문정보가 존재하지 않습니다"},
        {"database error",
         [&] { fake.On("From  Sale_MeaChulM_POS_BoRyu M").Fail(db::kErrGeneralFailure, "link lost"); }, forms::vbOK,
         foundation_text::kDatabaseUnavailable},
        {"cashier keeps the open order", [&] { RecallRows({HeldLine(1, "사과", 1, 10)}); }, forms::vbNo,
         "저장되지 않은 주문정보"},
        {"completed elsewhere, not opened", [&] { RecallRows({HeldLine(1, "사과", 1, 10, "", "OT202612120003")}); },
         forms::vbNo, "완료처리된 자료를 조회하시겠습니까?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.script();
        test_support::DebugLog log;
        ui->Answer(c.answer, c.message);
        EXPECT_FALSE(list.DataSelect_MeaChul_BoRyu_info("BR0001"));
        ui->Verify();
        // Compared as std::string, because == on two const char pointers would compare addresses,
        // not text.
        EXPECT_EQ(log.Holds("link lost"), std::string(c.what) == "database error") << log.Text();
        ASSERT_EQ(f.sps.MaxRows(), 1);
        EXPECT_EQ(f.sps.GetText(Col(SaleCol::Name), 1), "열린 주문");
        EXPECT_EQ(f.BtnBoRyu.Tag(), "");
    }
}

TEST_F(Held, TheListShowsHeldOrdersAndADoubleClickOnTheNumberRecallsAndCloses) {
    fake.On("Moriq_Sp_SALE_MEACHUL_POS_BORYU_SELECT")
        .Rows({"BR_No", "Offset_Sl_No", "MEACHUL_DATE", "MEACHUL_Time", "Cnt", "GName", "MEACHUL_AMT", "In_user",
               "USER_ID", "User_Name"},
              {{"BR0001", "", "2026-12-12", "10:00:00", 3.0, "사과", 3000.0, "u1", "", ""},
               {"BR0002", "OT202612120003", "2026-12-12", "11:00:00", 1.0, "배", 500.0, "u1", "M001", "김"}});
    RecallRows({HeldLine(1, "사과", 1, 10)});
    // Set inside the callback, where it can be seen that the double click itself closed the list,
    // and checked after the modal call has returned.
    bool recalled = false;
    ui->OnModal("Frm_BoRyu", [&](forms::Form&) {
        EXPECT_EQ(list.sps.MaxRows(), 2);
        // The count covers the first goods too: 3 goods read as the first name and 2 more, while
        // an order with one goods shows its name alone.
        EXPECT_EQ(list.sps.GetText(4, 1), "사과 외 2건");
        EXPECT_EQ(list.sps.GetText(4, 2), "배");
        EXPECT_EQ(list.sps.GetText(1, 2), "1");
        EXPECT_EQ(list.sps.GetText(5, 1), "3,000");
        forms::user::DblClickCell(list.sps, 3, 1);  // not the held number: nothing
        EXPECT_TRUE(list.IsLoaded());
        // Column 2 holds the held number; a double click there recalls the order and closes the
        // list.
        forms::user::DblClickCell(list.sps, 2, 1);
        recalled = !list.IsLoaded();
    });
    // No to this question opens the list, whereas Yes, in the first test, puts the open order on
    // hold.
    ui->Answer(forms::vbNo, "보류를 조회하시려면");
    forms::user::Click(f.BtnBoRyu);
    ui->Verify();
    EXPECT_TRUE(recalled);
    EXPECT_EQ(f.BtnBoRyu.Tag(), "BR0001");
    EXPECT_NE(fake.Statements().at(0).sql.find("'2026-12-12','2026-12-12','','N'"), std::string::npos);
}

TEST_F(Held, AHeldOrderComesBackWithTheColumnsItKeeps) {
    PutLines({{"사과", "221", 2, 1000, 1200}, {"배", "212", 1, 500, 500}});
    f.sps.SetText(Col(SaleCol::OwnCode), 1, "OWN1");
    f.AmtSum();
    fake.On("Moriq_Sp_SALE_MEACHULM_POS_BORYU_SAVE").Rows({"Br_No"}, {{"BR0005"}});
    ASSERT_TRUE(orders::HeldOrderSave());
    // What the line procedure was given, read back as the recall's join answers it.
    std::vector<std::vector<db::Value>> rows;
    for (const db::FakeEvent& e : fake.Statements()) {
        // Takes the statements that begin with the line procedure; the quote at the end of the
        // pattern keeps to calls with arguments.
        if (e.sql.find("Moriq_Sp_SALE_MEACHULT_POS_BORYU_SAVE '") != 0) continue;
        // Cuts from after the first quote to before the last one, so that P 'a','b' leaves a','b,
        // ready to be split at the separators.
        const std::string args = e.sql.substr(e.sql.find('\'') + 1, e.sql.size() - e.sql.find('\'') - 2);
        std::vector<std::string> a;
        // Splits at each quote-comma-quote. The last argument has no separator behind it, so it is
        // stored before the loop ends. Doubled apostrophes are not undone, which is why the goods
        // names here have none.
        for (size_t from = 0;;) {
            const size_t to = args.find("','", from);
            a.push_back(args.substr(from, to == std::string::npos ? std::string::npos : to - from));
            if (to == std::string::npos) break;
            from = to + 3;
        }
        ASSERT_EQ(a.size(), 18u);
        // Arguments 1 to 16 fill the recall's columns in order, with the line number inserted
        // second. Member, total and offset come from the master in a real join and are left blank
        // or 0 here.
        rows.push_back({a[1],
                        static_cast<double>(rows.size() + 1),
                        a[2],
                        a[3],
                        a[4],
                        a[5],
                        a[6],
                        a[7],
                        a[8],
                        a[9],
                        a[10],
                        a[11],
                        a[12],
                        a[13],
                        std::stod(a[14]),
                        std::stod(a[15]),
                        std::stod(a[16]),
                        "",
                        "",
                        0.0,
                        ""});
    }
    ASSERT_EQ(rows.size(), 2u);
    // Read after the save and before the clearing: calling HeldOrderSave directly leaves the lines
    // on the screen, unlike the button, which clears them afterwards.
    std::vector<std::vector<std::string>> before;
    for (int r = 1; r <= 2; ++r)
        before.push_back({f.sps.GetText(Col(SaleCol::GoodsCode), r), f.sps.GetText(Col(SaleCol::Barcode), r),
                          f.sps.GetText(Col(SaleCol::Name), r), f.sps.GetText(Col(SaleCol::Standard), r),
                          f.sps.GetText(Col(SaleCol::Maker), r), f.sps.GetText(Col(SaleCol::Kind), r),
                          f.sps.GetCellTag(Col(SaleCol::Kind), r), f.sps.GetText(Col(SaleCol::Warehouse), r),
                          f.sps.GetCellTag(Col(SaleCol::Warehouse), r), f.sps.GetText(Col(SaleCol::Qty), r),
                          f.sps.GetText(Col(SaleCol::Price), r), f.sps.GetText(Col(SaleCol::ListPrice), r),
                          f.sps.GetText(Col(SaleCol::Amount), r)});
    // An empty screen spares the recall its question about an unsaved order, for which no answer
    // is queued.
    f.SaleClear();
    RecallRows(rows);
    ASSERT_TRUE(list.DataSelect_MeaChul_BoRyu_info("BR0005"));
    ASSERT_EQ(f.sps.MaxRows(), 2);
    for (int r = 1; r <= 2; ++r) {
        SCOPED_TRACE(r);
        // The columns must be listed in the same order as in the snapshot above, since the two
        // vectors are compared position by position.
        const std::vector<std::string> after = {
            f.sps.GetText(Col(SaleCol::GoodsCode), r),    f.sps.GetText(Col(SaleCol::Barcode), r),
            f.sps.GetText(Col(SaleCol::Name), r),         f.sps.GetText(Col(SaleCol::Standard), r),
            f.sps.GetText(Col(SaleCol::Maker), r),        f.sps.GetText(Col(SaleCol::Kind), r),
            f.sps.GetCellTag(Col(SaleCol::Kind), r),      f.sps.GetText(Col(SaleCol::Warehouse), r),
            f.sps.GetCellTag(Col(SaleCol::Warehouse), r), f.sps.GetText(Col(SaleCol::Qty), r),
            f.sps.GetText(Col(SaleCol::Price), r),        f.sps.GetText(Col(SaleCol::ListPrice), r),
            f.sps.GetText(Col(SaleCol::Amount), r)};
        EXPECT_EQ(after, before[r - 1]);
        EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::State), r), "I");
        EXPECT_EQ(f.sps.GetText(Col(SaleCol::OwnCode), r), "");  // not kept with a held order
    }
    EXPECT_EQ(f.BtnBoRyu.Tag(), "BR0005");
}

}  // namespace
}  // namespace orders_test
