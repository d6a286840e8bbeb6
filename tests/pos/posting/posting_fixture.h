/*
 * Puts the process in a known state before a posting test and lets the test read back what the
 * posting did. SetUp resets the globals, fixes the clock, installs the scripted database and the
 * headless forms, then sets the till's values and fills the screens. A test changes the grid and
 * the dialog boxes, posts what OnScreens returns, and compares the recorded statements and
 * prompts. Both forms come from forms::Instance and are shared with the posting, so a loop of
 * cases inside one test has to call ResetScreens itself.
 */
#pragma once
// The posting on the scripted database: fresh process-wide values, a fixed
// clock, the headless form runtime answering every OK box, the sale screen's
// grid and labels and the payment dialog's boxes to fill.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/fake.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/sys/clock.h"
#include "platform/vb/error.h"
#include "pos/card/frm_card.h"
#include "pos/foundation/globals.h"
#include "pos/posting/posting.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"

namespace posting_test {

inline const char* const kMain = "Driver={SQL Server};Server=erp;Database=MQ01";

inline Frm_Sale& sale() { return forms::Instance<Frm_Sale>(); }
inline card::Frm_Card& dlg() { return forms::Instance<card::Frm_Card>(); }

// One grid row, in the order the tests brace-initialise it. The state, kind and warehouse codes go
// into cell tags, the rest into cell text; numbers may carry commas, as in "1,500".
struct GridLine {
    std::string state, code, barcode, name, standard, kind, warehouse, qty, price, amount;
};

// Fills the sale screen and the dialog as a fresh sale.
inline void ResetScreens() {
    Frm_Sale& s = sale();
    s.sps.SetMaxRows(0);
    s.LblSlNo.SetCaption("");
    s.LblSlNo.SetTag("");
    s.TxtAmt.SetText("0");
    s.LblOffID.SetCaption("");
    s.LblOffID.SetTag("");
    s.LblOffName.SetCaption("");
    s.LblOffPoint.SetCaption("0");
    s.LblOffUseToday.SetCaption("0");
    s.LblOffPointToday.SetCaption("0");
    s.BtnBoRyu.SetTag("");
    s.LblChangGoMain.SetCaption("본점창고");
    card::Frm_Card& d = dlg();
    d.TxtCashAmt.SetText("0");
    d.TxtCardAmt.SetText("0");
    d.TxtKelJaeAmt.SetText("0");
    d.TxtPointAmt.SetText("0");
    d.TxtPoint_Deposit.SetText("0");
    d.chkVat.SetValue(1);
    d.chkNotCard.SetValue(0);
    d.OptApprovalCancel.SetValue(false);
    d.LblSlNo.SetCaption("");
    d.LblAcno.SetCaption("");
    d.CancelSlNo.clear();
    d.CancelCardCode.clear();
    d.CancelCardName.clear();
    d.CardRecvData = {};
}

// The sale on the screens as the payment dialog's completion hands it over.
inline posting::SaleToPost OnScreens() { return posting::SaleOnScreen(dlg().Result(), dlg().Captions()); }

inline void PutLines(const std::vector<GridLine>& lines) {
    forms::Spread& g = sale().sps;
    g.SetMaxRows(0);
    g.SetMaxRows(static_cast<int>(lines.size()));
    for (int r = 1; r <= static_cast<int>(lines.size()); ++r) {
        const GridLine& l = lines[r - 1];
        g.SetCellTag(0, r, l.state);
        g.SetText(1, r, l.code);
        g.SetText(2, r, l.barcode);
        g.SetText(4, r, l.name);
        g.SetText(5, r, l.standard);
        g.SetCellTag(7, r, l.kind);
        // An empty kind leaves the text empty too, while the warehouse name below is written
        // whatever the code is. The posting's check for a warehouse therefore has to look at the
        // tag.
        g.SetText(7, r, l.kind.empty() ? "" : "매출출고");
        g.SetCellTag(8, r, l.warehouse);
        g.SetText(8, r, "본점창고");
        g.SetText(9, r, l.qty);
        g.SetText(10, r, l.price);
        g.SetText(12, r, l.amount);
    }
}

class PostingTest : public ::testing::Test {
protected:
    // The resets come first, because they would wipe the till's values set further down; the
    // screens come last, once the forms runtime is installed.
    void SetUp() override {
        ResetFoundationGlobals();
        ResetSaleGlobals();
        vb::Err.Clear();
        sys::SetFixedNow(vb::Date{2026, 12, 12, 10, 30, 15});
        fake.Install();
        ui = &forms::headless::Install();
        ui->AutoAnswerOk(true);
        G_ConnMain = kMain;
        G_AdminCode = "MQ01";
        G_UserID = "cashier1";
        G_SalePlaceCode = "001";
        G_PosGereaCheCode = "C0001";
        G_SysSpCode = "9801234";
        ResetScreens();
    }
    void TearDown() override {
        // A test stopped by a failed assertion can leave the connection open, so it is closed here
        // while the fake, a member of the fixture, still exists.
        if (G_AdoMain.IsOpen()) G_AdoMain.Close();
        forms::headless::Install();
        ResetFoundationGlobals();
        ResetSaleGlobals();
        vb::Err.Clear();
        sys::ClearFixedNow();
    }
    // The texts of the statements run, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& e : fake.Statements()) out.push_back(e.sql);
        return out;
    }
    std::vector<std::string> Prompts() const {
        std::vector<std::string> out;
        for (const auto& b : ui->Boxes()) out.push_back(b.prompt);
        return out;
    }

    db::FakeDatabase fake;
    forms::headless::Headless* ui = nullptr;
};

}  // namespace posting_test
