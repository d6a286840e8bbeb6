// The two printed daily ledger layouts as data, and their detail and footer
// rules (see day_report_layout.h).
#include "pos/reports/day_report_layout.h"

#include <cctype>

#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

namespace reports {

namespace {

using C = DayReportLayoutControl;

// The page header: both versions alike but for a few places.
std::vector<C> PageHeader(bool v3) {
    return {
        {"PageHeader", "Label2", "Label", "조회일 :", 0, 0, v3 ? 1134 : 1077, v3 ? 283 : 227},
        {"PageHeader", "lblYMD", "Label", "", v3 ? 1276 : 1134, 0, v3 ? 4393 : 4422, v3 ? 283 : 227},
        {"PageHeader", v3 ? "Label4" : "Label3", "Label", "출력일 :", 6009, 0, 851, 227},
        {"PageHeader", "lblPrintDate", "Label", "", 6917, 0, 2097, 227},
        {"PageHeader", "Label15", "Label", "Page", 9128, 0, 453, 227},
        {"PageHeader", "Field1", "Field", "PageNumber", 9581, 0, 510, 227},
        {"PageHeader", "Label16", "Label", "of", 10148, 0, 283, 227},
        {"PageHeader", "Field2", "Field", "PageCount", 10431, 0, 511, 227},
        {"PageHeader", "Line1", "Line", "", 0, v3 ? 260 : 227, v3 ? 10913 : 10942, v3 ? 260 : 227},
        {"PageHeader", "Label7", "Label", "일자", 0, 283, 1020, 227},
        {"PageHeader", "Label17", "Label", "회원명", 1191, 283, 1020, 227},
        {"PageHeader", "Label8", "Label", "상품명/적요", 3402, 283, 1417, 227},
        {"PageHeader", "Label9", "Label", "규격", 5669, 283, 1077, 227},
        {"PageHeader", "Label10", "Label", "수량", v3 ? 6803 : 6860, 283, 567, v3 ? 284 : 227},
        {"PageHeader", "Label11", "Label", "단가", 7654, 283, 680, 227},
        {"PageHeader", "Label12", "Label", "매출액", 8787, 283, 851, 227},
        {"PageHeader", "Label13", "Label", "입금액", 10148, 283, 794, 227},
        {"PageHeader", "Line2", "Line", "", 0, v3 ? 520 : 510, v3 ? 10913 : 10942, v3 ? 520 : 510},
    };
}

std::vector<C> Amounts() {
    return {
        {"Detail", "txtG_Stand", "Field", "G_Stand", 5669, 57, 1248, 226},
        {"Detail", "txtG_Qty", "Field", "G_Qty", 6917, 57, 510, 226, "#,###"},
        {"Detail", "txtG_Price", "Field", "G_Price", 7427, 57, 907, 226, "#,###"},
        {"Detail", "txtMeaChul_Amt", "Field", "MeaChul_Amt", 8334, 57, 1304, 226, "#,##0"},
        {"Detail", "txtIpKum_Amt", "Field", "IpKum_Amt", 9638, 57, 1304, 226, "#,##0"},
    };
}

std::vector<C> Footer(bool v3) {
    std::vector<C> f;
    if (v3) f.push_back({"ReportFooter", "Line3", "Line", "", 0, 0, 10913, 0});
    f.insert(f.end(), {
                          {"ReportFooter", "Label6", "Label", "총계", 0, 57, 1134, 283},
                          {"ReportFooter", "lblTotMeaChul_Amt", "Label", "", 8334, 57, 1304, 283},
                          {"ReportFooter", "lblTotIpKum_Amt", "Label", "", 9638, 57, 1304, 283},
                          {"ReportFooter", "Label18", "Label", "현잔액:", 8504, 340, 1134, 284},
                          {"ReportFooter", "lblTotJanAmt", "Label", "", 9638, 340, 1304, 284},
                      });
    return f;
}

DayReportLayout MakeV2() {
    DayReportLayout l{"AR_MeaChul_Report_Tot", 405, 540, 375, 0, 645, {}};
    l.controls.push_back({"ReportHeader", "Label1", "Label", "<일별 매출원장 >", 57, 0, 10885, 397});
    for (const C& c : PageHeader(false)) l.controls.push_back(c);
    l.controls.insert(l.controls.end(), {
                                            {"Detail", "ADOctrl", "DataControl", "", 0, 0, 0, 0, "", false},
                                            {"Detail", "Line_GB", "Line", "", 0, 0, 10942, 0},
                                            {"Detail", "txtij_Date", "Field", "ij_Date", 0, 57, 964, 226},
                                            {"Detail", "txtUSER_Name", "Field", "USER_Name", 1134, 57, 1190, 283},
                                            {"Detail", "txtRemk", "Field", "Remk", 2381, 57, 850, 283},
                                            {"Detail", "txtRemk2", "Field", "Remk", 3231, 57, 2382, 226},
                                        });
    for (const C& c : Amounts()) l.controls.push_back(c);
    l.controls.push_back({"Detail", "Line_GB2", "Line", "", 0, 340, 10942, 340});
    for (const C& c : Footer(false)) l.controls.push_back(c);
    return l;
}

DayReportLayout MakeV3() {
    DayReportLayout l{"AR_MeaChul_Report_Tot_Ver3", 420, 570, 315, 0, 375, {}};
    l.controls.push_back({"ReportHeader", "Label1", "Label", "<일일 매출원장 >", 57, 0, 10885, 397});
    for (const C& c : PageHeader(true)) l.controls.push_back(c);
    l.controls.insert(l.controls.end(), {
                                            {"Detail", "ADOctrl", "DataControl", "", 0, 0, 0, 0, "", false},
                                            {"Detail", "txtij_Date", "Field", "ij_Date", 0, 57, 1134, 226},
                                            {"Detail", "txtUSER_Name", "Field", "USER_Name", 1134, 57, 1190, 283},
                                            {"Detail", "txtRemk", "Field", "Remk", 3231, 57, 2382, 226},
                                        });
    for (const C& c : Amounts()) l.controls.push_back(c);
    l.controls.push_back({"Detail", "Line_GB2", "Line", "", 0, 0, 10913, 0});
    l.controls.push_back({"Detail", "txtSlNo", "Field", "JNO", 992, 283, 1417, 284, "", false});
    for (const C& c : Footer(true)) l.controls.push_back(c);
    return l;
}

// The number at the start of a field's text with every "," removed.
double NumberOf(const std::string& text) { return vb::Val(vb::Replace(text, ",", "")); }
std::string Out(const std::string& text, const std::string& format) {
    return format.empty() || text.empty() ? text : vb::Format(text, format);
}
std::string Money(double x) { return vb::Format(x, "#,##0"); }

// A character that only separates (a blank or ASCII punctuation), never part
// of a kind or a detail.
bool Separator(const std::string& ch) { return ch.size() == 1 && !std::isalnum(static_cast<unsigned char>(ch[0])); }

}  // namespace

DayReportRemark DayReportRemarkV2(const std::string& remk) {
    if (remk == "총계" || remk == "월계" || remk == "일계" || remk == "기본시제") return {remk, ""};
    const long n = vb::Len(remk);
    std::string detail = vb::Mid(remk, 7);
    const bool cutsSeparatorsOnly = n >= 5 && Separator(vb::Mid(remk, 5, 1)) &&
                                    (n < 6 || Separator(vb::Mid(remk, 6, 1))) &&
                                    (vb::Len(detail) <= 1 || Separator(vb::Right(detail, 1)));
    if (!cutsSeparatorsOnly) return {"", remk};
    if (vb::Len(detail) > 1) detail = vb::Left(detail, vb::Len(detail) - 1);
    return {vb::Left(remk, 4), detail};
}

const DayReportLayoutControl* DayReportLayout::Find(const std::string& n) const {
    for (const C& c : controls)
        if (c.name == n) return &c;
    return nullptr;
}

const DayReportLayout& DayReportLayoutOf(DayReportVersion v) {
    static const DayReportLayout v2 = MakeV2(), v3 = MakeV3();
    return v == DayReportVersion::V3 ? v3 : v2;
}

DayReportLayoutRun::DayReportLayoutRun(DayReportVersion v) : v_(v) {}

DayReportPrintedDetail DayReportLayoutRun::Detail(const DayReportPrintRow& row) {
    return v_ == DayReportVersion::V3 ? DetailV3(row) : DetailV2(row);
}

DayReportPrintedDetail DayReportLayoutRun::DetailV2(const DayReportPrintRow& row) {
    DayReportPrintedDetail d;
    d.ijDate = vb::InStr(row.ijDate, "계") > 0 ? "" : row.ijDate;
    d.userName = row.userName;
    const DayReportRemark remark = DayReportRemarkV2(row.remk);
    d.remk = remark.kind;
    d.remk2 = remark.detail;
    d.stand = row.stand;
    d.qty = Out(row.qty, "#,###");
    d.price = Out(row.price, "#,###");
    std::string sales = row.meaChulAmt, received = row.ipKumAmt;
    if (d.remk == "총계" || d.remk == "월계" || d.remk == "일계") {
        d.kindBold = true;
        meaChulFormat_ = ipKumFormat_ = "#,##0";
        d.ruleBelow = true;
        d.ruleBelowStyle = 1;
        d.ruleAbove = true;
    } else if (d.remk != "기본시제") {
        meaChulFormat_ = ipKumFormat_ = "#,###";
        if (row.userName != LayoutLastUser) {
            d.ruleAbove = true;
            d.ruleAboveStyle = 3;
            LayoutLastUser = row.userName;
        } else {
            d.userName.clear();
        }
        // Counted as the screen counts its running cash: the carried-over
        // balance not at all, a till withdrawal as money going out.
        if (row.remk != kCarriedOverV2) {
            LayoutSalesTotal += NumberOf(sales);
            LayoutReceivedTotal += row.remk == kTillOutV2 ? -NumberOf(received) : NumberOf(received);
        }
        if (sales == "0") sales.clear();
        if (received == "0") received.clear();
    } else {
        // The float row's texts are set, so no output format applies.
        d.kindBold = true;
        LayoutFloatAmt = NumberOf(received);
        d.ipKumAmt = Money(LayoutFloatAmt);
        d.meaChulAmt = "잔액:";
        return d;
    }
    d.meaChulAmt = Out(sales, meaChulFormat_);
    d.ipKumAmt = Out(received, ipKumFormat_);
    return d;
}

DayReportPrintedDetail DayReportLayoutRun::DetailV3(const DayReportPrintRow& row) {
    DayReportPrintedDetail d;
    d.ijDate = row.ijDate;
    d.userName = row.userName;
    d.remk = row.remk;
    d.stand = row.stand;
    d.qty = Out(row.qty, "#,###");
    d.price = Out(row.price, "#,###");
    const std::string slip = vb::Trim(vb::Left(row.jno, 14));
    if (slip != LayoutLastSlip) {
        d.ruleAbove = true;
        d.ruleAboveStyle = 3;
    }
    std::string sales = row.meaChulAmt, received = row.ipKumAmt;
    bool receivedSet = false;  // a set text prints as it stands
    const bool out = vb::InStr(row.remk, "출금") > 0;
    if (!out && vb::InStr(row.remk, "입금") == 0) {
        meaChulFormat_ = ipKumFormat_ = "#,###";
    } else {
        ipKumFormat_ = "#,##0";
        if (out) {
            received = Money(0.0 - NumberOf(received));  // never "-0"
            receivedSet = true;
        }
    }
    LayoutLastSlip = slip;
    // The server's day and month totals and the carried-over balance are
    // printed but not counted again into the footer.
    const std::string kind = vb::Trim(row.remk);
    if (kind != "일계" && kind != "월계" && kind != "총계" && kind != "전일이월잔액") {
        LayoutSalesTotal += NumberOf(sales);
        LayoutReceivedTotal += NumberOf(received);
    }
    if (sales == "0") sales.clear();
    if (received == "0") received.clear();
    d.meaChulAmt = Out(sales, meaChulFormat_);
    d.ipKumAmt = receivedSet ? received : Out(received, ipKumFormat_);
    return d;
}

DayReportFooter DayReportLayoutRun::Footer() const {
    DayReportFooter f;
    f.receivedTotal = Money(LayoutReceivedTotal);
    f.salesTotal = Money(LayoutSalesTotal);
    if (v_ == DayReportVersion::V2) {
        f.balance = Money(LayoutFloatAmt + LayoutReceivedTotal);
    } else {
        f.salesShown = false;
        f.balanceShown = false;
    }
    return f;
}

std::vector<std::string> DayReportLedgerDump(DayReportVersion v, const std::string& ymd, const std::string& printDate,
                                             const std::vector<DayReportPrintRow>& rows) {
    const DayReportLayout& l = DayReportLayoutOf(v);
    std::vector<std::string> out;
    out.push_back(l.Find("Label1")->content);
    out.push_back("조회일 : " + ymd + " | 출력일 : " + printDate);
    out.push_back("일자 | 회원명 | 상품명/적요 | 규격 | 수량 | 단가 | 매출액 | 입금액");
    DayReportLayoutRun run(v);
    for (const DayReportPrintRow& r : rows) {
        const DayReportPrintedDetail d = run.Detail(r);
        if (d.ruleAbove) out.push_back(d.ruleAboveStyle == 3 ? "- - -" : "-----");
        std::string kind = d.kindBold ? "*" + d.remk + "*" : d.remk;
        if (v == DayReportVersion::V2) kind += " " + d.remk2;
        out.push_back(d.ijDate + " | " + d.userName + " | " + kind + " | " + d.stand + " | " + d.qty + " | " + d.price +
                      " | " + d.meaChulAmt + " | " + d.ipKumAmt);
        if (d.ruleBelow) out.push_back("-----");
    }
    const DayReportFooter f = run.Footer();
    out.push_back("총계 | " + (f.salesShown ? f.salesTotal : std::string()) + " | " + f.receivedTotal);
    if (f.balanceShown) out.push_back("현잔액: " + f.balance);
    return out;
}

}  // namespace reports
