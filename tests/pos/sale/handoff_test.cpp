// The hand-offs of the sale screen's buttons: the request each writes, the
// screen it opens and what it does with the answer.
#include "platform/vb/strings.h"
#include "pos/receipts/frm_commtest.h"
#include "pos/sale/standins.h"
#include "sale_fixture.h"

namespace sale_test {
namespace {

using namespace salegrid;

// Stands for the payment dialog of the card area: keeps its hand-off (reads
// and empties the request, captions by request, answers in G_ReturnValue).
class TestCard : public forms::Form {
public:
    TestCard() : Form("Frm_Card", D().Caption("카드결제").Size(9120, 6240)) {}
    forms::CommandButton BtnOK{this, "BtnOK", {240, 2040, 1215, 495}, D().Caption("승인요청")};
    std::vector<std::string> request;
    void Form_Load() override { BtnOK.SetCaption(vb::Left(G_ParamStr, 6) == "CANCEL" ? "승인취소" : "승인요청"); }
    void Form_Activate() override {
        request = vb::Split(G_ParamStr, ";");
        SetCaption(vb::InStr(G_ParamStr, "CASH") > 0 ? "현금결제" : "카드결제");
        G_ParamStr = "";
    }
};

class SaleHandOff : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        ScriptCompany();
        G_PaymentDialog = []() -> forms::Form& { return forms::Instance<TestCard>(); };
        sale().Show();
        ui->Verify();
    }
    void TearDown() override {
        G_PaymentDialog = nullptr;
        SaleTest::TearDown();
    }
    // Shows the payment dialog's request and answers `answer`.
    void PayDriver(std::string* request, std::string* caption, const std::string& answer) {
        ui->OnModal<TestCard>("Frm_Card", [=](TestCard& d) {
            *request = vb::Join(d.request, ";");
            *caption = d.Caption() + "/" + d.BtnOK.Caption();
            EXPECT_EQ(G_ParamStr, "");
            G_ReturnValue = answer;
            d.Unload();
        });
    }
    Frm_Sale& f = sale();
};

TEST_F(SaleHandOff, CardAndCashHandOverTheAmountDueAndASavedSaleClearsTheScreen) {
    struct Case {
        std::string word;
        forms::CommandButton* button;
        std::string caption;
    };
    for (const Case& c : {Case{"CARD", &f.BtnCard, "카드결제/승인요청"}, Case{"CASH", &f.BtnCash, "현금결제/승인요청"}}) {
        PutLines({{"사과", "221", 3, 1500, 1500}, {"반품", "212", 1, 2000, 2000}, {"기타", "225", 1, 700, 700}});
        f.AmtSum();
        std::string request, caption;
        // Closed without saving: the sale stays for another try.
        PayDriver(&request, &caption, "");
        forms::user::Click(*c.button);
        EXPECT_EQ(request, c.word + ";1800");  // only kind 221 adds
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(f.sps.MaxRows(), 3);
        EXPECT_EQ(G_ReturnValue, "");
        // Saved.
        PayDriver(&request, &caption, "S");
        forms::user::Click(*c.button);
        EXPECT_EQ(f.sps.MaxRows(), 0);
        EXPECT_EQ(G_ReturnValue, "");
        EXPECT_EQ(f.TxtAmt.Text(), "0");
        EXPECT_FALSE(forms::Instance<TestCard>().IsLoaded());
        ui->Verify();
    }
    // A due of 0 or below is handed over as it is.
    PutLines({{"반품", "212", 1, 2000, 2000}});
    std::string request, caption;
    PayDriver(&request, &caption, "");
    forms::user::Click(f.BtnCash);
    EXPECT_EQ(request, "CASH;-2000");
}

TEST_F(SaleHandOff, CardAndCashRefuseAnEmptySaleAndAShownSlip) {
    ui->Answer(forms::vbOK, "처리할 주문건이 존재하지 않습니다.");
    forms::user::Click(f.BtnCard);
    EXPECT_EQ(ui->Boxes().back().title, "카드");
    EXPECT_EQ(ui->Boxes().back().icon, forms::vbInformation);
    PutLines({{"사과", "221", 1, 100, 100}});
    f.LblSlNo.SetCaption("OT202612120001(과)");
    ui->Answer(forms::vbOK, "취소를 하시려면 승인취소 버튼을 눌러주세요");
    forms::user::Click(f.BtnCash);
    EXPECT_EQ(G_ParamStr, "");
    ui->Verify();
}

TEST_F(SaleHandOff, TheApprovalCancelHandsOverTheSlipCaptionAndTheTotalBox) {
    PutLines({{"사과", "221", 1, 12500, 12500, "UU"}});
    f.AmtSum();
    f.LblSlNo.SetTag("OT202612120001");
    f.LblSlNo.SetCaption(" OT202612120001(비) ");
    f.BtnCardCancel.SetVisible(true);
    std::string request, caption;
    PayDriver(&request, &caption, "S");
    forms::user::Click(f.BtnCardCancel);
    EXPECT_EQ(request, "CANCELCARD;OT202612120001(비);12500");
    EXPECT_EQ(caption, "카드결제/승인취소");
    EXPECT_EQ(f.sps.MaxRows(), 0);
    EXPECT_EQ(f.LblSlNo.Caption(), "");
    // The emptied caption hid the button.
    EXPECT_FALSE(f.BtnCardCancel.Visible());
    ui->Verify();
}

TEST_F(SaleHandOff, TheApprovalCancelWithNothingToCancelOnlyHidesItself) {
    f.BtnCardCancel.SetVisible(true);
    forms::user::Click(f.BtnCardCancel);
    EXPECT_FALSE(f.BtnCardCancel.Visible());
    EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(SaleHandOff, TheDiscountGetsThePointBalanceAndTheUsersWarehouse) {
    f.LblOffPointSum.SetCaption("3,500");
    std::string shown, warehouse;
    ui->OnModal<Frm_DisCount>("Frm_DisCount", [&](Frm_DisCount& d) {
        shown = d.LblPoint.Caption();
        warehouse = d.changGoCode;
        EXPECT_EQ(G_ReturnValue, "");
        d.Unload();
    });
    forms::user::Click(f.BtnDiscount);
    EXPECT_EQ(shown, "3,500");
    EXPECT_EQ(warehouse, "W02");
    f.LblSlNo.SetTag("OT202612120001");
    ui->Answer(forms::vbOK, "취소화면에서는 변경이 불가능합니다");
    forms::user::Click(f.BtnDiscount);
    ui->Verify();
}

TEST_F(SaleHandOff, TheSettingsGetStoreAndUserAndASaveReloads) {
    std::string request;
    G_ShowPosinfo = [&] {
        request = G_ParamStr;
        G_ParamStr = "";
        G_PosinfoResult = "S";
    };
    fake.ClearLog();
    forms::user::Click(f.BtnPOSinfo);
    EXPECT_EQ(request, "S01;본점;u01;김철수");
    EXPECT_EQ(G_PosinfoResult, "");
    EXPECT_TRUE(Ran("'설정조회'"));  // reloaded
    G_ShowPosinfo = nullptr;
    ui->Verify();
}

TEST_F(SaleHandOff, TheTillGetsStoreAndUserWithABlankBeforeTheSeparator) {
    struct Case {
        std::string posVer;
        std::string form;
    };
    for (const Case& c : {Case{"3", "Frm_SiJea"}, Case{"", "Frm_SiJea_Old"}}) {
        G_PosVer = c.posVer;
        std::string request;
        ui->OnModal(c.form, [&](forms::Form& d) {
            request = vb::Join(c.form == "Frm_SiJea" ? dynamic_cast<Frm_SiJea&>(d).request
                                                     : dynamic_cast<Frm_SiJea_Old&>(d).request, ";");
            d.Unload();
        });
        forms::user::Click(f.BtnSJea);
        EXPECT_EQ(request, "S01;본점;u01 ;김철수") << c.form;
        EXPECT_EQ(G_ReturnValue, "");
    }
    ui->Verify();
}

TEST_F(SaleHandOff, TheReportButtonsOpenTheirScreensWithoutARequest) {
    struct Case {
        forms::CommandButton* button;
        std::string form, caption;
    };
    f.btnTirlo.SetVisible(true);
    f.Command1.SetVisible(true);
    for (const Case& c : {Case{&f.BtnDay, "Frm_DayRpt", "일일 매출현황"}, Case{&f.BtnBefore, "Frm_BeforeSale", "이전거래 조회"}}) {
        std::string caption;
        ui->OnModal(c.form, [&](forms::Form& d) {
            caption = d.Caption();
            forms::user::Click(*d.FindControl("BtnClose"));
        });
        forms::user::Click(*c.button);
        EXPECT_EQ(caption, c.caption);
    }
    ui->Verify();
}

TEST_F(SaleHandOff, TheStockSummaryAndExportButtonsRunTheReportsHooks) {
    f.btnTirlo.SetVisible(true);
    f.Command1.SetVisible(true);
    std::string opened;
    G_ShowJeGoState = [&] { opened += "stock;"; };
    G_ShowBrandSum = [&] { opened += "summary;"; };
    G_ShowTirlo = [&] { opened += "export;"; };
    forms::user::Click(f.BtnGoods);
    forms::user::Click(f.Command1);
    forms::user::Click(f.btnTirlo);
    EXPECT_EQ(opened, "stock;summary;export;");
    G_ShowJeGoState = nullptr;
    G_ShowBrandSum = nullptr;
    G_ShowTirlo = nullptr;
    ui->Answer(forms::vbOK, "이 화면은 아직 준비되지 않았습니다.");
    forms::user::Click(f.BtnGoods);
    ui->Verify();
}

TEST_F(SaleHandOff, TheHoldButtonRefusesAnEmptySaleAndAFinishedSlipAndListsOnNo) {
    ui->Answer(forms::vbYes, "보류로 전환 하시려면");
    ui->Answer(forms::vbOK, "보류로 전환할 자료가 없습니다. 한번더 확인하시고 전환하세요.");
    forms::user::Click(f.BtnBoRyu);
    PutLines({{"사과", "221", 1, 100, 100}});
    f.LblSlNo.SetTag("OT202612120001");
    ui->Answer(forms::vbYes);
    ui->Answer(forms::vbOK, "이미 저장되어 있습니다");
    forms::user::Click(f.BtnBoRyu);
    ui->Answer(forms::vbNo);
    ui->OnModal("Frm_BoRyu", [](forms::Form& d) { d.Unload(); });
    forms::user::Click(f.BtnBoRyu);
    EXPECT_EQ(f.sps.MaxRows(), 1);
    ui->Verify();
}

TEST_F(SaleHandOff, TheCommunicationTestTakesThePortsOverWithoutWaiting) {
    f.btnOpenCommTest.SetVisible(true);
    G_PrinterKind = "KM-1000";
    G_PortKind = "3";
    f.PrinterPortOpen("start");
    ASSERT_TRUE(f.MSComm2.PortOpen());
    forms::user::Click(f.btnOpenCommTest);
    Frm_commTest& t = forms::Instance<Frm_commTest>();
    EXPECT_TRUE(t.IsLoaded());
    sys::PlatformConfig config = sys::Config();
    config.comPorts[1] = printerLine.SlavePath();
    sys::SetConfig(config);
    forms::user::Click(t.cmd_conn);
    EXPECT_FALSE(f.MSComm2.PortOpen());
    EXPECT_EQ(t.txtinfo.Text(), "True");
    forms::user::Click(t.cmdClose);
}

}  // namespace
}  // namespace sale_test

namespace sale_test {
namespace {

TEST_F(SaleHandOff, ABlankSlipCaptionHidesTheApprovalCancelAndNothingShowsIt) {
    f.LblSlNo.SetCaption("OT202612120001(과)");
    f.BtnCardCancel.SetVisible(true);
    f.LblSlNo.SetCaption("OT202612120002(과)");
    EXPECT_TRUE(f.BtnCardCancel.Visible());
    f.LblSlNo.SetCaption("  ");
    EXPECT_FALSE(f.BtnCardCancel.Visible());
    f.LblSlNo.SetCaption("OT202612120003(과)");
    EXPECT_FALSE(f.BtnCardCancel.Visible());
}

}  // namespace
}  // namespace sale_test
