#include "pos/sale/frm_sale.h"

#include <cmath>
#include <exception>

#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/process.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/cash_bank.h"
#include "pos/foundation/cashier_text.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/grid_look.h"
#include "pos/foundation/layout_file.h"
#include "pos/foundation/login.h"
#include "pos/foundation/lookups.h"
#include "pos/receipts/sale_screen_ports.h"
#include "pos/sale/globals.h"
#include "pos/sale/program_end.h"
#include "pos/sale/sale_messages.h"
#include "pos/sale/screen_hooks.h"
#include "pos/slip_values/slip_values.h"

namespace {

const char* const kFormName = "Frm_Sale";
// The customer display's clear command.
const char* const kClearPoleDisplay = "\x1b{2J";

}  // namespace

Frm_Sale::Frm_Sale() : Form(kFormName, D().Caption("Moriq POS").Size(15360, 11520)) {
    SpsSetUp();
    Handle(BtnCancel.Click, &Frm_Sale::BtnCancel_Click);
    Handle(BtnDelete.Click, &Frm_Sale::BtnDelete_Click);
    Handle(BtnPriceChange.Click, &Frm_Sale::BtnPriceChange_Click);
    Handle(BtnQtyChange.Click, &Frm_Sale::BtnQtyChange_Click);
    Handle(btnClose.Click, &Frm_Sale::btnClose_Click);
    Handle(LblSlNo.Change, &Frm_Sale::LblSlNo_Change);
    Handle(TxtBarcode.KeyDown, &Frm_Sale::TxtBarcode_KeyDown);
    Handle(sps.KeyDown, &Frm_Sale::sps_KeyDown);
    Handle(PicTop.KeyDown, &Frm_Sale::PicTop_KeyDown);
    Handle(PicBottom.KeyDown, &Frm_Sale::PicBottom_KeyDown);
    Handle(BtnSuBul.Click, &Frm_Sale::BtnSuBul_Click);
    Handle(BtnChangGo.Click, &Frm_Sale::BtnChangGo_Click);
    Handle(BtnMemberFind.Click, &Frm_Sale::BtnMemberFind_Click);
    Handle(BtnCard.Click, &Frm_Sale::BtnCard_Click);
    Handle(BtnCash.Click, &Frm_Sale::BtnCash_Click);
    Handle(BtnCardCancel.Click, &Frm_Sale::BtnCardCancel_Click);
    Handle(BtnDiscount.Click, &Frm_Sale::BtnDiscount_Click);
    Handle(BtnPOSinfo.Click, &Frm_Sale::BtnPOSinfo_Click);
    Handle(BtnSJea.Click, &Frm_Sale::BtnSJea_Click);
    Handle(BtnDay.Click, &Frm_Sale::BtnDay_Click);
    Handle(BtnGoods.Click, &Frm_Sale::BtnGoods_Click);
    Handle(Command1.Click, &Frm_Sale::Command1_Click);
    Handle(btnTirlo.Click, &Frm_Sale::btnTirlo_Click);
    Handle(btnOpenCommTest.Click, &Frm_Sale::btnOpenCommTest_Click);
    Handle(BtnBoRyu.Click, &Frm_Sale::BtnBoRyu_Click);
    Handle(BtnBefore.Click, &Frm_Sale::BtnBefore_Click);
    // The receipts area's screens reach the two ports through here.
    G_SaleScreenPorts = {&MSComm2, &MSComm1};
    // The slips and receipts print the header, remarks and printer model of
    // the settings in force, whoever loaded them last.
    SetSlipSettingsSource([] {
        return SlipSettings{G_GName, G_Gsano, G_GCeo, G_GAddr, G_GTel, G_Remk1, G_Remk2, G_Remk3, G_Remk4, G_PrinterKind};
    });
}

void Frm_Sale::Form_Load() {
    // A start-up that cannot be completed leaves no half-made till behind:
    // the cashier is told and the program ends with a failure status. The
    // program's end and a test's runtime refusing a box pass on.
    std::string cause;
    // A close confirmed while the start-up runs (a step asks whether to end)
    // is a start-up that stopped, not a normal close.
    struct StartingUp {
        bool& flag;
        explicit StartingUp(bool& f) : flag(f) { flag = true; }
        ~StartingUp() { flag = false; }
        StartingUp(const StartingUp&) = delete;
        StartingUp& operator=(const StartingUp&) = delete;
    } startingUp{startingUp_};
    try {
        if (StartUp()) return;
    } catch (const vb::Error& e) {
        cause = e.description;
    } catch (const std::exception& e) {
        cause = e.what();
    }
    // A connection the failed step had opened does not stay open.
    CloseTillConnections();
    StartUpStopped(cause);
}

void Frm_Sale::StartUpStopped(const std::string& cause) {
    const std::string text = cause.empty() ? sale_text::kStartUpStopped : cause + "\r\n" + sale_text::kStartUpStopped;
    forms::MsgBox(text, forms::vbCritical + forms::vbOKOnly, sale_text::kStartUpStoppedTitle);
    sys::EndProgram(kStartUpFailedExit);
}

bool Frm_Sale::StartUp() {
    keyBuffer_.clear();
    gridCommandKey_ = false;
    Skin_Main.ApplySkin(*this);
    SpreadColorSet(sps);
    ServerInfoLoad();
    LoginInfoLoad();
    if (G_ShowCommTestButton) btnOpenCommTest.SetVisible(true);

    // 1024 x 768 pixels (800 x 600 for one company), centred on the screen.
    const bool small = G_AdminCode == "zuvuzzuvz";
    const double width = (small ? 800 : 1024) * forms::Screen.TwipsPerPixelX();
    const double height = (small ? 600 : 768) * forms::Screen.TwipsPerPixelY();
    Move((forms::Screen.Width() - width) / 2, (forms::Screen.Height() - height) / 2, width, height);

    // Grid set-up: points hidden; after the machine check every cell of the
    // data columns in 11 point bold.
    sps.SetColHidden(Col(SaleCol::Points), true);
    MacAddressCheck();
    sps.SetRow(-1);
    for (int col = 1; col <= kSaleColumns; ++col) {
        sps.SetCol(col);
        sps.SetFontSize(11);
        sps.SetFontBold(true);
    }

    SetKeyPreview(true);
    SaleClear();
    LblAdminCode.SetCaption(G_UserID);
    LblAdminName.SetCaption(G_UserName);

    if (G_PosVer == "3" && !OffLineCardinfoCreate()) return false;
    if (!SystemIDSelect()) return false;
    DataSelectPOSinfo(G_SalePlaceCode);
    if (!SalePlaceSelect()) return false;
    ChangGoSelect();
    PlaceLabelsSet();
    // Without the walk-in customer no sale could be posted: the start-up
    // ends here (the step has told the cashier).
    if (!PosGereaCheSelect() && G_PosGereaCheCode.empty()) return false;
    LblTodaySum.SetCaption("0");
    TodaySumSelect();
    GridColWidthLoad(kFormName, sps);
    BtnCardCancel.SetVisible(false);
    if (G_PosVer == "3") {
        CashBankCheck(G_SalePlaceCode);
        Command1.SetVisible(false);
    }
    if (G_meachulTodayView == "N") {
        lblTodaySum_blank.SetVisible(false);
        LblTodaySum.SetVisible(false);
    }
    if (sys::Command() == kTestModeWord) btnTirlo.SetVisible(true);
    PrinterPortOpen("start");
    if (G_StartUpRecovery) G_StartUpRecovery();
    return true;
}

void Frm_Sale::Form_Activate() {
    try {
        FormResizeLock(*this);
        // Tab and Shift+Tab never reach a button: a scanner that ends its
        // code with Tab, or a Tab pressed by mistake, leaves the next scan's
        // Enter in a text box, not on 보류 or a report's button.
        for (forms::Control* c : Controls())
            if (c->Kind() == forms::ControlKind::PictureBox || c->Kind() == forms::ControlKind::CommandButton)
                c->SetTabStop(false);
        // A reader's Tab ends its code where a scan goes: the barcode box,
        // and the grid that collects a scan's keys for it.
        TxtBarcode.SetTabEndsCode(true);
        sps.SetTabEndsCode(true);
        TxtBarcode.SetFocus();
    } catch (const vb::Error& e) {
        // The screen works without: nothing to tell the cashier.
        sys::DebugOutput("Frm_Sale activate: " + e.description);
    }
}

void Frm_Sale::Form_Unload(int& Cancel) {
    if (forms::MsgBox(sale_text::kCloseAsk, forms::vbYesNo + forms::vbQuestion, sale_text::kCloseTitle) ==
        forms::vbNo) {
        Cancel = 1;
        return;
    }
    // Once the cashier confirmed, the program ends whatever fails on the way;
    // a failure is shown first.
    auto step = [](auto&& run) {
        try {
            run();
        } catch (const std::exception& e) {
            forms::MsgBox(foundation::CashierText(e));
        }
    };
    step([&] {
        if (vb::UCase(G_AdminCode) != "HBXW" && MSComm1.PortOpen()) {
            MSComm1.OutputBytes(kClearPoleDisplay);
            MSComm1.SetPortOpen(false);
        }
    });
    step([&] { FormGridColWidthSave(*this); });
    step([&] { FormSizeSave(kFormName, vb::CLng(Width()), vb::CLng(Height())); });
    step([&] { PrinterPortOpen("End"); });
    sys::EndProgram(startingUp_ ? kStartUpFailedExit : 0);
}

void Frm_Sale::btnClose_Click() { Unload(); }

void Frm_Sale::LblSlNo_Change() {
    // No slip on screen, nothing to cancel.
    if (vb::Trim(LblSlNo.Caption()).empty()) BtnCardCancel.SetVisible(false);
}
