// The till's procedures: the accounting entry the till cash screen books
// (Moriq_Sp_Acct_Account_Insert, answers KL_No) and the two daily report
// procedures (procedures_day_report.cpp) that read those entries back with
// the sales, the payments and the older float's rows.
#include <cstdio>
#include <cstdlib>

#include "erp-sandbox/errors.h"
#include "erp-sandbox/procedures.h"
#include "erp-sandbox/procedures_day_report.h"
#include "erp-sandbox/tsql_dates.h"
#include "platform/sys/clock.h"

namespace erp_sandbox {
namespace {

// A new accounting number of the entry's day: "KL" yyyymmdd and a 4-digit
// sequence of that day.
std::string NewEntryNumber(ProcContext& ctx, const std::string& company, const std::string& date) {
    std::string day = "KL";
    for (char c : date)
        if (c >= '0' && c <= '9') day += c;
    const db::ResultSet max = ctx.db.Query(
        "select ifnull(max(KL_No), '') from Acct_Account where Admin_Code = ? and KL_No like ?", {company, day + "%"});
    const std::string top = max.rows[0][0].TextOrEmpty();
    char seq[16];
    std::snprintf(seq, sizeof seq, "%04d", top.size() >= 4 ? std::atoi(top.substr(top.size() - 4).c_str()) + 1 : 1);
    return day + seq;
}

// 17 arguments: company, date, 'B', cash account, account code, 'C'
// (deposit) or 'D' (withdrawal), customer code and name, '', '', remark, '',
// amount, '', '', '', login id. Answers the new entry's KL_No.
db::ResultSet AccountInsert(ProcContext& ctx, const ProcArgs& a) {
    const char* name = "Moriq_Sp_Acct_Account_Insert";
    a.Expect(name, 17);
    const std::string kind = a.Text(5);
    if (kind != "C" && kind != "D")
        Raise(Failure::BadCall, {std::string(name) + ": kind '" + kind + "' is not C or D"});
    const db::Value& amount = a.positional[12];
    if (!amount.IsNumber()) Raise(Failure::BadCall, {std::string(name) + ": the amount is not a number"});
    const std::string company = a.Text(0), date = a.Text(1);
    CheckDateArgument(name, date);
    const std::string number = NewEntryNumber(ctx, company, date);
    ctx.db.Run(
        "insert into Acct_Account (Admin_Code, KL_No, KL_Date, KL_Gubun, Bank_Code, Account_Code, DC_Gubun, "
        "GereaChei_Code, GereaChei_Name, Etc1, Etc2, Remk, Etc3, Amt, Etc4, Etc5, Etc6, in_user, in_date) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {company, number, date, a.Text(2), a.Text(3), a.Text(4), kind, a.Text(6), a.Text(7), a.Text(8), a.Text(9),
         a.Text(10), a.Text(11), amount, a.Text(13), a.Text(14), a.Text(15), a.Text(16), NowText()});
    return ctx.db.Query("select ? as KL_No", {number});
}

}  // namespace

void RegisterTillProcedures() {
    RegisterProcedure("Moriq_Sp_Acct_Account_Insert", AccountInsert);
    RegisterProcedure("Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver2", [](ProcContext& ctx, const ProcArgs& a) {
        return DayReport(ctx, a,
                         DayReportKinds{"Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver2", "당일입금 시제", "당일출금"});
    });
    RegisterProcedure("Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver3", [](ProcContext& ctx, const ProcArgs& a) {
        return DayReport(
            ctx, a, DayReportKinds{"Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver3", "당일 시제입금", "당일 시제출금"});
    });
}

}  // namespace erp_sandbox
