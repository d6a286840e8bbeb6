// The sale screen end to end on the ERP sandbox: the start-up, a scan, a
// goods name through the code finder and a member card, with every statement
// the screen sends run as it is, and none of them failing.
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "tests/erp-sandbox/sale_e2e_fixture.h"
#include "tests/platform/net/loopback_http.h"

namespace sandbox_test {
namespace {

// Drives the sale form as a cashier would: StartSale brings it up, Scan enters goods barcodes,
// goods names, member cards and slip numbers through one input, and the tests read the result from
// captions, grid cells and globals. Database rows and configuration that a test needs are put in
// place before StartSale. Handlers for modal dialogs and answers to message boxes are queued on ui
// before the action that opens them, since that action runs the dialog to its end. Each test also
// compares FailedStatements() with an empty string, so a failed statement that leaves no trace on
// the screen still fails the test.
class SaleOnSandbox : public SaleSandboxTest {};

TEST_F(SaleOnSandbox, TheStartUpReachesTheReadyScreenWithoutAFailedStatement) {
    StartSale();
    Frm_Sale& f = sale();
    EXPECT_TRUE(ui->Boxes().empty());
    EXPECT_EQ(f.LblSalePlaceMain.Caption(), "데모 본점");
    EXPECT_EQ(f.LblChangGoMain.Caption(), "본사창고");
    EXPECT_EQ(f.LblAdminCode.Caption(), "fenwadiro");
    EXPECT_EQ(f.LblAdminName.Caption(), "데모 판매원");
    EXPECT_EQ(f.LblTodaySum.Caption(), "0");
    EXPECT_TRUE(f.LblTodaySum.Visible());
    EXPECT_EQ(f.TxtAmt.Text(), "0");
    EXPECT_EQ(f.sps.MaxRows(), 0);
    EXPECT_TRUE(f.TxtBarcode.HasFocus());
    EXPECT_TRUE(f.btnTirlo.Visible());  // test mode
    // What the start-up took from the demo company.
    EXPECT_EQ(G_SalePlaceCodes, (std::vector<std::string>{"", "001"}));
    // The list opens with a blank entry, so real codes start at index 1; comparing whole vectors
    // fixes the order as well.
    EXPECT_EQ(G_ChangGoCodes, (std::vector<std::string>{"", "101", "102"}));
    EXPECT_EQ(G_PosGereaCheCode, "G0001");
    EXPECT_EQ(G_Member_Find_Len, 10);
    EXPECT_EQ(G_CashBankCode, "1010001");
    // Start-up has to leave both shared connections closed; a path that keeps one open fails here.
    EXPECT_FALSE(G_AdoMain.IsOpen());
    EXPECT_FALSE(G_AdoManage.IsOpen());

    EXPECT_EQ(FailedStatements(), "");
    // Both databases were reached through the server list's connection strings.
    const std::string log = Log();
    EXPECT_NE(log.find("[ERP_Manage]"), std::string::npos) << log;
    EXPECT_NE(log.find("[Moriq_pelmardoxi]"), std::string::npos) << log;
    EXPECT_NE(log.find("금일판매금액0시"), std::string::npos) << log;
}

TEST_F(SaleOnSandbox, TheServerListServedOnLoopbackReachesTheSandbox) {
    net_test::LoopbackHttp web;
    // Fields are separated by ";;", while the comma inside a server entry belongs to the value.
    // The fourth field must reach G_DbPass without the trailing CR LF.
    web.Set("/down/first_prglogin.htm", {200, "127.0.0.1,1533;;127.0.0.1,1533;;sa;;demo\r\n"});
    sys::PlatformConfig config = sys::Config();
    // Cuts the seven characters of the scheme, leaving the bare host that the setting holds.
    config.erpWebHost = web.Url("").substr(std::string("http://").size());
    sys::SetConfig(config);

    StartSale();
    // One start-up fetches the list exactly once.
    EXPECT_EQ(web.Requests(), 1);
    EXPECT_EQ(G_Server1, "127.0.0.1,1533");
    EXPECT_EQ(G_DbPass, "demo");
    EXPECT_EQ(sale().LblSalePlaceMain.Caption(), "데모 본점");
    EXPECT_EQ(sale().LblTodaySum.Caption(), "0");
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(SaleOnSandbox, ADemoBarcodeAddsItsLineAndASecondScanAUnit) {
    StartSale();
    Frm_Sale& f = sale();
    const DemoGoods one{1}, two{2};
    Scan(one.Barcode());
    // An ASSERT, because the checks below read row 1 and mean nothing without it.
    ASSERT_EQ(f.sps.MaxRows(), 1);
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::GoodsCode), 1), "9801234000016");
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Barcode), 1), one.Barcode());
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Name), 1), "생수 1");
    // The cell's tag carries the warehouse code; its text shows the name.
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::Warehouse), 1), "101");
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Price), 1), one.Price());
    EXPECT_EQ(f.TxtAmt.Text(), "4,200");
    EXPECT_EQ(f.TxtBarcode.Text(), "");

    Scan(two.Barcode());
    // Goods 1 comes again after goods 2, so the repeat has to be matched against an earlier line
    // and not just the last one added.
    Scan(one.Barcode());
    ASSERT_EQ(f.sps.MaxRows(), 2);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Qty), 1), 2);
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Name), 2), "라면 2");
    EXPECT_EQ(f.TxtAmt.Text(), vb::Format(2 * one.Price() + two.Price(), "#,##0"));
    EXPECT_TRUE(ui->Boxes().empty());
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(SaleOnSandbox, AGoodsNameTypedIsChosenInTheCodeFinder) {
    StartSale();
    Frm_Sale& f = sale();
    int listed = 0;
    ui->OnModal<Frm_Comm_CodeFind>("Frm_Comm_CodeFind", [&](Frm_Comm_CodeFind& d) {
        listed = d.sps.MaxRows();
        // Rows count from 1. The whole name is compared, so of the many listed names containing
        // the typed word just one is double-clicked.
        for (int row = 1; row <= d.sps.MaxRows(); ++row)
            if (d.sps.GetText(4, row) == "사과 16") forms::user::DblClickCell(d.sps, 1, row);
    });
    Scan("사과");
    // The numbers rise by 20, so (996 - 16) / 20 + 1 = 50 rows.
    EXPECT_EQ(listed, 50);  // goods 16, 36, ... 996
    ASSERT_EQ(f.sps.MaxRows(), 1);
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Name), 1), "사과 16");
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Barcode), 1), DemoGoods{16}.Barcode());
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Price), 1), DemoGoods{16}.Price());
    EXPECT_EQ(f.TxtAmt.Text(), vb::Format(DemoGoods{16}.Price(), "#,##0"));

    // A bracket in the name is matched literally, and finds nothing here.
    ui->OnModal<Frm_Comm_CodeFind>("Frm_Comm_CodeFind", [&](Frm_Comm_CodeFind& d) {
        listed = d.sps.MaxRows();
        forms::user::Press(forms::vbKeyEscape);
    });
    Scan("사과[1");
    // The variable still held 50 from the first search, so 0 also shows that the second handler
    // ran.
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(f.sps.MaxRows(), 1);
    ui->Verify();
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(SaleOnSandbox, AMemberCardLoadsTheMemberWithPoints) {
    StartSale();
    Frm_Sale& f = sale();
    Scan("MQ00000003");
    EXPECT_EQ(f.LblOffName.Caption(), "이철수");
    EXPECT_EQ(f.LblOffID.Caption(), "MQ00000003");
    // The caption shows the card number, the tag keeps the member's own code.
    EXPECT_EQ(f.LblOffID.Tag(), "M000003");
    // Offline points alone: with no online answer there is nothing to add.
    EXPECT_EQ(f.LblOffPointSum.Caption(), "54,300");
    EXPECT_EQ(f.LblOnPoint.Caption(), "");  // nothing answers the demo's point service
    EXPECT_EQ(G_MemberDisPercent, 10);
    EXPECT_EQ(f.TxtBarcode.Text(), "");
    // An unanswered points service must not interrupt the cashier with a message.
    EXPECT_TRUE(ui->Boxes().empty());
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(SaleOnSandbox, AMemberCardWithTheOnlineServiceOnLoopbackAddsItsPoints) {
    net_test::LoopbackHttp points;
    points.Set("/point?user_barcode=MQ00000002", {200, "<?xml version=\"1.0\"?><r><mileage>2,500</mileage></r>"});
    // The stored address stops at "user_barcode=" because the scanned card number is appended to
    // it, which gives the path served above.
    Execute("update Comm_Pos_info set Point_Search_Url = '" + points.Url("/point?user_barcode=") + "'");
    StartSale();
    Frm_Sale& f = sale();
    Scan("MQ00000002");
    EXPECT_EQ(f.LblOffName.Caption(), "김영희");
    EXPECT_EQ(f.LblOnPoint.Caption(), "2,500");
    // The comma in the reply has to be read as digit grouping; stopping at it would add 2 and give
    // 12,002.
    EXPECT_EQ(f.LblOffPointSum.Caption(), "14,500");  // 12,000 offline + 2,500 online
    EXPECT_EQ(points.Requests(), 1);
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(SaleOnSandbox, ADeletedMemberIsNotFound) {
    StartSale();
    // A card that matches no member ends up in the code finder, so the Escape that closes it is
    // queued before the scan.
    ui->OnModal<Frm_Comm_CodeFind>("Frm_Comm_CodeFind",
                                   [](Frm_Comm_CodeFind&) { forms::user::Press(forms::vbKeyEscape); });
    Scan("MQ00000005");
    EXPECT_EQ(sale().LblOffName.Caption(), "");
    ui->Verify();
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(SaleOnSandbox, TheLinePickersAndASlipBarcodeRunOnTheSandbox) {
    StartSale();
    Frm_Sale& f = sale();
    const DemoGoods one{1};
    Scan(one.Barcode());
    ASSERT_EQ(f.sps.MaxRows(), 1);
    // Picks the row whose first cell is `code` in the picker the button opens.
    auto pick = [&](const std::string& code, int* listed) {
        // The code is captured by value because the handler runs after pick has returned, when the
        // temporary string behind the reference is gone. The pointer may be copied, as it points
        // to a local of the test.
        ui->OnModal<Frm_Comm_CodeFind>("Frm_Comm_CodeFind", [code, listed](Frm_Comm_CodeFind& d) {
            *listed = d.sps.MaxRows();
            for (int row = 1; row <= d.sps.MaxRows(); ++row)
                if (d.sps.GetText(1, row) == code) return forms::user::DblClickCell(d.sps, 1, row);
            // Reached when no row has the code: the dialog still closes, and the checks after the
            // click report the mismatch.
            forms::user::Press(forms::vbKeyEscape);
        });
    };
    int kinds = 0, warehouses = 0;
    pick("212", &kinds);  // a return: the line subtracts
    forms::user::Click(f.BtnSuBul);
    EXPECT_EQ(kinds, 2);
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::Kind), 1), "212");
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Kind), 1), "매출반품");
    // One unit at 4,200, counted negative once the line's kind is a return.
    EXPECT_EQ(f.TxtAmt.Text(), "-4,200");
    pick("102", &warehouses);
    forms::user::Click(f.BtnChangGo);
    EXPECT_EQ(warehouses, 2);  // the store's two warehouses
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::Warehouse), 1), "102");
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Warehouse), 1), "매장창고");

    // A slip that is not in the company's sales: told, the open sale stays.
    ui->Answer(forms::vbOK);
    Scan("OT202612120001");
    // Guards the index on the next line.
    ASSERT_EQ(ui->Boxes().size(), 1u);
    EXPECT_EQ(ui->Boxes()[0].prompt, "조회하신 전표가 존재하지 않습니다. 한번 더 확인하세요.");
    EXPECT_EQ(f.sps.MaxRows(), 1);
    ui->Verify();
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(SaleOnSandbox, AFinishedSlipInTheSalesComesBackByItsBarcodeInAnyLetterCase) {
    // A sale as the posting writes it: header (user_id: the member) and lines.
    Execute(
        "insert into Sale_MeaChulM (Admin_Code, Sl_No, MeaChul_date, user_id, MeaChul_Amt, stts, Sale_Place, vatYN, "
        "OffSet_Sl_No) values ('pelmardoxi', 'OT202601150001', '2026-01-15', 'M000001', 17400, '0', '001', 'Y', '')");
    Execute(
        "insert into Sale_MeaChulT (Admin_Code, Sl_No, Seq, ChangGo_Code, subul_kind, G_Code, G_OnCode, G_name, "
        "G_Stand, G_Price, PanMeaDanGa, G_Qty, J_Beasong, stts) values "
        "('pelmardoxi', 'OT202601150001', 1, '101', '221', '9801234000016', 'A00001', '생수 1', '500ml', 4200, 4200, "
        "3, '', '0'), "
        "('pelmardoxi', 'OT202601150001', 2, '102', '221', '9801234000023', 'A00002', '라면 2', '1L', 4800, 5000, 1, "
        "'', '0')");
    StartSale();
    Frm_Sale& f = sale();
    Scan("ot202601150001");
    ASSERT_EQ(f.sps.MaxRows(), 2);
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Name), 1), "생수 1");
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Qty), 1), 3);
    // The inserted line holds just the code 101, so the name has to be looked up on loading.
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Warehouse), 1), "본사창고");
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Name), 2), "라면 2");
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Price), 2), 4800);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::ListPrice), 2), 5000);
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Warehouse), 2), "매장창고");
    EXPECT_EQ(f.TxtAmt.Text(), "17,400");
    // Upper-cased first, so the check holds whether the tag keeps the typed or the stored letter
    // case.
    EXPECT_EQ(vb::UCase(f.LblSlNo.Tag()), "OT202601150001");
    // Found through the header's user_id, as no card was scanned.
    EXPECT_EQ(f.LblOffName.Caption(), "홍길동");
    EXPECT_TRUE(ui->Boxes().empty());
    EXPECT_EQ(FailedStatements(), "");
}

}  // namespace
}  // namespace sandbox_test
