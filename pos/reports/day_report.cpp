// The daily sales ledger's call text, running values and store lists (see
// day_report.h).
#include "pos/reports/day_report.h"

#include "platform/db/sql_text.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

namespace reports {

DayReportVersion DayReportVersionOf(const std::string& posVer) {
    return posVer == "3" ? DayReportVersion::V3 : DayReportVersion::V2;
}

std::string DayReportCall(DayReportVersion v, const std::string& adminCode, const std::string& date, bool dayTotals,
                          const std::string& storeCode, const std::string& cashBankCode, bool forPrint) {
    std::string sql = v == DayReportVersion::V3 ? "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver3 "
                                                : "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver2 ";
    sql += "'" + db::SqlText(adminCode) + "',";
    sql += "'" + db::SqlText(date) + "',";
    sql += dayTotals ? "'Y'," : "'N',";
    sql += " '" + db::SqlText(storeCode) + (forPrint ? "'," : "' ,");
    sql += " '" + db::SqlText(cashBankCode) + "' ";
    return sql;
}

std::string DayReportOutKind(DayReportVersion v) { return v == DayReportVersion::V3 ? "당일 시제출금" : "당일출금"; }
std::string DayReportInKind(DayReportVersion v) {
    return v == DayReportVersion::V3 ? "당일 시제입금" : "당일입금 시제";
}

DayReportRowResult DayReportTotals::Add(const DayReportRow& row) {
    const std::string& kind = row.remk;
    const bool out = kind == DayReportOutKind(v_), in = kind == DayReportInKind(v_);
    // Running amounts.
    if (kind == "기본시제") {
        FloatAmt = row.ipKumAmt;
    } else if (kind == "월계" || kind == "일계") {
    } else if (kind == "전일이월잔액") {
        RunSalesAmt = 0;
        RunCashAmt = 0;
    } else if (out) {
        RunSalesAmt += row.meaChulAmt;
        RunCashAmt -= row.ipKumAmt;
    } else if (in) {
        RunSalesAmt = 0;
        RunCashAmt += row.ipKumAmt;
    } else {
        RunSalesAmt += row.meaChulAmt;
        RunCashAmt += row.ipKumAmt;
    }
    DayReportRowResult r;
    r.ipKumShown = (v_ == DayReportVersion::V3 && kind == "전일이월잔액") ? 0 : row.ipKumAmt;
    // Running balance.
    if (row.acNo == "기본시제")
        RunBalance = FloatAmt;
    else if (out)
        RunBalance -= RunCashAmt;
    else if (in)
        RunBalance += RunCashAmt;
    else
        RunBalance += row.meaChulAmt;
    r.balance = RunBalance;
    // Payment kinds, the first match counting.
    if (vb::InStr(kind, "카드") > 0)
        CardSum += row.ipKumAmt;
    else if (vb::InStr(kind, "현금") > 0 || vb::InStr(kind, "통장") > 0)
        CashSum += row.ipKumAmt;
    else if (vb::InStr(kind, "매출할인") > 0)
        SalesDiscSum = vb::Round(SalesDiscSum + row.meaChulAmt);
    else if (vb::InStr(kind, "적립금할인") > 0)
        PointDiscSum += row.meaChulAmt;
    // Version 3: every till deposit and withdrawal of the day, as the
    // printed ledger totals them.
    if (v_ == DayReportVersion::V3) {
        const std::string trimmed = vb::Trim(kind);
        if (trimmed == "당일 시제입금") FloatInAmt += r.ipKumShown;
        if (trimmed == "당일 시제출금") FloatOutAmt += r.ipKumShown;
    }
    return r;
}

std::string DayReportTotals::Summary() const {
    auto n = [](double x) { return vb::Format(x, "#,##0"); };
    if (v_ == DayReportVersion::V2)
        return "금일계 : " + n(RunCashAmt) + "   현재시재 : " + n(RunCashAmt) + "  현금합계 : " + n(CashSum) +
               "  카드합계 : " + n(CardSum) + "  매출할인 : " + n(SalesDiscSum) + "  적립금합계 : " + n(PointDiscSum);
    return "금일계 : " + n(CardSum + CashSum + FloatInAmt - FloatOutAmt) +
           "   현재시재 : " + n(CashSum + FloatInAmt - FloatOutAmt) + "  현금매출 : " + n(CashSum) +
           "  카드매출 : " + n(CardSum) + "  매출할인 : " + n(SalesDiscSum) + "  적립금할인 : " + n(PointDiscSum);
}

DayReportStores DayReportStores::Build(const std::string& userStore, const std::vector<std::string>& activeCodes,
                                       const std::vector<std::string>& activeNames) {
    DayReportStores s;
    if (userStore == "ALL") {
        s.codes = {"ALL", "NOT"};
        s.names = {"(전체매장 조회)", "(매장미지정매입 조회)"};
    } else {
        s.codes = {""};
        s.names = {""};
    }
    s.codes.insert(s.codes.end(), activeCodes.begin(), activeCodes.end());
    s.names.insert(s.names.end(), activeNames.begin(), activeNames.end());
    return s;
}

std::string DayReportStores::NameOf(const std::string& code) const {
    auto at = [&](std::size_t i) { return i < names.size() ? names[i] : std::string(); };
    if (codes.size() == 1) return "No_Place";
    if (code.empty() || code == "ALL") return at(1);
    const std::string c = vb::Trim(code);
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (vb::Trim(codes[i]) == c) return at(i);
    return at(0);
}

std::string DayReportStores::CodeOf(const std::string& name) const {
    const std::string n = vb::Trim(name);
    for (std::size_t i = 0; i < names.size() && i < codes.size(); ++i)
        if (vb::Trim(names[i]) == n) return vb::Trim(codes[i]);
    return codes.empty() ? std::string() : vb::Trim(codes[0]);
}

}  // namespace reports
