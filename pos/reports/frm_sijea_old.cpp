// The older till float screen (every settings version but "3"): shows the
// store's default float and writes the amount as the day's float row or into
// the store's settings records (see frm_sijea.h).
#include <cctype>

#include "platform/db/sql_text.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/lookups.h"
#include "pos/reports/frm_sijea.h"
#include "pos/reports/frm_sijea_texts.h"
#include "pos/sale/form_opening.h"
#include "pos/sale/screen_hooks.h"
#include "pos/sale/step_errors.h"

namespace reports {

using namespace sale_steps;

// "100,000" gives 100000, while "", "-5" and "1.5" give nothing. The limit of 15 digits keeps the
// value well inside long long, so stoll cannot overflow.
std::optional<long long> TillFloatAmount(const std::string& text) {
    const std::string digits = vb::Trim(vb::Replace(text, ",", ""));
    if (digits.empty() || digits.size() > 15) return std::nullopt;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return std::stoll(digits);
}

Frm_SiJea_Old::Frm_SiJea_Old()
    : Form("Frm_SiJea_Old", D().Caption("시제입금")
                                .Size(4245, 3090)
                                .Border(forms::vbFixedSingle)
                                .NoControlBox()
                                .NoMinButton()
                                .NoMaxButton()) {
    Handle(BtnSave.Click, &Frm_SiJea_Old::BtnSave_Click);
    Handle(BtnClose.Click, &Frm_SiJea_Old::BtnClose_Click);
}

void Frm_SiJea_Old::Form_Load() {
    OpenLikeSaleScreen(*this);
    // Checked before anything is read from the hand-off; the return is needed because Unload does
    // not end this method.
    if (!Request) {
        forms::MsgBox(till::kHandOffMissing, forms::vbInformation, till::kHandOffTitle);
        Unload();
        return;
    }
    LblPosCode.SetTag(Request->storeCode);
    LblPosCode.SetCaption(Request->storeName);
    LblUSerid.SetCaption(Request->userId);
    LblUserName.SetCaption(Request->userName);
    // Emptied once the labels hold the values, so a later load without a new hand-off gets the
    // message above instead of the previous store and user.
    Request.reset();
    SiJeaAmtSelect();
}

bool Frm_SiJea_Old::SiJeaAmtSelect() {
    return WithErrorPath([&] {
        const std::optional<double> found = TillFloatLookup(LblPosCode.Caption(), LblPosCode.Tag());
        // A missing row shows "0", which replaces the "100,000" the box is designed with.
        TxtSamt.SetText(found ? vb::Format(*found, "#,##0") : "0");
        return true;
    });
}

// Store and amount are checked before OpenMain, so a refusal has no connection to close and
// returns false, which leaves the screen open for another try.
bool Frm_SiJea_Old::SiJeaDepositSave() {
    return WithErrorPath([&] {
        if (TxtSamt.Text().empty()) TxtSamt.SetText("0");
        const std::string storeCode = GetSalePlaceCode(LblPosCode.Caption());
        if (storeCode.empty()) {
            forms::MsgBox(till::kNoStore);
            return false;
        }
        // The amount is read back as the till float by both till screens:
        // only a whole number of won, none below zero.
        const std::optional<long long> amount = TillFloatAmount(TxtSamt.Text());
        if (!amount) {
            forms::MsgBox(till::kBadAmount);
            return false;
        }
        // Written back from the parsed number, so the SQL text holds digits only: "007" becomes
        // "7" and "100,000" becomes "100000".
        const std::string amt = std::to_string(*amount);
        const std::string admin = db::SqlText(G_AdminCode);
        const std::string store = db::SqlText(storeCode);
        const std::string date = Today();
        OpenMain();
        // Counts the store's settings records to choose between the two writes below; an empty
        // result is taken as zero.
        Select("Select count(admin_code) From Comm_Pos_Info " + std::string(" Where admin_code='") + admin + "' and " +
               "       salePlaceCode='" + store + "' ");
        const double count = G_AdoRs.Eof() ? 0 : G_AdoRs[0].NumberOrZero();
        // With no settings record, the amount is kept only as a new row for today in
        // COMM_POS_SIJEA.
        if (count == 0) {
            Execute("Insert into COMM_POS_SIJEA(admin_code, Sale_Place_code , in_date, S_Amt , stts) values( " +
                    std::string(" '") + admin + "'," + " '" + store + "' ," + " '" + date + "'," + " '" + amt + "' ," +
                    " '0')");
        } else {
            // Two updates go out in one call: today's float row, then PosSijeaInfo in the settings
            // records. The second is the value TillFloatLookup reads, so it is what both till
            // screens offer next time.
            Execute("Update Comm_Pos_SiJea Set S_Amt = '" + amt + "' " + " Where     ADmin_Code = '" + admin + "' and" +
                    "           Sale_Place_Code = '" + store + "' and " + "           in_date     = '" + date + "'; " +
                    "Update Comm_Pos_Info Set PosSijeaInfo='" + amt + "' " + " Where     admin_code='" + admin +
                    "' and " + "           SalePlaceCode = '" + store + "' ");
        }
        CloseMain();
        return true;
    });
}

void Frm_SiJea_Old::Form_KeyDown(int& KeyCode, int Shift) {
    // Only Alt on its own is handled; other keys pass through unchanged, so typing in the amount
    // box works as usual.
    if (Shift != forms::vbAltMask) return;
    if (KeyCode == forms::vbKeyX) {
        KeyCode = 0;
        BtnClose_Click();
    } else if (KeyCode == forms::vbKeyS) {
        KeyCode = 0;
        BtnSave_Click();
    }
}

}  // namespace reports

namespace {
// Shows a till screen modally for `request`; a request the screen did not
// take is not left for its next opening.
template <class Screen>
void ShowWith(Screen& f, const TillRequest& request) {
    // Must be set before Show, because Form_Load takes the request while the window is loading.
    // Show is modal, so the reset below runs only after the screen has closed.
    f.Request = request;
    f.Show(forms::vbModal);
    f.Request.reset();
}
}  // namespace

// Fills the two hooks the sale screen calls. The form instance is fetched at each call, not here,
// so installing creates no window.
void InstallTillScreens() {
    G_ShowSiJea = [](const TillRequest& request) { ShowWith(forms::Instance<reports::Frm_SiJea>(), request); };
    G_ShowSiJeaOld = [](const TillRequest& request) { ShowWith(forms::Instance<reports::Frm_SiJea_Old>(), request); };
}
