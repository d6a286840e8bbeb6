#pragma once
// Common set-up of the payment dialog tests: fresh process-wide values, the
// scripted company database, the headless form runtime, a fixed clock, a
// program folder of its own (where the payment library is put when a test
// needs it) and the sale screen's grid and member labels to fill.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/fake.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/sys/clock.h"
#include "platform/sys/config.h"
#include "platform/sys/process.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/frm_card.h"
#include "pos/card/grant_journal.h"
#include "pos/card/ztbdll_binding.h"
#include "pos/foundation/globals.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "tests/support/temp_dir.h"

namespace card_test {

inline const char* const kMain = "Driver={SQL Server};Server=erp;Database=MQ01";
// The tests' card as its reader gives it (track 2).
inline const char* const kTrack = ";9410123412341234=25121010000000000000?";

class CardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFoundationGlobals();
        ResetSaleGlobals();
        vb::Err.Clear();
        sys::SetProgramFolder(dir.path());
        card::Journal().SetFile(dir.path() / "card_grants.journal");
        {
            // The layout file Grid.ini lands in the configuration's folder.
            sys::PlatformConfig config = sys::Config();
            config.sourceFile = dir.path() / "platform.conf";
            sys::SetConfig(config);
        }
        sys::SetFixedNow(vb::Date{2026, 12, 12, 10, 30, 0});
        fake.Install();
        ui = &forms::headless::Install();
        G_ConnMain = kMain;
        G_AdminCode = "MQ01";
        G_CardUseYN = "Y";
        G_TermID = "T0001";
        G_TermVersion = "V1";
        sale().Skin_Main.Forget();
        sale().sps.SetMaxRows(0);
        MemberOff();
        sale().LblSlNo.SetCaption("");
        sale().LblSlNo.SetTag("");
        sale().TxtAmt.SetText("0");
        ForgetEarlierSales();
        ztb::ResetBindings();
    }
    void TearDown() override {
        if (dlg().IsLoaded()) dlg().Unload();
        forms::headless::Install();
        ResetFoundationGlobals();
        ResetSaleGlobals();
        vb::Err.Clear();
        sys::ClearFixedNow();
        sys::ClearProgramFolder();
        ztb::ResetBindings();
    }

    // The dialog exists once, as in the program, and unloading it keeps what
    // it knows of the sale on screen (requests whose outcome stayed unknown,
    // the replies of cancels not yet posted). Each test starts a new sale.
    static void ForgetEarlierSales() {
        Frm_Card& d = dlg();
        d.UnknownInSale.clear();
        d.Replies.clear();
        d.Held.clear();
        d.Released.clear();
        d.LastGrant = 0;
        d.JournalSlip.clear();
    }

    static Frm_Sale& sale() { return forms::Instance<Frm_Sale>(); }
    static Frm_Card& dlg() { return forms::Instance<Frm_Card>(); }

    // The requests the sale screen hands the dialog.
    static PaymentRequest CardRequest(double amount) { return {PaymentKind::Card, Whole(amount), ""}; }
    static PaymentRequest CashRequest(double amount) { return {PaymentKind::Cash, Whole(amount), ""}; }
    static PaymentRequest CancelRequest(std::string slip, double total) {
        return {PaymentKind::CancelCard, Whole(total), std::move(slip)};
    }
    static std::int64_t Whole(double amount) { return static_cast<std::int64_t>(amount); }

    // Opens the dialog (without waiting for it, so the test can look at it
    // and act in it) for `request` (none: no request at all).
    Frm_Card& Open(std::optional<PaymentRequest> request) {
        dlg().Request = std::move(request);
        dlg().Saved = false;
        dlg().Show();
        return dlg();
    }

    // The payment library beside the program.
    void PutLibraryBeside() {
        std::filesystem::create_symlink(ZTBDLL_PATH, dir.path() / ztb::kLibraryFile);
    }

    // A card text as the payment library scrambles it into a request's card
    // field (what a card host keeps of an approval).
    static std::string Scrambled(const std::string& cardText) {
        std::string field = cardText;
        field.resize(40, ' ');
        char out[40] = {};
        EXPECT_EQ(ztb::cryptCard(1, field.data(), out), 0);
        return vb::Trim(std::string(out, 40));
    }

    struct Line {
        Line(std::string n, double q, double price, std::string m = "", double p = 0, double amount = 0)
            : name(std::move(n)), qty(q), listPrice(price), mark(std::move(m)), points(p), listAmount(amount) {}
        std::string name;
        double qty;
        double listPrice;
        std::string mark;   // "*" excludes the line from discounts
        double points;      // column 14
        double listAmount;  // column 13; qty * list price when 0
    };
    void PutLines(const std::vector<Line>& lines) {
        forms::Spread& s = sale().sps;
        s.SetMaxRows(0);
        s.SetMaxRows(static_cast<int>(lines.size()));
        for (int r = 1; r <= static_cast<int>(lines.size()); ++r) {
            const Line& l = lines[r - 1];
            s.SetCellTag(Col(SaleCol::State), r, "I");
            if (!l.mark.empty()) s.SetText(Col(SaleCol::State), r, l.mark);
            s.SetText(Col(SaleCol::GoodsCode), r, "G" + std::to_string(r));
            s.SetText(Col(SaleCol::Name), r, l.name);
            s.SetNumber(Col(SaleCol::Qty), r, l.qty);
            s.SetNumber(Col(SaleCol::ListPrice), r, l.listPrice);
            s.SetNumber(Col(SaleCol::ListAmount), r, l.listAmount != 0 ? l.listAmount : l.qty * l.listPrice);
            s.SetNumber(Col(SaleCol::Points), r, l.points);
        }
    }
    void MemberOn(const std::string& code = "M001", const std::string& balance = "5,000") {
        sale().LblOffID.SetCaption("1234567890");
        sale().LblOffID.SetTag(code);
        sale().LblOffName.SetCaption("김회원");
        sale().LblOffPoint.SetCaption(balance);  // no online points: the two balances agree
        sale().LblOffPointSum.SetCaption(balance);
    }
    void MemberOff() {
        sale().LblOffID.SetCaption("");
        sale().LblOffID.SetTag("");
        sale().LblOffName.SetCaption("");
        sale().LblOffPoint.SetCaption("0");
        sale().LblOffPointSum.SetCaption("0");
        sale().LblOnPoint.SetCaption("0");
    }

    test_support::TempDir dir;
    db::FakeDatabase fake;
    forms::headless::Headless* ui = nullptr;
};

}  // namespace card_test
