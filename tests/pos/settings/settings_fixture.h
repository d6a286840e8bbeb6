/*
 * Gives the settings screen tests a repeatable world in which the form runs without a real server
 * or a user at the screen. SetUp brings the process-wide state to a known condition, installs the
 * scripted database and the headless runtime, and logs u01 in. A test then scripts the query
 * answers with ScriptCompany, SetRecord or NoRecord, loads the form through Open, and reads the
 * message boxes and SQL back through Prompts, Shown and Statements. Globals, clock and runtime are
 * shared by the whole process, so TearDown puts them back for the next test.
 */
#pragma once
// Common set-up of the settings screen tests: fresh process-wide values, the
// scripted database behind both connections, the headless form runtime (OK
// boxes answered and recorded), a fixed clock; a company "MQ" with the
// logged-in user u01 and a second user u02, two stores, their warehouses and
// a settings record for each user.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/db/fake.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/sys/clock.h"
#include "platform/vb/error.h"
#include "pos/foundation/globals.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/settings/frm_posinfo.h"
#include "pos/settings/settings_globals.h"

namespace settings_test {

// A settings row as the settings query answers it (NULLs already replaced);
// tests change single columns.
struct Row {
    // clang-format off
    std::vector<std::string> columns = {
        "Goods_DisYul", "Point_Yul", "SpsColGuBun", "IMG_UP", "IMG_DOWN", "GNAME", "GSANO", "GCEO", "GADDR",
        "GTEL", "REMK1", "REMK2", "REMK3", "REMK4", "PosSiJeainfo", "PointUse", "Member_Find_Len",
        "PosButtonGuBun", "Set_PlaceCode", "Set_ChangGoCode", "Card_ip", "Card_port", "CardUSe_YN", "Termid",
        "TermVersion", "ServeAmt_YN", "Pos_PanDanGu", "PrinterKind", "PortKind", "Point_Gubun", "Point_Location",
        "Point_Search_Url", "Point_Minus_Url", "Point_Update", "meachulTodayView", "tirloMeachul"};
    // Pairs with columns by position, so both lists must keep the same length and order: the 19th
    // entries give Set_PlaceCode = S01, the 20th Set_ChangGoCode = W02.
    std::vector<db::Value> values = {
        2.5, 1, "1,1,1,1,1,0,0,1,1,1,1,1,1,0", "", "", "모리크 상점", "123-45-67890", "홍길동", "서울시 중구",
        "02-123-4567", "감사합니다", "또 오세요", "교환은 7일 이내", "영수증 지참", 50000, 1000, 8,
        "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0", "S01", "W02", "10.0.0.9", "9000", "Y", "T0001", "V1", "Y", "2",
        "WTP-150", "3", "1", "0", "http://p/", "http://m/", "Y", "Y", "N"};
    // clang-format on
    Row& Set(const std::string& column, db::Value v) {
        // The name must match exactly, case included; a name that is not in columns leaves the row
        // as it was. Each column is listed once, so v is moved from at most once.
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == column) values[i] = std::move(v);
        return *this;
    }
};

class SettingsTest : public ::testing::Test {
protected:
    // The resets come first because the assignments below would otherwise be wiped by them.
    void SetUp() override {
        ResetFoundationGlobals();
        ResetSaleGlobals();
        ResetSettingsGlobals();
        vb::Err.Clear();
        sys::SetFixedNow(vb::Date{2026, 12, 12, 10, 30, 0});
        fake.Install();
        ui = &forms::headless::Install();
        ui->AutoAnswerOk(true);
        G_AdminCode = "MQ";
        G_UserID = "u01";
        G_UserName = "김철수";
        G_UserLevel = "1";
        G_SalePlaceCode = "S01";
        G_ConnMain = "DRIVER={SQL Server};SERVER=db;DATABASE=COMPANY_DB;";
        G_ConnManage = "DRIVER={SQL Server};SERVER=db;DATABASE=ERP_Manage;";
        // Slot 0 is an empty filler in both lists, so the stores count from 1 and a code shares
        // its index with its name.
        G_SalePlaceCodes = {"", "S01", "S02"};
        G_SalePlaceNames = {"", "본점", "강남점"};
        // The form instance is shared, so a request or Saved flag left by an earlier test is
        // overwritten here.
        forms::Instance<Frm_Posinfo>().Request = PosinfoRequest{"S01", "본점", "u01", "김철수"};
        forms::Instance<Frm_Posinfo>().Saved = false;
        forms::Instance<Frm_Sale>().LblChangGoMain.SetCaption("보조창고");
    }
    void TearDown() override {
        forms::headless::Install();
        ResetFoundationGlobals();
        ResetSaleGlobals();
        ResetSettingsGlobals();
        vb::Err.Clear();
        sys::ClearFixedNow();
    }

    static Frm_Posinfo& screen() { return forms::Instance<Frm_Posinfo>(); }

    // The company as the screen's queries find it.
    void ScriptCompany(const Row& u01 = {}, const Row& u02 = OtherUser()) {
        fake.On("From Cominfo_T Where com_code=")
            .Rows({"User_ID", "User_Name", "ChangGo_Code", "Sale_Place_Code"},
                  {{"u01", "김철수", "W02", "S01"}, {"u02", "이영희", "W11", "S02"}});
        // The quoted user ID in the second fragment tells the two users' lookups apart.
        fake.OnAll({"From Cominfo_T Where Com_Code=", "User_ID='u01'"})
            .Rows({"sale_place_code", "ChangGo_Code"}, {{"S01", "W02"}});
        fake.OnAll({"From Cominfo_T Where Com_Code=", "User_ID='u02'"})
            .Rows({"sale_place_code", "ChangGo_Code"}, {{"S02", "W11"}});
        fake.On("FROM    Comm_Sale_Place_M")
            .Rows({"SALE_PLACE_CODE", "SALE_PLACE_NAME"}, {{"S01", "본점"}, {"S02", "강남점"}});
        // Store and warehouse codes must agree across the scripted tables and the settings rows:
        // u02 has S02 and W11 in Cominfo_T, in this list and in OtherUser.
        fake.OnAll({"Comm_Sale_Place_ChangGo", "C.SALE_PLACE_CODE  = 'S01'"})
            .Rows({"CHANGGO_CODE", "CHANGGO_NAME"}, {{"W01", "매장창고"}, {"W02", "보조창고"}});
        fake.OnAll({"Comm_Sale_Place_ChangGo", "C.SALE_PLACE_CODE  = 'S02'"})
            .Rows({"CHANGGO_CODE", "CHANGGO_NAME"}, {{"W11", "강남창고"}});
        SetRecord("u01", u01);
        SetRecord("u02", u02);
        fake.On("From Comm_Cominfo")
            .Rows({"GName", "GCeo", "GSano", "Gaddr", "Gtel"},
                  {{"본사", "대표", "999-99-99999", "본사주소", "02-999-9999"}});
        fake.On("isnull(close_time").Rows({"close_time"}, {{"23:30"}});
        // The fragment names no table, so it stands for count queries in general.
        fake.On("Count(*)").Rows({"n"}, {{1}});
        fake.On("sp_POS_CASH_BANK_Check").Rows({"code", "name"}, {{"B01", "현금계정"}});
    }
    void SetRecord(const std::string& user, const Row& r) {
        // The closing quote is part of the fragment, so 'u01' cannot match a longer ID such as
        // 'u011'.
        fake.OnAll({"from Comm_Pos_info", "user_id = '" + user + "'"}).Rows(r.columns, {r.values});
    }
    void NoRecord(const std::string& user) {
        // Answers with the column names but no rows, which is how a user without a settings record
        // looks.
        fake.OnAll({"from Comm_Pos_info", "user_id = '" + user + "'"}).Rows(Row().columns, {});
    }
    // Each value set here differs from Row's default, so a test can see whose settings were used.
    // It is static because ScriptCompany calls it in a default argument, where no object is
    // available.
    static Row OtherUser() {
        return Row()
            .Set("Set_PlaceCode", "S02")
            .Set("Set_ChangGoCode", "W11")
            .Set("Card_ip", "10.0.0.77")
            .Set("Card_port", "7777")
            .Set("Termid", "T0002")
            .Set("Pos_PanDanGu", "5")
            .Set("Point_Gubun", "0")
            .Set("Point_Location", "1")
            .Set("Point_Search_Url", "http://other-p/")
            .Set("Point_Minus_Url", "http://other-m/");
    }

    // Loads the screen (as the sale screen's Show does) without a modal loop.
    Frm_Posinfo& Open() {
        Frm_Posinfo& f = screen();
        f.Load();
        return f;
    }
    std::vector<std::string> Prompts() const {
        std::vector<std::string> out;
        for (const auto& b : ui->Boxes()) out.push_back(b.prompt);
        return out;
    }
    bool Shown(const std::string& text) const {
        for (const auto& b : ui->Boxes())
            if (b.prompt == text) return true;
        return false;
    }
    // An empty fragment is found at position 0 of any text, so the default returns the whole list
    // in order.
    std::vector<std::string> Statements(const std::string& fragment = "") const {
        std::vector<std::string> out;
        for (const db::FakeEvent& e : fake.Statements())
            if (e.sql.find(fragment) != std::string::npos) out.push_back(e.sql);
        return out;
    }

    db::FakeDatabase fake;
    // Null until SetUp runs; the fixture only borrows the runtime and does not delete it.
    forms::headless::Headless* ui = nullptr;
};

}  // namespace settings_test
