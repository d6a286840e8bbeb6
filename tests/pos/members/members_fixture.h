#pragma once
// Common set-up of the members tests: fresh process-wide values, the
// scripted database, the headless form runtime, a company and a user, and a
// driver that works the member search dialog while it is shown modally.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/db/fake.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/forms/keys.h"
#include "platform/vb/error.h"
#include "pos/foundation/globals.h"
#include "pos/members/frm_member_find.h"
#include "pos/sale/globals.h"

namespace members_test {

inline const char* const kMain = "DRIVER={SQL Server};SERVER=main;DATABASE=shop;UID=sa;PWD=x;";
// The member query's own table, in every lookup of the dialog.
inline const char* const kLookup = "comm_sale_place_m S";

class MembersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFoundationGlobals();
        ResetSaleGlobals();
        vb::Err.Clear();
        fake.Install();
        ui = &forms::headless::Install();
        G_ConnMain = kMain;
        G_AdminCode = "A1";
        G_UserID = "u1";
    }
    void TearDown() override {
        forms::headless::Install();
        ResetFoundationGlobals();
        ResetSaleGlobals();
        vb::Err.Clear();
    }

    // The lookup finds exactly one member, so the code finder answers at once.
    void OneMember() {
        fake.On(kLookup).Rows({"MID", "MNAMe", "MTel", "Mhp", "Off_ID", "Sale_Place_Name", "in_date"},
                              {{"M001", "김영희", "02-1", "010-1", "WW123", "본점", "2026-01-01"}});
    }
    // Shows the dialog modally; `work` acts in it and may leave it open (it
    // is closed with its close button then). Answers whether `work` left it
    // open.
    bool Run(const std::function<void(Frm_MemberFind&)>& work) {
        bool open = false;
        ui->OnModal<Frm_MemberFind>("Frm_MemberFind", [&](Frm_MemberFind& d) {
            work(d);
            open = d.IsLoaded();
            if (open) forms::user::Click(d.BtnClose);
        });
        dlg.Show(forms::vbModal);
        EXPECT_FALSE(dlg.IsLoaded());
        return open;
    }
    // Statements of the lookup.
    std::vector<std::string> Lookups() const {
        std::vector<std::string> found;
        for (const db::FakeEvent& e : fake.Statements())
            if (e.sql.find(kLookup) != std::string::npos) found.push_back(e.sql);
        return found;
    }

    db::FakeDatabase fake;
    forms::headless::Headless* ui = nullptr;
    Frm_MemberFind& dlg = forms::Instance<Frm_MemberFind>();
};

}  // namespace members_test
