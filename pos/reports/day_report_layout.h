#pragma once
// The printed daily ledger, as data and rules of its own, apart from the
// report layer: the two layouts AR_MeaChul_Report_Tot (version 2) and
// AR_MeaChul_Report_Tot_Ver3 (version 3) -- sections, controls, positions in
// twips, bindings and formats -- and what their detail and footer events do
// to each row and to the totals. The report layer's layout objects are built
// from DayReportLayoutOf and call a DayReportLayoutRun from their events.
//
//   reports::DayReportLayoutRun run(reports::DayReportVersion::V2);
//   for (const auto& row : rows) printed.push_back(run.Detail(row));
//   reports::DayReportFooter foot = run.Footer();
//
// DayReportLedgerDump writes the ledger as plain lines, one per printed
// line, for tests and for a look without a printer.
#include <string>
#include <utility>
#include <vector>

#include "pos/reports/day_report.h"

namespace reports {

struct DayReportLayoutControl {
    DayReportLayoutControl(std::string section_, std::string name_, std::string kind_, std::string content_, int l,
                           int t, int w, int h, std::string format_ = {}, bool visible_ = true)
        : section(std::move(section_)),
          name(std::move(name_)),
          kind(std::move(kind_)),
          content(std::move(content_)),
          left(l),
          top(t),
          width(w),
          height(h),
          format(std::move(format_)),
          visible(visible_) {}
    std::string section;  // "ReportHeader", "PageHeader", "Detail", "ReportFooter"
    std::string name;
    std::string kind;                              // "Label", "Field", "Line", "DataControl"
    std::string content;                           // a label's caption or a field's bound column
    int left = 0, top = 0, width = 0, height = 0;  // a line: x1, y1, x2, y2
    std::string format;                            // a field's output format
    bool visible = true;
};

struct DayReportLayout {
    std::string name;
    int reportHeader = 0, pageHeader = 0, detail = 0, pageFooter = 0, reportFooter = 0;  // heights
    std::vector<DayReportLayoutControl> controls;
    const DayReportLayoutControl* Find(const std::string& name) const;
};

const DayReportLayout& DayReportLayoutOf(DayReportVersion v);

// Version 2 prints a remark in two fields: the kind (txtRemk, 4 characters)
// and the detail (txtRemk2). A remark shaped "kind", two separators, the
// detail and a closing sign ("카드입금 (국민카드)", "상품매출: 상품A.") is cut
// there. The kinds the layout prints in bold ("총계", "월계", "일계",
// "기본시제") are the kind; any other remark ("당일입금 시제", "현금입금", a
// goods name "유기농 우유 1L") prints whole as the detail, under the heading
// "상품명/적요", as the cut would lose text of it.
struct DayReportRemark {
    std::string kind, detail;
};
DayReportRemark DayReportRemarkV2(const std::string& remk);

// The version-2 rows the footer counts apart (the screen's exact kinds).
inline constexpr const char* kCarriedOverV2 = "전일이월잔액";
inline constexpr const char* kTillOutV2 = "당일출금";

// One result row as its fields read it: the bound values as text.
struct DayReportPrintRow {
    std::string ijDate, userName, remk, stand, qty, price, meaChulAmt, ipKumAmt, jno;
};

// One detail as printed: texts after the output formats, and the rules.
struct DayReportPrintedDetail {
    std::string ijDate, userName, remk, remk2, stand, qty, price, meaChulAmt, ipKumAmt;
    bool kindBold = false;
    bool ruleAbove = false;  // version 2: Line_GB; version 3: Line_GB2
    int ruleAboveStyle = 1;
    bool ruleBelow = false;  // version 2: Line_GB2
    int ruleBelowStyle = 1;
};

struct DayReportFooter {
    std::string salesTotal, receivedTotal, balance;  // "#,##0"
    bool salesShown = true, balanceShown = true;     // version 3 hides both
};

class DayReportLayoutRun {
public:
    explicit DayReportLayoutRun(DayReportVersion v);
    DayReportPrintedDetail Detail(const DayReportPrintRow& row);
    DayReportFooter Footer() const;

    double LayoutSalesTotal = 0, LayoutReceivedTotal = 0, LayoutFloatAmt = 0;
    std::string LayoutLastUser, LayoutLastSlip;

private:
    DayReportPrintedDetail DetailV2(const DayReportPrintRow& row);
    DayReportPrintedDetail DetailV3(const DayReportPrintRow& row);
    DayReportVersion v_;
    // Output formats stay with the field from one row to the next.
    std::string meaChulFormat_ = "#,##0", ipKumFormat_ = "#,##0";
};

std::vector<std::string> DayReportLedgerDump(DayReportVersion v, const std::string& ymd, const std::string& printDate,
                                             const std::vector<DayReportPrintRow>& rows);

}  // namespace reports
