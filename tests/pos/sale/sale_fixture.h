#pragma once
// Common set-up of the sale screen tests: fresh process-wide values, the
// scripted database, the headless form runtime, a fresh program folder (for
// Grid.ini) and registry, test mode on the command line, a fixed clock, a
// wait clock that runs fast, one network adapter, a program end that throws
// sys::ProgramEnd, and pseudo-terminals as the customer display (COM4) and
// the serial receipt printer (COM3).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/db/fake.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/sys/clock.h"
#include "platform/sys/config.h"
#include "platform/sys/mac_address.h"
#include "platform/sys/process.h"
#include "platform/sys/registry.h"
#include "platform/text/cp949.h"
#include "platform/vb/error.h"
#include "pos/foundation/globals.h"
#include "pos/members/frm_member_find.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/program_end.h"
#include "tests/pos/sale/fake_screens.h"
#include "tests/support/pty_pair.h"
#include "tests/support/temp_dir.h"
#include "tests/support/till_network.h"

namespace sale_test {

// This machine's address as GetMacAddress gives it.
inline const char* const kMachineMac = "00 1A 2B 3C 4D 5E";

// The company database's answers of a till that starts without trouble.
struct Company {
    std::string userLevel = "1";
    std::string posVer;
    std::string salePlace = "S01";
    std::string changGo = "W02";
};

// A settings row (Comm_Pos_info as the settings query answers it); tests
// change single columns.
struct SettingsRow {
    std::vector<std::string> columns = {
        "Goods_DisYul", "Point_Yul", "SpsColGuBun", "GName", "Gsano", "GCeo", "GAddr", "GTel", "Remk1", "Remk2",
        "Remk3", "Remk4", "PointUse", "Member_Find_Len", "PosButtonGubun", "Set_ChangGoCode", "CardUSe_YN",
        "Card_ip", "Card_Port", "Termid", "TermVersion", "Pos_PanDanGu", "PrinterKind", "PortKind", "Point_Gubun",
        "Point_Location", "Point_Search_Url", "Point_Minus_Url", "Point_Update", "meachulTodayView"};
    std::vector<db::Value> values = {
        " 5 ", "1", "1,0,1,1,1,1,0,1,1,1,1,1,0,0", "모리크 상점", "123-45-67890", "홍길동", "서울시 중구", "02-123-4567",
        "감사합니다", "또 오세요", "교환은 7일 이내", "영수증 지참", 1000, 8, "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1", "W02",
        "Y", "127.0.0.1", "9000", "T0001", "V1", "2", "WTP-150", "3", "1", "0", "http://p/", "http://m/", "Y", "Y"};
    SettingsRow& Set(const std::string& column, db::Value v) {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == column) values[i] = std::move(v);
        return *this;
    }
};

class SaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFoundationGlobals();
        ResetSaleGlobals();
        vb::Err.Clear();
        sys::PlatformConfig config;
        config.registryFile = dir.path() / "registry.ini";
        config.sourceFile = dir.path() / "platform.conf";  // Grid.ini beside it
        config.comPorts[kDisplayComPort] = display.SlavePath();
        config.comPorts[kPrinterComPort] = printerLine.SlavePath();
        sys::SetConfig(config);
        sys::SetProgramFolder(dir.path());
        sys::SetCommand("Tovla_Run_Probe");
        sys::SetFixedNow(vb::Date{2026, 12, 12, 10, 30, 0});
        clockNow = 0;
        sys::SetElapsedSecondsSource([this] { return clockNow += 0.25; });
        test_support::UseTheTillsNetworkAdapter();
        previousHook = sys::SetEndProgramHook(sys::ThrowProgramEnd);
        fake.Install();
        ui = &forms::headless::Install();
        InstallMemberFind();
        InstallFakeScreens();
        Frm_Sale& f = sale();
        f.Skin_Main.Forget();
        ClosePorts();
        f.G_ChangGoCode.clear();
    }
    void TearDown() override {
        ClosePorts();
        RemoveFakeScreens();
        forms::headless::Install();
        ResetFoundationGlobals();
        ResetSaleGlobals();
        vb::Err.Clear();
        sys::SetEndProgramHook(previousHook);
        sys::ClearFakeNetworkAdapters();
        sys::SetElapsedSecondsSource(nullptr);
        sys::ClearFixedNow();
        sys::ClearProgramFolder();
        sys::ResetConfig();
        sys::SetCommand("");
    }

    static Frm_Sale& sale() { return forms::Instance<Frm_Sale>(); }

    static void ClosePorts() {
        for (serial::MSComm* p : {&sale().MSComm1, &sale().MSComm2}) {
            try {
                p->SetPortOpen(false);
            } catch (const vb::Error&) {
            }
        }
    }
    // The pole display's text for a total as the display receives it.
    static std::string DisplayBytes(const std::string& total) {
        return "\x1b{2J   " + text::ToCp949("합계금액") + std::string(18 - total.size(), ' ') + total;
    }
    // Reads what the display received since the last read: the expected
    // bytes, waited for; then nothing more may be there.
    ::testing::AssertionResult DisplayGot(const std::string& expected) {
        const std::string got = display.Read(expected.size());
        if (got != expected) return ::testing::AssertionFailure() << "display got [" << got << "]";
        if (display.HasPending()) return ::testing::AssertionFailure() << "display got more than expected";
        return ::testing::AssertionSuccess();
    }

    // Every answer of a start-up without trouble.
    void ScriptCompany(const Company& c = {}, const SettingsRow& settings = {}) {
        fake.On("from  Cominfo_M M").Rows(
            {"MainServer", "MainName", "User_ID", "User_Name", "User_Level", "ChangGo_Code", "Sale_Place_Code",
             "PosVer", "sp_code"},
            {{"10.9.9.9,1533", "COMPANY_DB", "u01", "김철수", c.userLevel, c.changGo, c.salePlace, c.posVer, "SP"}});
        fake.On("Cominfo_T_MacAddress").Rows({"MacAddress"}, {});
        fake.On("'시스템아이디'").Rows({"sp_code"}, {{"88012"}});
        fake.On("'설정조회'").Rows(settings.columns, {settings.values});
        fake.On("'마감시간'").Rows({"close_time"}, {{"22:00"}});
        fake.On("'사용매장'").Rows({"Sale_Place_Code", "Sale_Place_Name"},
                                   {{"S01", "본점"}, {"S02", "강남점"}});
        fake.On("'사용창고'").Rows({"CHANGGO_CODE", "CHANGGO_NAME"}, {{"W01", "매장창고"}, {"W02", "보조창고"}});
        fake.On("'POS용거래처'").Rows({"code"}, {{"C0001"}});
        fake.On("'금일판매금액0시'").Rows({"amount"}, {{1234567.0}});
        fake.On("'금일판매금액-시'").Rows({"amount"}, {{7654321.0}});
        fake.On("sp_POS_CASH_BANK_Check").Rows({"code", "name"}, {{"B01", "현금계정"}});
    }

    // The texts of the company-database statements, in order.
    std::vector<std::string> CompanyStatements() const {
        std::vector<std::string> out;
        for (const db::FakeEvent& e : fake.Statements())
            if (e.connection.find("COMPANY_DB") != std::string::npos) out.push_back(e.sql);
        return out;
    }
    bool Ran(const std::string& fragment) const { return fake.Count(fragment) > 0; }

    // Lines of the sale grid: name, kind code, quantity, price, list price.
    struct Line {
        std::string name;
        std::string kind = "221";
        double qty = 1;
        double price = 0;
        double listPrice = 0;
        std::string state = "I";
    };
    void PutLines(const std::vector<Line>& lines) {
        Frm_Sale& f = sale();
        f.sps.SetMaxRows(static_cast<int>(lines.size()));
        for (int r = 1; r <= static_cast<int>(lines.size()); ++r) {
            const Line& l = lines[r - 1];
            f.sps.SetCellTag(Col(SaleCol::State), r, l.state);
            f.sps.SetText(Col(SaleCol::GoodsCode), r, "G" + std::to_string(r));
            f.sps.SetText(Col(SaleCol::Name), r, l.name);
            f.sps.SetText(Col(SaleCol::Kind), r, l.kind == "221" ? "매출출고" : "기타");
            f.sps.SetCellTag(Col(SaleCol::Kind), r, l.kind);
            f.sps.SetNumber(Col(SaleCol::Qty), r, l.qty);
            f.sps.SetNumber(Col(SaleCol::Price), r, l.price);
            f.sps.SetNumber(Col(SaleCol::ListPrice), r, l.listPrice);
            f.sps.SetNumber(Col(SaleCol::Amount), r, l.price * l.qty);
            f.sps.SetNumber(Col(SaleCol::ListAmount), r, l.listPrice * l.qty);
        }
    }

    static constexpr int kDisplayComPort = 4;
    static constexpr int kPrinterComPort = 3;
    test_support::PtyPair display;
    test_support::PtyPair printerLine;
    test_support::TempDir dir;
    db::FakeDatabase fake;
    forms::headless::Headless* ui = nullptr;
    sys::EndProgramHook previousHook;
    double clockNow = 0;
};

}  // namespace sale_test
