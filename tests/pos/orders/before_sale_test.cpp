// The earlier-sales list: its search, the load of a sale and the reprint routing.
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/text/cp949.h"
#include "pos/foundation/foundation_messages.h"
#include "pos/orders/frm_before_sale.h"
#include "pos/orders/reprint.h"
#include "tests/pos/orders/orders_fixture.h"
#include "tests/pos/receipts/reprint_fixture.h"
#include "tests/support/debug_log.h"

namespace orders_test {
namespace {

using orders::ReprintCall;
using orders::ReprintKind;
using R = orders::ReprintRoutine;

// ReprintPlan only lists the routines to call, in order, so the whole routing is checked without a
// printer.
TEST(ReprintRouting, PrinterKindCardUseCopyAndPaymentKinds) {
    const std::vector<ReprintCall> cardAll = {
        {R::ReceptPrintCom, "ReCard"}, {R::ReceptPrintCom, "ReCard_Pan"}, {R::ReceptPrintCom, "ReCard_Recover"}};
    const std::vector<ReprintCall> cashAll = {{R::ReceptPrintCom, "ReCash"}, {R::ReceptPrintCom, "ReCash_Pan"}};
    const std::vector<ReprintCall> wtpCardAll = {
        {R::ReceptPrint, "ReCard"}, {R::CardReceptPrint_Pan, "ReCard"}, {R::CardReceptPrint_Recover, "ReCard"}};
    const std::vector<ReprintCall> wtpCashAll = {{R::CashReceptPrint, "ReCash"}, {R::CashReceptPrint_Pan, "ReCash"}};
    // Takes the first list by value, so the shared lists stay as they are for the other rows.
    auto join = [](std::vector<ReprintCall> a, const std::vector<ReprintCall>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* printer;
        const char* cardUse;
        const char* copy;
        const char* payments;
        std::vector<ReprintCall> calls;
    };
    const std::vector<ReprintCall> none;
    const std::vector<ReprintCall> saleRecept = {{R::SaleReceptPrint, ""}};
    // `payments` is a run of three-digit kinds. 723 leads to the card routines, 721 and 722 to the
    // cash ones; with both, card comes before cash even for "721723". 701, 703, the empty text and
    // the incomplete "72" lead to no call. Copy "C" gives the first routine of a kind, "A" its
    // full set.
    const Case cases[] = {
        // Windows slip printer without card terminal: the plain receipt, whatever the rest.
        {"WTP-150", "N", "C", "723", saleRecept},
        {"WTP-150", "N", "A", "721", saleRecept},
        {" WTP-150 ", "N", "A", "723721", saleRecept},
        {"WTP-150", "N", "A", "703", none},
        // Windows slip printer with card terminal.
        {"WTP-150", "Y", "C", "723", {{R::ReceptPrint, "ReCard"}}},
        {"WTP-150", "Y", "C", "722", {{R::CashReceptPrint, "ReCash"}}},
        {"WTP-150", "Y", "A", "723", wtpCardAll},
        {"WTP-150", "Y", "A", "721", wtpCashAll},
        {"WTP-150", "Y", "C", "723721", {{R::ReceptPrint, "ReCard"}, {R::CashReceptPrint, "ReCash"}}},
        {"WTP-150", "Y", "A", "723721", join(wtpCardAll, wtpCashAll)},
        // Serial printers: card use does not matter.
        {"KM-1000", "N", "C", "723", {{R::ReceptPrintCom, "ReCard"}}},
        {"KM-1000", "Y", "C", "721", {{R::ReceptPrintCom, "ReCash"}}},
        {"TM-T88Ⅲ", "Y", "A", "723", cardAll},
        {"TM-T88Ⅲ", "N", "A", "722", cashAll},
        {"KM-1000", "Y", "C", "723721", {{R::ReceptPrintCom, "ReCard"}, {R::ReceptPrintCom, "ReCash"}}},
        {"KM-1000", "Y", "A", "721723", join(cardAll, cashAll)},
        {"KM-1000", "Y", "A", "701", none},
        {"KM-1000", "Y", "A", "", none},
        {"KM-1000", "Y", "A", "72", none},
        // Any other printer prints nothing.
        {"OTHER", "N", "A", "723", none},
        {"", "Y", "C", "723721", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.printer) + " " + c.cardUse + " " + c.copy + " " + c.payments);
        EXPECT_EQ(orders::ReprintPlan(c.printer, c.cardUse, c.copy, orders::KindOfPayments(c.payments)), c.calls);
    }
}

// The scripted row is matched to these names by position, so a column added here needs a value at
// the same place in the row.
const std::vector<std::string> kListColumns = {
    "Sl_No",           "User_Name",  "USer_ID", "MeaChul_Date", "Jumun_time", "S_name",    "MeaChul_Amt",
    "Subul_Kind_Name", "Subul_Kind", "AC_No",   "Card_Cnt",     "Cash_Cnt",   "Point_Cnt", "i_cancel"};
const char* const kSlip = "OT202612120001";

// Each test scripts what happens inside the modal list first and then clicks BtnBefore, which
// returns once the list is unloaded. The checks after the click see what the list left on the sale
// screen.
class BeforeSale : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        // One sale with awkward values: a null S_name, an AC_No with blanks around it, one card
        // and one cash payment, and "C" in i_cancel, which the list shows as 취소.
        fake.On("EXEC Sp_POS_Select      @mode = '매출조회'")
            .Rows(kListColumns, {{kSlip, "김", "M001", "2026-12-12", "10:00", db::Null, 15000.0, "매출", "221", " AC1 ",
                                  1.0, 1.0, 0.0, "C"}});
        fake.ClearLog();
    }
    // Everything one serial copy wrote, up to the ESC @ that ends it.
    std::string Copy() {
        const std::string end = "\r\n\x1bi\x1b@";
        std::string got;
        // Reads byte by byte and stops right at the end mark, so the next copy remains in the line
        // for the next call.
        while (!got.ends_with(end)) {
            std::string more = printerLine.Read(1);
            // Nothing more to read: the text so far is returned, so a copy without its end mark
            // fails the caller's check instead of looping forever.
            if (more.empty()) break;
            got += more;
        }
        // The printer gets CP949 bytes, while the expected footers are UTF-8 literals.
        return text::FromCp949Lossy(got);
    }
    // The same instance the sale screen opens, so the tests can work its controls directly.
    orders::Frm_BeforeSale& list = forms::Instance<orders::Frm_BeforeSale>();
};

TEST_F(BeforeSale, TheListOpensWithTodaysSalesAndASlipTypedInHangulIsSearchedOnce) {
    ui->OnModal("Frm_BeforeSale", [&](forms::Form&) {
        EXPECT_TRUE(list.ListLoaded);
        ASSERT_EQ(list.Sps.MaxRows(), 1);
        EXPECT_EQ(list.Sps.GetText(1, 1), kSlip);
        EXPECT_EQ(list.Sps.GetCellTag(2, 1), "M001");
        EXPECT_EQ(list.Sps.GetText(3, 1), "2026-12-12 10:00");
        EXPECT_EQ(list.Sps.GetText(7, 1), "AC1");
        EXPECT_EQ(list.Sps.GetText(8, 1), "1");
        EXPECT_EQ(list.Sps.GetText(10, 1), "0");
        EXPECT_EQ(list.Sps.GetText(11, 1), "취소");
        // ㅒㅆ is what the keys for OT give in Hangul mode. The search uses OT202612120001, the
        // first 14 characters; the trailing 99 is dropped.
        forms::user::SetText(list.TxtSlno, "ㅒㅆ20261212000199");
        forms::user::Press(list.TxtSlno, forms::vbKeyReturn);
        EXPECT_EQ(list.TxtSlno.Text(), "");
        list.Unload();
    });
    forms::user::Click(f.BtnBefore);
    ui->Verify();
    // The first statement is the search made on opening, for one day and with no slip number; the
    // second comes from the Return key.
    const auto st = fake.Statements();
    ASSERT_GE(st.size(), 2u);
    EXPECT_NE(st[0].sql.find("@startDate = '2026-12-12'   , @endDate = '2026-12-12'   , @Sl_No = ''"),
              std::string::npos)
        << st[0].sql;
    EXPECT_NE(st[1].sql.find("@Sl_No = 'OT202612120001'"), std::string::npos) << st[1].sql;
}

TEST_F(BeforeSale, ADoubleClickLoadsTheSaleAndClosesTheList) {
    fake.On("from Sale_MeaChulM M inner join")
        .Rows({"Sl_no", "USer_ID", "Offset_Sl_No", "vatYN", "Seq", "ChangGo_Code", "ChangGo_Name", "Subul_Kind",
               "subulKind_Name", "Scode", "SOncode", "styleNo", "Sname", "G_Stand", "G_JeaJoChe", "G_Qty", "G_Price",
               "PanMeaDanGa"},
              {{kSlip, "", "", "Y", "1", "W01", "매장창고", "221", "매출출고", "G1", "88", "", "배", "", "", 1.0,
                15000.0, 15000.0}});
    // Noted inside the script, right after the double click, since after BtnBefore returns the
    // list is closed in any case.
    bool closed = false;
    ui->OnModal("Frm_BeforeSale", [&](forms::Form&) {
        forms::user::DblClickCell(list.Sps, 1, 0);  // the header: nothing
        EXPECT_TRUE(list.IsLoaded());
        forms::user::DblClickCell(list.Sps, 3, 1);
        closed = !list.IsLoaded();
    });
    forms::user::Click(f.BtnBefore);
    ui->Verify();
    EXPECT_TRUE(closed);
    EXPECT_EQ(f.LblSlNo.Tag(), kSlip);
    EXPECT_TRUE(f.BtnCardCancel.Visible());
}

// One click in column 12 reprints both payments of the sale over the serial line: the drawer
// command first, then the card copies, then the cash copies.
TEST_F(BeforeSale, ASerialReprintOfACardAndCashSaleOpensTheDrawerAndPrintsTheChosenCopies) {
    G_PrinterKind = "KM-1000";
    G_PortKind = "3";
    // Two payment rows make it a card and cash sale; the blanks around 721 must not keep it from
    // counting as cash.
    fake.On("Acct_ipji_info").Rows({"Subul_Kind"}, {{"723"}, {" 721 "}});
    fake.On("left(M.Auth_Gibun, 1) = '1'")
        .Rows(reprint_test::kApprovalColumns, {reprint_test::CardRow("A0001", "1100", 15000, 1364)});
    fake.On("left(M.Auth_Gibun, 1) = '7'")
        .Rows(reprint_test::kApprovalColumns, {reprint_test::CashRow("C0001", "7100", 15000, 1364)});
    fake.On("from sale_meachulM").Rows(reprint_test::kLineColumns, {reprint_test::LineRow("사과", 15000, 1, false)});
    // Yes prints the customer's copy for card and for cash, two in all. No prints three card
    // copies and two cash copies, the same five that the routing table gives for copy "A".
    struct Case {
        int answer;
        std::vector<std::string> footers;
    };
    for (const Case& c :
         {Case{forms::vbYes, {"고객용(재발행)", "고객용(재발행)"}},
          Case{forms::vbNo,
               {"고객용(재발행)", "판매자용(재발행)", "(재발행)", "고객용(재발행)", "판매자용(재발행)"}}}) {
        ui->OnModal("Frm_BeforeSale", [&](forms::Form&) {
            ui->Answer(c.answer, "고객용 영수증만 출력을 원하시면 예를 클릭하세요.");
            forms::user::ClickCell(list.Sps, 12, 1);
            // The length is given because the command holds a zero byte, at which a plain literal
            // would end.
            EXPECT_EQ(printerLine.Read(5), std::string("\x1bp\x00\x01\x01", 5));  // the drawer
            // Each Copy() takes one copy off the line, so the footers are checked in print order.
            // "(재발행)" is also part of the other footers, so for the third copy it shows only the
            // reissue mark.
            for (const std::string& footer : c.footers) EXPECT_NE(Copy().find(footer), std::string::npos) << footer;
            // Nothing may be left after the last expected copy; a surplus copy would show up here.
            EXPECT_FALSE(printerLine.HasPending());
            list.Unload();
        });
        forms::user::Click(f.BtnBefore);
        ui->Verify();
        EXPECT_FALSE(f.MSComm2.PortOpen());  // closed again with the list
    }
}

// The question about copies comes before the payments are read, so the failure is told only after
// it is answered. The user sees the general database message, while "link lost" goes to the debug
// log.
TEST_F(BeforeSale, AReprintThatCannotReadThePaymentsIsToldAndAListThatFailedReprintsNothing) {
    test_support::DebugLog log;
    G_PrinterKind = "WTP-150";
    fake.On("Acct_ipji_info").Fail(db::kErrGeneralFailure, "link lost");
    ui->OnModal("Frm_BeforeSale", [&](forms::Form&) {
        ui->Answer(forms::vbYes, "고객용 영수증만");
        ui->Answer(forms::vbOK, foundation_text::kDatabaseUnavailable);
        forms::user::ClickCell(list.Sps, 12, 1);
        // Stands for a list whose search failed: with ListLoaded false the same click must end
        // before the question, for which no further answer is scripted.
        list.ListLoaded = false;
        forms::user::ClickCell(list.Sps, 12, 1);  // no question
        list.Unload();
    });
    forms::user::Click(f.BtnBefore);
    ui->Verify();
    EXPECT_TRUE(log.Holds("link lost")) << log.Text();
}

// Settings that choose no printer kind print nothing: every reprint asked for
// is told so, without the question about copies and without reading the sale.
TEST_F(BeforeSale, AReprintWithoutAPrinterIsToldEveryTime) {
    // No kind at all, only blanks, and a name the routing does not know must all end in the same
    // message.
    for (const char* kind : {"", "  ", "SRP-350"}) {
        SCOPED_TRACE(std::string("[") + kind + "]");
        G_PrinterKind = kind;
        ui->OnModal("Frm_BeforeSale", [&](forms::Form&) {
            // Clicked twice, because the message must come for each request and not just for the
            // first.
            for (int time = 0; time < 2; ++time) {
                ui->Answer(forms::vbOK, "환경설정에 프린터 종류가 선택되어 있지 않아 영수증과 전표를 재발행할 수 없습니다.");
                forms::user::ClickCell(list.Sps, 12, 1);
            }
            list.Unload();
        });
        forms::user::Click(f.BtnBefore);
        ui->Verify();
        EXPECT_EQ(fake.Count("Acct_ipji_info"), 0);
    }
}

TEST_F(BeforeSale, TheWindowsSlipPrinterReprintsTheDriverSlipsOrThePlainReceipt) {
    // The test keeps its own pointers to both recorders, so it can count the documents each
    // printer received.
    auto slip = std::make_shared<printer::RecordingBackend>();
    auto receipt = std::make_shared<printer::RecordingBackend>();
    printer::InstallPrinters({{"SAMSUNG STP-131", receipt}, {"SEWOO WTP-150", slip}});
    G_PrinterKind = "WTP-150";
    fake.On("Acct_ipji_info").Rows({"Subul_Kind"}, {{"723"}});
    fake.On("left(M.Auth_Gibun, 1) = '1'")
        .Rows(reprint_test::kApprovalColumns, {reprint_test::CardRow("A0001", "1100", 15000, 1364)});
    fake.On("from sale_meachulM").Rows(reprint_test::kLineColumns, {reprint_test::LineRow("사과", 15000, 1, false)});
    fake.On("from Acct_IpJi_Info").Rows({"Subul_Kind"}, {{"723"}});
    struct Case {
        const char* cardUse;
        int answer;
        size_t slips, receipts;
    };
    // With card use "Y", no gives the three card slips and yes only the customer's. With "N" the
    // sale goes to the other printer as one plain receipt, although all copies were asked for.
    for (const Case& c : {Case{"Y", forms::vbNo, 3, 0}, Case{"Y", forms::vbYes, 1, 0}, Case{"N", forms::vbNo, 0, 1}}) {
        SCOPED_TRACE(std::string(c.cardUse) + std::to_string(c.answer));
        // The recorders live through all rounds, so they are emptied for the counts to cover one
        // round.
        slip->Clear();
        receipt->Clear();
        G_CardUseYN = c.cardUse;
        ui->OnModal("Frm_BeforeSale", [&](forms::Form&) {
            ui->Answer(c.answer, "고객용 영수증만 출력을 원하시면 예를 클릭하세요.");
            forms::user::ClickCell(list.Sps, 12, 1);
            list.Unload();
        });
        forms::user::Click(f.BtnBefore);
        ui->Verify();
        EXPECT_EQ(slip->Documents().size(), c.slips);
        EXPECT_EQ(receipt->Documents().size(), c.receipts);
    }
    // The printers are installed outside the fixture, so they are taken out here before another
    // test prints.
    printer::ResetPrinters();
}

// The finder's answer fills three places: the card number as the text of TxtId, the member's MID
// as its Tag, and the name. The search goes by the Tag. The apostrophe in the name must come
// through unchanged.
TEST_F(BeforeSale, AMemberChosenInTheFinderNarrowsTheSearchUntilTheNameIsBlank) {
    // One member found: the finder answers at once.
    fake.On("from Comm_Member M left outer join comm_sale_place_m S")
        .Rows({"MID", "MNAMe", "MTel", "Mhp", "Off_ID", "Sale_Place_Name", "in_date"},
              {{"M0007", "김'회원", "02", "010", "CARD7", "강남점", "2026-01-01"}});
    ui->OnModal("Frm_BeforeSale", [&](forms::Form&) {
        forms::user::SetText(list.TxtName, "김");
        forms::user::Press(list.TxtName, forms::vbKeyReturn);
        EXPECT_EQ(list.TxtId.Text(), "CARD7");
        EXPECT_EQ(list.TxtId.Tag(), "M0007");
        EXPECT_EQ(list.TxtName.Text(), "김'회원");
        forms::user::Click(list.BtnSearch);
        // Blanking the name has to drop the Tag too, or later searches would still be narrowed to
        // a member no longer shown.
        forms::user::SetText(list.TxtName, " ");
        EXPECT_EQ(list.TxtId.Tag(), "");
        list.Unload();
    });
    forms::user::Click(f.BtnBefore);
    ui->Verify();
    int narrowed = 0;
    // Adds 1 for each statement that holds the member's MID; the search made on opening has none
    // and is not counted.
    for (const db::FakeEvent& e : fake.Statements()) narrowed += e.sql.find("@user = 'M0007'") != std::string::npos;
    EXPECT_EQ(narrowed, 2);  // the finder's answer and the search button
    EXPECT_EQ(fake.Count("M.Admin_Code='"), 1);
}

// With a line already on the sale, the double click asks first; after no the list stays open and
// the sale is untouched.
TEST_F(BeforeSale, ADoubleClickAsksBeforeReplacingAnOpenSale) {
    PutLines({{"열린 주문", "221", 1, 100, 100}});
    // The load is scripted although it must not happen: if it did, the line would become 배 and the
    // check of the name below would fail.
    fake.On("from Sale_MeaChulM M inner join")
        .Rows({"Sl_no", "USer_ID", "Offset_Sl_No", "vatYN", "Seq", "ChangGo_Code", "ChangGo_Name", "Subul_Kind",
               "subulKind_Name", "Scode", "SOncode", "styleNo", "Sname", "G_Stand", "G_JeaJoChe", "G_Qty", "G_Price",
               "PanMeaDanGa"},
              {{kSlip, "", "", "Y", "1", "W01", "매장창고", "221", "매출출고", "G1", "88", "", "배", "", "", 1.0,
                15000.0, 15000.0}});
    ui->OnModal("Frm_BeforeSale", [&](forms::Form&) {
        ui->Answer(forms::vbNo, "저장되지 않은 주문정보");
        forms::user::DblClickCell(list.Sps, 1, 1);
        EXPECT_TRUE(list.IsLoaded());
        list.Unload();
    });
    forms::user::Click(f.BtnBefore);
    ui->Verify();
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Name), 1), "열린 주문");
    EXPECT_EQ(f.LblSlNo.Tag(), "");
}

}  // namespace
}  // namespace orders_test
