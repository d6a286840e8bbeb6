#pragma once
// Common set-up of the reports tests: fresh process-wide values, the scripted
// database, the headless form runtime, a fixed clock, a company with one
// store and a user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/fake.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/forms/keys.h"
#include "platform/sys/clock.h"
#include "platform/vb/error.h"
#include "pos/foundation/globals.h"
#include "pos/sale/globals.h"

namespace reports_test {

inline const char* const kMain = "DRIVER={SQL Server};SERVER=main;DATABASE=shop;UID=sa;PWD=x;";
inline const char* const kManage = "DRIVER={SQL Server};SERVER=main;DATABASE=ERP_Manage;UID=sa;PWD=x;";

class ReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFoundationGlobals();
        ResetSaleGlobals();
        vb::Err.Clear();
        fake.Install();
        ui = &forms::headless::Install();
        ui->AutoAnswerOk(true);
        sys::SetFixedNow({2026, 12, 12, 9, 30, 0, 0});
        G_ConnMain = kMain;
        G_ConnManage = kManage;
        G_AdminCode = "A1";
        G_UserID = "u1";
        G_LoginID = "kim";
        G_SalePlaceCodes = {"", "S01"};
        G_SalePlaceNames = {"", "본점"};
    }
    void TearDown() override {
        forms::headless::Install();
        sys::ClearFixedNow();
        ResetFoundationGlobals();
        ResetSaleGlobals();
        vb::Err.Clear();
    }
    // The texts of the statements run so far that contain `fragment`.
    std::vector<std::string> Sql(const std::string& fragment) const {
        std::vector<std::string> found;
        for (const db::FakeEvent& e : fake.Statements())
            if (e.sql.find(fragment) != std::string::npos) found.push_back(e.sql);
        return found;
    }
    std::vector<std::string> Prompts() const {
        std::vector<std::string> p;
        for (const auto& b : ui->Boxes()) p.push_back(b.prompt);
        return p;
    }

    db::FakeDatabase fake;
    forms::headless::Headless* ui = nullptr;
};

// One report screen on the scripted company database of the company "MQ",
// with fresh process-wide values, the headless form runtime and the clock at
// 10:30; the screen is unloaded after the test.
template <class Screen>
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFoundationGlobals();
        ResetSaleGlobals();
        vb::Err.Clear();
        sys::SetFixedNow(vb::Date{2026, 12, 12, 10, 30, 0});
        fake.Install();
        ui = &forms::headless::Install();
        G_AdminCode = "MQ";
        G_ConnMain = "DSN=COMPANY";
    }
    void TearDown() override {
        if (f.IsLoaded()) f.Unload();
        forms::headless::Install();
        ResetFoundationGlobals();
        ResetSaleGlobals();
        sys::ClearFixedNow();
    }

    db::FakeDatabase fake;
    forms::headless::Headless* ui = nullptr;
    Screen f;
};

}  // namespace reports_test
