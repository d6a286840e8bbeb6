#include "pos/foundation/login.h"

#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/sys/process.h"
#include "platform/sys/registry.h"
#include "platform/text/cp949.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "pos/foundation/cashier_text.h"
#include "pos/foundation/database.h"
#include "pos/foundation/foundation_messages.h"
#include "pos/foundation/globals.h"

namespace {

constexpr int kTimeout = 100;
constexpr size_t kRegBufferBytes = 1024;

// Password of the company database's login "sa".
const char* const kMainDbPassword = "plumtree284";

void CloseManage() {
    if (G_AdoManage.IsOpen()) G_AdoManage.Close();
}

// The token is single-use: both hand-over values are overwritten with one
// blank, whether the token was found or not.
void SpendToken() {
    RegWrite(HKEY_CURRENT_USER, kLoginRegKey, "Num", "");
    RegWrite(HKEY_CURRENT_USER, kLoginRegKey, "SUCCESS", "");
}

std::string SessionQuery() {
    // clang-format off
    return std::string("select isnull(M.OnlineServer, '') as OnlineServer ,") +
           " isnull(M.ImgServer,'') as ImgServer ," +
           " isnull(M.OnlineName,'') as OnlineName ," +
           " isnull(M.MainServer,'') as MainServer ," +
           " isnull(M.MainName , '') as MainName ," +
           " isnull(M.LocalServer, '') as LocalServer ," +
           " isnull(M.LocalName, '') as LocalName ," +
           " isnull(M.SmsServer,'') as SmsServer ," +
           " isnull(M.SmsName,'') as SmsName ," +
           " isnull(M.MySqlServer,'') as MySqlServer ," +
           " isnull(M.MySqlName,'') as MySqlName ," +
           " isnull(M.MySqlUSer,'') as MySqlUSer, " +
           " isnull(M.MySqlPass,'') as MySqlPass ," +
           " isnull(M.Com_Name,'') as Com_Name ," +
           " isnull(T.User_ID,'') as User_ID ," +
           " isnull(T.User_Name,'') as User_Name ," +
           " isnull(T.User_Level,'2') as User_Level ," +
           " isnull(T.ChangGo_Code, '') as ChangGo_Code ," +
           " isnull(T.Sale_Place_Code, '') as Sale_Place_Code  ," +
           " isnull(M.JBeaSong_Balju_Use_GonGeupGa, 'N') as JBeaSong_Balju_Use_GonGeupGa ," +
           " isnull(M.B2Bvat, 'N') as B2BVat, " +
           " isnull(M.sp_code, '') as sp_code, " +
           " isnull(T.PosVer, '') as PosVer " +
           " from  Cominfo_M M , Cominfo_T T  where M.com_code = '" + db::SqlText(vb::Trim(G_AdminCode)) +
           "' and " + " M.stts = '0' and T.user_id = '" + db::SqlText(vb::Trim(G_LoginID)) +
           "'  and T.stts = '0' and " + " M.com_Code = T.Com_Code ";
    // clang-format on
}

// Takes the launcher's login over: token from the registry, looked up in
// log_History. Ends the program when there is no token or no login row.
void TakeOverLauncherLogin() {
    const std::string token = RegRead(HKEY_CURRENT_USER, kLoginRegKey, "Num");
    if (vb::Trim(token).empty()) sys::EndProgram(kStartUpFailedExit);

    // The token has at least four fields; a shorter one is a subscript error
    // (the registry is then left as it is). The fields are not used further.
    vb::Item(vb::Split(token, ":"), 3);

    G_AdoManage.Open(G_ConnManage);
    ManageDbSelect("select * from log_History where LogNum = '" + db::SqlText(token) + "' ", kTimeout);
    if (G_AdoRs.Eof()) {
        SpendToken();
        CloseManage();
        forms::MsgBox(foundation_text::kLoginFailed, forms::vbCritical + forms::vbOKOnly, foundation_text::kErrorTitle);
        sys::EndProgram(kStartUpFailedExit);
    }
    G_AdminCode = G_AdoRs["admin_code"].TextOrEmpty();
    G_LoginID = G_AdoRs["login_id"].TextOrEmpty();
    SpendToken();
    CloseManage();
}

void LoadSession() {
    G_ConnManage = "DRIVER={SQL Server};SERVER=" + G_Server1 + ";Network Address=" + G_Server2 +
                   ";DATABASE=ERP_Manage;UID=" + G_DbUser + ";PWD=" + G_DbPass + ";";

    const std::string command = sys::Command();
    if (command.empty()) {
        TakeOverLauncherLogin();
    } else if (command == kTestModeWord) {
        G_AdminCode = "pelmardoxi";
        G_LoginID = "fenwadiro";
        G_ShowCommTestButton = true;
        if (G_ShowCommTestButtonHook) G_ShowCommTestButtonHook();
    }
    // Any other command line leaves company and login empty; the session
    // query then finds no row.

    G_AdoManage.Open(G_ConnManage);
    G_Sql = SessionQuery();
    G_AdoCmd.ActiveConnection = &G_AdoManage;
    G_AdoCmd.CommandText = G_Sql;
    G_AdoCmd.CommandTimeout = kTimeout;
    G_AdoCmd.CommandType = db::adCmdText;
    G_AdoRs = G_AdoCmd.Execute();
    if (G_AdoRs.Eof()) {
        CloseManage();
        sys::EndProgram(kStartUpFailedExit);
    }

    // The query turns NULLs into its defaults; a driver that still hands a
    // NULL over gets the same defaults here.
    G_UserID = G_AdoRs["User_ID"].TextOrEmpty();
    G_UserName = G_AdoRs["User_Name"].TextOrEmpty();
    const db::Field level = G_AdoRs["User_Level"];
    G_UserLevel = level.IsNull() ? "2" : level.Text();
    G_UserChangGoCode = G_AdoRs["ChangGo_Code"].TextOrEmpty();
    G_SalePlaceCode = G_AdoRs["Sale_Place_Code"].TextOrEmpty();
    if (vb::Trim(G_SalePlaceCode).empty()) G_SalePlaceCode = "ALL";
    G_PosVer = vb::Trim(G_AdoRs["PosVer"].TextOrEmpty());
    G_LoginSpCode = vb::Trim(G_AdoRs["sp_code"].TextOrEmpty());

    G_ConnMain = "DRIVER={SQL Server};SERVER=" + G_AdoRs["MainServer"].TextOrEmpty() +
                 ";DATABASE=" + G_AdoRs["MainName"].TextOrEmpty() + ";UID=sa;PWD=" + kMainDbPassword +
                 ";Network Library=DBMSSOCN;";
    CloseManage();
}

}  // namespace

namespace {

// Every run-time error of the login takes one path: its description in a
// box, then the end of the program.
[[noreturn]] void LoginError(const std::string& description) {
    try {
        CloseManage();
    } catch (const vb::Error&) {
    }
    forms::MsgBox(description, forms::vbCritical + forms::vbOKOnly, foundation_text::kErrorTitle);
    sys::EndProgram(kStartUpFailedExit);
}

}  // namespace

void LoginInfoLoad() {
    try {
        LoadSession();
    } catch (const vb::Error& e) {
        LoginError(foundation::CashierText(e));
    } catch (const std::exception& e) {
        LoginError(e.what());  // e.g. an unusable platform configuration file
    }
}

std::string RegRead(long hKey, const std::string& SubKey, const std::string& ValueName) {
    if (hKey != HKEY_CURRENT_USER) return "";
    const auto value = sys::Registry::CurrentUser().Read(SubKey, ValueName);
    if (!value) return "";
    switch (value->type) {
        case sys::RegType::String: {
            std::string text = value->text.substr(0, value->text.find('\0'));
            // The value is read into a buffer of 1024 code-page bytes with its NUL;
            // a longer value does not fit and reads as nothing.
            if (text::Cp949Length(value->text) + 1 > kRegBufferBytes) return "";
            return text;
        }
        case sys::RegType::Dword: return std::to_string(value->dword);
        default: return "";
    }
}

bool RegWrite(long hKey, const std::string& SubKey, const std::string& ValueName, const std::string& Data) {
    if (hKey != HKEY_CURRENT_USER) return false;
    return sys::Registry::CurrentUser().WriteString(SubKey, ValueName, Data.empty() ? " " : Data);
}
