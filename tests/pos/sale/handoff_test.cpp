// The hand-offs of the sale screen's buttons: the request each writes, the
// screen it opens and what it does with the answer.
#include <cstdint>

#include "platform/vb/strings.h"
#include "pos/receipts/frm_commtest.h"
#include "pos/sale/screen_hooks.h"
#include "sale_fixture.h"

namespace sale_test {
namespace {

// Stands for the payment dialog of the card area: a window of its name that
// the test closes with the answer it wants.
class TestCard : public forms::Form {
public:
    TestCard() : Form("Frm_Card", D().Caption("카드결제").Size(9120, 6240)) {}
    // Filled by the hook before the window is shown, so a driver can read it while the dialog is
    // open.
    PaymentRequest request;
    // Starts as false, so a dialog closed without an explicit answer counts as not saved.
    bool saved = false;
};

// A payment request as one line: "CARD;1800", "CANCELCARD;<slip>;<total>".
std::string Text(const PaymentRequest& r) {
    switch (r.kind) {
        case PaymentKind::Card: return "CARD;" + std::to_string(r.amount);
        case PaymentKind::Cash: return "CASH;" + std::to_string(r.amount);
        case PaymentKind::CancelCard: return "CANCELCARD;" + r.slipNo + ";" + std::to_string(r.amount);
    }
    // Reached only for a value outside the three kinds, since each case above returns.
    return "";
}

class SaleHandOff : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        ScriptCompany();
        G_PaymentDialog = [](const PaymentRequest& r) {
            TestCard& d = forms::Instance<TestCard>();
            d.request = r;
            // The dialog is one shared instance, so a true from an earlier payment would still be
            // there and answer for this one.
            d.saved = false;
            d.Show(forms::vbModal);
            return PaymentAnswer{d.saved};
        };
        sale().Show();
        ui->Verify();
    }
    void TearDown() override {
        // The hook is a global that outlives the fixture, so it is taken out before the base class
        // tears down.
        G_PaymentDialog = nullptr;
        SaleTest::TearDown();
    }
    // Keeps the payment dialog's request and answers `saved`.
    void PayDriver(std::string* request, bool saved) {
        // The driver runs later, during the click. It holds a copy of the pointer, so the caller's
        // string has to live until the dialog has closed.
        ui->OnModal<TestCard>("Frm_Card", [=](TestCard& d) {
            *request = Text(d.request);
            d.saved = saved;
            d.Unload();
        });
    }
    Frm_Sale& f = sale();
};

TEST_F(SaleHandOff, CardAndCashHandOverTheAmountDueAndASavedSaleClearsTheScreen) {
    struct Case {
        std::string word;
        forms::CommandButton* button;
    };
    for (const Case& c : {Case{"CARD", &f.BtnCard}, Case{"CASH", &f.BtnCash}}) {
        // 4500 - 2000 + 700 = 3200. The lines are put in again for each button because the saved
        // payment of the round before cleared them.
        PutLines({{"사과", "221", 3, 1500, 1500}, {"반품", "212", 1, 2000, 2000}, {"기타", "225", 1, 700, 700}});
        f.AmtSum();
        std::string request;
        // Closed without saving: the sale stays for another try.
        PayDriver(&request, false);
        forms::user::Click(*c.button);
        EXPECT_EQ(request, c.word + ";3200");  // the total shown: kinds 22.. add
        EXPECT_EQ(f.sps.MaxRows(), 3);
        // Saved.
        PayDriver(&request, true);
        forms::user::Click(*c.button);
        EXPECT_EQ(f.sps.MaxRows(), 0);
        EXPECT_EQ(f.TxtAmt.Text(), "0");
        EXPECT_FALSE(forms::Instance<TestCard>().IsLoaded());
        ui->Verify();
    }
    // A due of 0 or below is handed over as it is.
    PutLines({{"반품", "212", 1, 2000, 2000}});
    std::string request;
    PayDriver(&request, false);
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
    // The dialog is not asked for.
    G_PaymentDialog = [](const PaymentRequest&) {
        // Returning a default answer after the failure lets the click finish, so the remaining
        // checks still run.
        ADD_FAILURE() << "the payment dialog was asked for";
        return PaymentAnswer{};
    };
    forms::user::Click(f.BtnCash);
    ui->Verify();
}

TEST_F(SaleHandOff, TheApprovalCancelHandsOverTheSlipCaptionAndTheTotalBox) {
    PutLines({{"사과", "221", 1, 12500, 12500, "UU"}});
    f.AmtSum();
    f.LblSlNo.SetTag("OT202612120001");
    // Tag and caption differ on purpose: the request must carry the caption with its ending and
    // without the outer blanks, not the bare number in the tag. The amount comes from the total
    // box, where "12,500" is turned back into 12500.
    f.LblSlNo.SetCaption(" OT202612120001(비) ");
    f.BtnCardCancel.SetVisible(true);
    std::string request;
    PayDriver(&request, true);
    forms::user::Click(f.BtnCardCancel);
    EXPECT_EQ(request, "CANCELCARD;OT202612120001(비);12500");
    EXPECT_EQ(f.sps.MaxRows(), 0);
    EXPECT_EQ(f.LblSlNo.Caption(), "");
    // The emptied caption hid the button.
    EXPECT_FALSE(f.BtnCardCancel.Visible());
    ui->Verify();
}

TEST_F(SaleHandOff, TheApprovalCancelWithNothingToCancelOnlyHidesItself) {
    f.BtnCardCancel.SetVisible(true);
    // With no slip caption and no lines the button hides without a box, and no payment driver is
    // set because no dialog should open.
    forms::user::Click(f.BtnCardCancel);
    EXPECT_FALSE(f.BtnCardCancel.Visible());
    EXPECT_TRUE(ui->Boxes().empty());
}

// The balance handed is what may be spent: with the points kept locally, the
// local balance without the online shop's 3,000.
TEST_F(SaleHandOff, TheDiscountGetsThePointBalanceAndTheUsersWarehouse) {
    G_PointLocation = "0";
    f.LblOffID.SetCaption("MQ00000001");
    f.LblOffPoint.SetCaption("3,500");
    f.LblOnPoint.SetCaption("3,000");
    f.LblOffPointSum.SetCaption("6,500");
    ui->OnModal("Frm_DisCount", [&](forms::Form& d) { d.Unload(); });
    forms::user::Click(f.BtnDiscount);
    ASSERT_TRUE(g_fakeRequests.discount);
    EXPECT_EQ(g_fakeRequests.discount->pointBalance, "3500");
    EXPECT_EQ(g_fakeRequests.discount->warehouse, "W02");
    // Emptied so that the check after the refused click cannot be met by the request of the first
    // one.
    g_fakeRequests.discount.reset();
    f.LblSlNo.SetTag("OT202612120001");
    ui->Answer(forms::vbOK, "취소화면에서는 변경이 불가능합니다");
    forms::user::Click(f.BtnDiscount);
    EXPECT_FALSE(g_fakeRequests.discount);
    ui->Verify();
}

TEST_F(SaleHandOff, TheSettingsGetStoreAndUserAndASaveReloads) {
    PosinfoRequest request;
    bool saved = true;
    // The hook refers to the local request and answer, so changing `saved` below changes what it
    // returns. It must be removed before the test ends and those locals are gone.
    G_ShowPosinfo = [&](const PosinfoRequest& r) {
        request = r;
        return saved;
    };
    // The log is cleared right before the click, so a settings query found afterwards comes from
    // this click and not from opening the screen.
    fake.ClearLog();
    forms::user::Click(f.BtnPOSinfo);
    EXPECT_EQ(request.storeCode, "S01");
    EXPECT_EQ(request.storeName, "본점");
    EXPECT_EQ(request.userId, "u01");
    EXPECT_EQ(request.userName, "김철수");
    EXPECT_TRUE(Ran("'설정조회'"));  // reloaded
    // Closed without a save: nothing is reloaded.
    saved = false;
    fake.ClearLog();
    forms::user::Click(f.BtnPOSinfo);
    EXPECT_FALSE(Ran("'설정조회'"));
    G_ShowPosinfo = nullptr;
    ui->Verify();
}

TEST_F(SaleHandOff, TheTillGetsStoreAndUserWithABlankBeforeTheSeparator) {
    struct Case {
        std::string posVer;
        std::string form;
    };
    // G_PosVer chooses the window: "3" opens the current till form and an empty version the old
    // one. Both receive the same request, with the user id as "u01 " including its blank.
    for (const Case& c : {Case{"3", "Frm_SiJea"}, Case{"", "Frm_SiJea_Old"}}) {
        G_PosVer = c.posVer;
        g_fakeRequests.till.reset();
        ui->OnModal(c.form, [&](forms::Form& d) { d.Unload(); });
        forms::user::Click(f.BtnSJea);
        // Ends the test if no request came, because the optional is dereferenced on the next line.
        ASSERT_TRUE(g_fakeRequests.till) << c.form;
        const TillRequest& r = *g_fakeRequests.till;
        EXPECT_EQ(r.storeCode + "|" + r.storeName + "|" + r.userId + "|" + r.userName, "S01|본점|u01 |김철수")
            << c.form;
    }
    ui->Verify();
}

// A store or user name may hold ";": it reaches the settings and till
// screens whole, and no field after it moves.
TEST_F(SaleHandOff, NamesHoldingASemicolonReachTheSettingsAndTillWhole) {
    // Index 0 of both lists is an empty entry, so the store stands at index 1 in names and codes
    // alike. The labels and globals below are given matching values, so the request agrees
    // whichever of them it is built from.
    G_SalePlaceNames = {"", "본점;1층"};
    G_SalePlaceCodes = {"", "S07"};
    f.LblSalePlaceMain.SetCaption("본점;1층");
    f.LblAdminName.SetCaption("김;철수");
    G_SalePlaceCode = "S07";
    G_UserName = "김;철수";
    PosinfoRequest settings;
    G_ShowPosinfo = [&](const PosinfoRequest& r) {
        settings = r;
        // Answers that nothing was saved, which keeps the settings from being reloaded over the
        // names set above.
        return false;
    };
    forms::user::Click(f.BtnPOSinfo);
    G_ShowPosinfo = nullptr;
    EXPECT_EQ(settings.storeCode, "S07");
    EXPECT_EQ(settings.storeName, "본점;1층");
    EXPECT_EQ(settings.userId, "u01");
    EXPECT_EQ(settings.userName, "김;철수");
    G_PosVer = "";
    ui->OnModal("Frm_SiJea_Old", [&](forms::Form& d) { d.Unload(); });
    forms::user::Click(f.BtnSJea);
    ASSERT_TRUE(g_fakeRequests.till);
    EXPECT_EQ(g_fakeRequests.till->storeName, "본점;1층");
    EXPECT_EQ(g_fakeRequests.till->userId, "u01 ");
    EXPECT_EQ(g_fakeRequests.till->userName, "김;철수");
    ui->Verify();
}

// With a screen's area not installed, its button says so and opens nothing.
TEST_F(SaleHandOff, AButtonWhoseScreenIsNotInstalledSaysItIsNotReady) {
    RemoveFakeScreens();
    G_PaymentDialog = nullptr;
    PutLines({{"사과", "221", 1, 100, 100}});
    // These two buttons are made visible first so that the loop can click them like the others.
    f.btnTirlo.SetVisible(true);
    f.Command1.SetVisible(true);
    forms::CommandButton* buttons[] = {&f.BtnCard, &f.BtnCash,   &f.BtnDiscount, &f.BtnPOSinfo, &f.BtnSJea,
                                       &f.BtnDay,  &f.BtnBefore, &f.BtnGoods,    &f.Command1,   &f.btnTirlo};
    for (forms::CommandButton* b : buttons) {
        // One answer is queued and verified per button, so a button that shows no box, or a second
        // one, is found in its own round.
        ui->Answer(forms::vbOK, "이 화면은 아직 준비되지 않았습니다.");
        forms::user::Click(*b);
        ui->Verify();
    }
    // The till button picks between two hooks by G_PosVer, so it is pressed once more with the
    // version set to "3".
    G_PosVer = "3";
    ui->Answer(forms::vbOK, "이 화면은 아직 준비되지 않았습니다.");
    forms::user::Click(f.BtnSJea);
    // The hold button first asks whether to hold the sale. No means list the held ones, and only
    // that path reaches the screen that is not installed, so two answers are needed in this order.
    ui->Answer(forms::vbNo, "보류를 조회하시려면");
    ui->Answer(forms::vbOK, "이 화면은 아직 준비되지 않았습니다.");
    forms::user::Click(f.BtnBoRyu);
    EXPECT_EQ(f.sps.MaxRows(), 1);
    ui->Verify();
}

TEST_F(SaleHandOff, TheReportButtonsOpenTheirScreensWithoutARequest) {
    struct Case {
        forms::CommandButton* button;
        std::string form, caption;
    };
    f.btnTirlo.SetVisible(true);
    f.Command1.SetVisible(true);
    for (const Case& c :
         {Case{&f.BtnDay, "Frm_DayRpt", "일일 매출현황"}, Case{&f.BtnBefore, "Frm_BeforeSale", "이전거래 조회"}}) {
        std::string caption;
        // The caption is copied while the window is open, and the window is closed through its own
        // button, which also runs the fake's click handler.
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
    // Each hook appends its word, so the final string proves both the order and that each button
    // ran its hook exactly once.
    G_ShowJeGoState = [&] { opened += "stock;"; };
    G_ShowBrandSum = [&] { opened += "summary;"; };
    G_ShowTirlo = [&] { opened += "export;"; };
    forms::user::Click(f.BtnGoods);
    forms::user::Click(f.Command1);
    forms::user::Click(f.btnTirlo);
    EXPECT_EQ(opened, "stock;summary;export;");
    // The hooks write to the local string and must go before it does. Their removal also sets up
    // the last check, where the same stock button reports that its screen is not ready.
    G_ShowJeGoState = nullptr;
    G_ShowBrandSum = nullptr;
    G_ShowTirlo = nullptr;
    ui->Answer(forms::vbOK, "이 화면은 아직 준비되지 않았습니다.");
    forms::user::Click(f.BtnGoods);
    ui->Verify();
}

TEST_F(SaleHandOff, TheHoldButtonRefusesAnEmptySaleAndAFinishedSlipAndListsOnNo) {
    // Yes asks for the hold and the second box refuses it, as the grid is empty. The answers are
    // queued in the order the boxes appear.
    ui->Answer(forms::vbYes, "보류로 전환 하시려면");
    ui->Answer(forms::vbOK, "보류로 전환할 자료가 없습니다. 한번더 확인하시고 전환하세요.");
    forms::user::Click(f.BtnBoRyu);
    PutLines({{"사과", "221", 1, 100, 100}});
    // Now there is a line to hold, but the slip number in the tag marks the sale as already saved,
    // so the hold is refused for a different reason.
    f.LblSlNo.SetTag("OT202612120001");
    ui->Answer(forms::vbYes);
    ui->Answer(forms::vbOK, "이미 저장되어 있습니다");
    forms::user::Click(f.BtnBoRyu);
    // No goes to the list even with a saved slip on the screen, and closing the list without a
    // choice leaves the line in the grid.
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
    // The sale screen must really hold the printer port first; otherwise finding it closed later
    // would prove nothing.
    ASSERT_TRUE(f.MSComm2.PortOpen());
    forms::user::Click(f.btnOpenCommTest);
    Frm_commTest& t = forms::Instance<Frm_commTest>();
    // The click has returned and the window is still loaded, so it was opened without waiting,
    // unlike the modal screens above.
    EXPECT_TRUE(t.IsLoaded());
    sys::PlatformConfig config = sys::Config();
    // Points one port entry at the test's own printer line before connecting, so that the
    // connection opens there. The configuration is read, changed and set back as a whole, which
    // keeps its other settings.
    config.comPorts[1] = printerLine.SlavePath();
    sys::SetConfig(config);
    forms::user::Click(t.cmd_conn);
    // Connecting has made the sale screen give up its printer port, so the two windows do not hold
    // the line together.
    EXPECT_FALSE(f.MSComm2.PortOpen());
    EXPECT_EQ(t.txtinfo.Text(), "True");
    // The window is not modal and does not end with the click that opened it, so it is closed here
    // by hand.
    forms::user::Click(t.cmdClose);
}

}  // namespace
}  // namespace sale_test

namespace sale_test {
namespace {

TEST_F(SaleHandOff, ABlankSlipCaptionHidesTheApprovalCancelAndNothingShowsIt) {
    f.LblSlNo.SetCaption("OT202612120001(과)");
    f.BtnCardCancel.SetVisible(true);
    // Changing one slip number for another leaves the button alone; a caption of nothing but
    // blanks hides it.
    f.LblSlNo.SetCaption("OT202612120002(과)");
    EXPECT_TRUE(f.BtnCardCancel.Visible());
    f.LblSlNo.SetCaption("  ");
    EXPECT_FALSE(f.BtnCardCancel.Visible());
    f.LblSlNo.SetCaption("OT202612120003(과)");
    // The link works one way: a new slip number does not bring the button back, so whoever loads a
    // slip has to show it.
    EXPECT_FALSE(f.BtnCardCancel.Visible());
}

}  // namespace
}  // namespace sale_test
