// The sale screen's start-up steps: server list, machine address, offline
// card information, system id, stores, warehouses, walk-in customer, today's
// sales, and the reload after the settings screen saved.
#include <algorithm>

#include <exception>

#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/net/http.h"
#include "platform/sys/clock.h"
#include "platform/sys/config.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/process.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "pos/foundation/database.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/layout_file.h"
#include "pos/foundation/login.h"
#include "pos/foundation/lookups.h"
#include "pos/foundation/mac_address.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/sale_messages.h"
#include "pos/sale/step_errors.h"

using namespace sale_steps;

namespace {

const char* const kServerListPage = "/down/first_prglogin.htm";
constexpr int kServerListTimeLimit = 10;  // seconds for the whole download
// The list taken when the page cannot be had: the two database endpoints,
// the login and its password.
const char* const kBuiltInServerList = "db1.moriq-erp.co.kr,1533;;db2.moriq-erp.co.kr,1533;;sa;;plumtree284";

const char* const kWalkInName = "POS 일반소비자";

// The page's text, "" when it cannot be had (no web host, a transfer error,
// a status that is not success).
std::string DownloadServerList() {
    const std::string host = sys::ErpWebHost();
    if (host.empty()) return "";
    try {
        return net::OpenURL("http://" + host + kServerListPage, kServerListTimeLimit);
    } catch (const vb::Error& e) {
        sys::DebugOutput("server list not read from " + host + ": " + e.description);
        return "";
    }
}

}  // namespace

void Frm_Sale::ServerInfoLoad() {
    std::string text = DownloadServerList();
    text = vb::Trim(vb::Replace(vb::Replace(text, "\r", ""), "\n", ""));
    WaitSec(2);
    // A page that is not a list of four fields (no ";;", or fewer fields)
    // would leave the login without a server: the built-in list stands in.
    std::vector<std::string> fields = vb::Split(text, ";;");
    if (fields.size() < 4) {
        WaitSec(1);
        fields = vb::Split(kBuiltInServerList, ";;");
    }
    G_Server1 = fields[0];
    G_Server2 = fields[1];
    G_DbUser = fields[2];
    G_DbPass = fields[3];
}

void Frm_Sale::WaitSec(std::int16_t Seconds) {
    // A steady clock: the wait ends after its length also across midnight.
    // The window keeps painting: the wait sleeps in the event loop, a short
    // slice at a time, instead of spinning a processor core.
    constexpr double kSlice = 0.05;
    const double end = sys::ElapsedSeconds() + Seconds;
    for (double now = sys::ElapsedSeconds(); now < end; now = sys::ElapsedSeconds())
        forms::WaitEvents(std::min(kSlice, end - now));
}

void Frm_Sale::MacAddressCheck() {
    G_AdoManage.Open(G_ConnManage);
    G_AdoCmd.ActiveConnection = &G_AdoManage;

    std::string sql = std::string("set nocount on ") + " declare @Com_Code varchar(20), @user_id varchar(20) " +
                      " set @Com_Code='" + db::SqlText(G_AdminCode) + "' " + " set @user_id='" +
                      db::SqlText(G_LoginID) + "' " + "\r\n";
    for (int n = 1; n <= 5; ++n) {
        const std::string column = "MacAddress" + std::to_string(n);
        sql += " select " + column + (n == 1 ? " as MacAddress" : "") + " from Cominfo_T_MacAddress " +
               " Where " + " Com_Code=@Com_Code and " + " user_id=@user_id and " +
               " (Lock_Kind='M' or Lock_Kind='2') and " + " len(rtrim(" + column + "))=17 " + "     Union All " +
               "\r\n";
    }
    sql += std::string(" select MacAddress from Cominfo_M_MacAddress ") + " Where " + " Com_Code=@Com_Code and " +
           " exists(select * from Cominfo_T_MacAddress where Com_Code=@Com_Code and user_id=@user_id and "
           "(Lock_Kind='C' or Lock_Kind='2') " +
           " ) ";
    G_Sql = sql;
    ManageDbSelect(G_Sql, 100);

    if (!G_AdoRs.Eof()) {
        const std::string address = GetMacAddress();
        if (!address.empty()) {
            bool matched = false;
            for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext())
                if (vb::UCase(G_AdoRs["MacAddress"].TextOrEmpty()) == vb::UCase(address)) matched = true;
            if (!matched) {
                forms::Clipboard.Clear();
                forms::Clipboard.SetText(address);
                G_AdoManage.Close();
                forms::MsgBox(sale_text::MacRefused(address), forms::vbCritical + forms::vbOKOnly,
                              sale_text::kMacRefusedTitle);
                sys::EndProgram(kStartUpFailedExit);
            }
        }
    }
    G_AdoManage.Close();
}

bool Frm_Sale::OffLineCardinfoCreate() {
    // The first statement on the company database: a database that cannot be
    // read shows here, so its error is told like every other step's.
    return WithErrorPath([&] {
        OpenMain();
        Execute("Exec Moriq_sp_POS_OffLine_Cardinfo_Cretate '" + db::SqlText(G_AdminCode) + "' ");
        CloseMain();
        return true;
    });
}

bool Frm_Sale::SystemIDSelect() {
    return WithErrorPath([&] {
        OpenMain();
        Select(PosSelect("시스템아이디") + AdminArg());
        if (!G_AdoRs.Eof()) G_SysSpCode = G_AdoRs["sp_code"].TextOrEmpty();
        CloseMain();
        return true;
    });
}

bool Frm_Sale::SalePlaceSelect() {
    return WithErrorPath([&] {
        OpenMain();
        Select(PosSelect("사용매장") + AdminArg());
        // Element 0 is empty; codes and names stay pairs whatever they hold.
        std::vector<std::string> codes{""}, names{""};
        for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext()) {
            codes.push_back(G_AdoRs["Sale_Place_Code"].TextOrEmpty());
            names.push_back(G_AdoRs["Sale_Place_Name"].TextOrEmpty());
        }
        if (codes.size() == 1) {
            forms::MsgBox(sale_text::kNoStore);
            CloseMain();
            return false;
        }
        G_SalePlaceCodes = std::move(codes);
        G_SalePlaceNames = std::move(names);
        CloseMain();
        return true;
    });
}

bool Frm_Sale::ChangGoSelect() {
    return WithErrorPath([&] {
        OpenMain();
        Select(PosSelect("사용창고") + AdminArg() + SalePlaceArg(vb::Trim(G_SalePlaceCode)));
        std::vector<std::string> codes{""}, names{""};
        for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext()) {
            codes.push_back(G_AdoRs["CHANGGO_CODE"].TextOrEmpty());
            names.push_back(G_AdoRs["CHANGGO_NAME"].TextOrEmpty());
        }
        if (codes.size() == 1) {
            forms::MsgBox(sale_text::kNoWarehouse);
            codes.push_back("101");
            names.push_back("본사창고");
        }
        G_ChangGoCodes = std::move(codes);
        G_ChangGoNames = std::move(names);
        CloseMain();
        return true;
    });
}

void Frm_Sale::PlaceLabelsSet() {
    LblSalePlaceMain.SetCaption(GetSalePlaceName(G_SalePlaceCode));
    if (G_SalePlaceCode != "ALL" && !G_SalePlaceCode.empty() && !G_UserChangGoCode.empty())
        LblChangGoMain.SetCaption(GetChangGoName(G_UserChangGoCode));
    else
        LblChangGoMain.SetCaption(GetChangGoName("101"));
    if (LblSalePlaceMain.Caption() == "No_Place") {
        forms::MsgBox(sale_text::kNoPlace);
        Unload();  // asks; Yes ends the program, No keeps the screen
    }
}

bool Frm_Sale::PosGereaCheSelect() {
    return WithErrorPath([&] {
        OpenMain();
        Select(PosSelect("POS용거래처") + AdminArg());
        if (!G_AdoRs.Eof()) {
            G_PosGereaCheCode = G_AdoRs[0].TextOrEmpty();
            CloseMain();
            return true;
        }
        // Not there yet: the walk-in customer is created.
        std::string sql = "exec Moriq_Sp_Comm_GereaChei_B2B_Insert";
        sql += " '" + db::SqlText(G_AdminCode) + "' ,";
        sql += std::string(" '") + kWalkInName + "',";
        for (int i = 0; i < 5; ++i) sql += " '',";
        sql += " '0',";
        for (int i = 0; i < 2; ++i) sql += " '',";
        sql += " '" + db::SqlText(Today()) + "' ,";
        sql += "''";
        Select(sql);
        const std::string code = G_AdoRs.Eof() ? "" : vb::Trim(G_AdoRs[0].TextOrEmpty());
        if (code.empty()) {
            // Sales need their customer: the cashier is told, the step fails.
            CloseMain();
            forms::MsgBox(sale_text::kWalkInFailed);
            return false;
        }
        G_PosGereaCheCode = code;
        CloseMain();
        return true;
    });
}

bool Frm_Sale::TodaySumSelect() {
    return WithErrorPath([&] {
        const std::string mode = G_CloseTime < 0 ? "금일판매금액-시" : "금일판매금액0시";
        OpenMain();
        Select(PosSelect(mode) + AdminArg() + SalePlaceArg(G_SalePlaceCode) + UserArg() + StartDateArg(Today()));
        if (G_AdoRs.Eof())
            LblTodaySum.SetCaption("0");
        else
            LblTodaySum.SetCaption(vb::Format(G_AdoRs[0].NumberOrZero(), "#,##0"));
        CloseMain();
        return true;
    });
}

void Frm_Sale::PosinfoReload() {
    SalePlaceSelect();
    ChangGoSelect();
    PlaceLabelsSet();
    DataSelectPOSinfo(G_SalePlaceCode);
    PosGereaCheSelect();
    LblTodaySum.SetCaption("0");
    TodaySumSelect();
    GridColWidthLoad("Frm_Sale", sps);
    BtnCardCancel.SetVisible(false);
    PrinterPortOpen("start");
}
