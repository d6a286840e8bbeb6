// The two printed daily ledgers built from their layout data, with the
// detail and footer events applying the ledger's rules (see
// ar_meachul_report_tot.h).
#include "pos/reports/ar_meachul_report_tot.h"

#include <set>
#include <stdexcept>

namespace reports {

namespace {

// The look the layout data leaves open: the title large and bold, headings
// and labels in "굴림", the printed rows in "굴림체", numbers to the right.
report::Design LookOf(const DayReportLayoutControl& c) {
    // Alignment goes by control name, so a numeric control renamed in the layout data falls back
    // to the default alignment unless its entry here is renamed too.
    static const std::set<std::string> right = {"Field1",       "Label10",      "Label11",           "Label12",
                                                "Label13",      "txtG_Qty",     "txtG_Price",        "txtMeaChul_Amt",
                                                "txtIpKum_Amt", "lblTotJanAmt", "lblTotMeaChul_Amt", "lblTotIpKum_Amt",
                                                "Label18"};
    report::Design d;
    if (!c.visible) d.Hidden();
    if (right.count(c.name)) d.Right();
    if (c.section == "Detail") d.Font("굴림체");
    if (c.name == "Label1") d.Size(14.5).Bold().Center();
    if (c.section == "ReportFooter") d.Bold();
    if (c.kind == "Label") d.Caption(c.content);
    if (c.name == "lblTotMeaChul_Amt" || c.name == "lblTotIpKum_Amt" || c.name == "lblTotJanAmt") d.Amount();
    // The meaning of content depends on the kind: a label's is its caption, a field's is the
    // column it binds to, except for the two reserved words that stand for page numbers.
    if (c.kind == "Field") {
        if (c.content == "PageNumber")
            d.PageNumber();
        else if (c.content == "PageCount")
            d.PageCount();
        else
            d.Bind(c.content);
        d.Format(c.format);
    }
    return d;
}

}  // namespace

// Members are initialised in the order the class declares them, so items_ must stay declared ahead
// of lblYMD and lblPrintDate, which are looked up in it. A layout without either label makes the
// constructor throw std::logic_error.
DayLedgerReport::DayLedgerReport(DayReportVersion v)
    : Report(DayReportLayoutOf(v).name),
      version_(v),
      run_(v),
      items_([this, v] {
          const DayReportLayout& l = DayReportLayoutOf(v);
          SetSectionHeights(l.reportHeader, l.pageHeader, l.detail, l.pageFooter, l.reportFooter);
          std::vector<std::unique_ptr<report::Item>> items;
          for (const DayReportLayoutControl& c : l.controls) {
              // Any section name other than these three, a misspelt one included, puts the control
              // in the detail section.
              report::Section* s = c.section == "ReportHeader"   ? &ReportHeader
                                   : c.section == "PageHeader"   ? &PageHeader
                                   : c.section == "ReportFooter" ? &ReportFooter
                                                                 : &Detail;
              const report::Box box{static_cast<double>(c.left), static_cast<double>(c.top),
                                    static_cast<double>(c.width), static_cast<double>(c.height)};
              if (c.kind == "Label")
                  items.push_back(std::make_unique<report::Label>(s, c.name, box, LookOf(c)));
              else if (c.kind == "Field")
                  items.push_back(std::make_unique<report::Field>(s, c.name, box, LookOf(c)));
              else if (c.kind == "Line")
                  items.push_back(std::make_unique<report::Line>(s, c.name, box, LookOf(c)));
              // The data control is ADOctrl itself.
          }
          return items;
      }()),
      lblYMD(LabelNamed("lblYMD")),
      lblPrintDate(LabelNamed("lblPrintDate")) {}

// Returns the first item of that name, or nullptr. The report keeps ownership, so the pointer is
// good only as long as the report lives.
report::Item* DayLedgerReport::Item(const std::string& name) const {
    for (const auto& item : items_)
        if (item->Name() == name) return item.get();
    return nullptr;
}

namespace {

template <class T>
T& Named(const DayLedgerReport& r, const std::string& name) {
    // The cast gives null both for a missing item and for one of another kind, so asking for a
    // label as a field throws as well.
    if (auto* t = dynamic_cast<T*>(r.Item(name))) return *t;
    throw std::logic_error(r.Name() + " has no item " + name);
}

}  // namespace

report::Field& DayLedgerReport::FieldNamed(const std::string& name) const { return Named<report::Field>(*this, name); }
report::Label& DayLedgerReport::LabelNamed(const std::string& name) const { return Named<report::Label>(*this, name); }
report::Line& DayLedgerReport::LineNamed(const std::string& name) const { return Named<report::Line>(*this, name); }

// The bound texts are all read before any is replaced, because run_ must see the row's raw values
// and SetText overwrites them in place. run_ is also what ReportFooter_Format asks for the totals,
// so each row should pass through it exactly once. txtSlNo is looked up for V3 alone, as Named
// throws on a missing item.
void DayLedgerReport::Detail_Format() {
    const bool v3 = version_ == DayReportVersion::V3;
    DayReportPrintRow row;
    row.ijDate = FieldNamed("txtij_Date").Text();
    row.userName = FieldNamed("txtUSER_Name").Text();
    row.remk = FieldNamed("txtRemk").Text();
    row.stand = FieldNamed("txtG_Stand").Text();
    row.qty = FieldNamed("txtG_Qty").Text();
    row.price = FieldNamed("txtG_Price").Text();
    row.meaChulAmt = FieldNamed("txtMeaChul_Amt").Text();
    row.ipKumAmt = FieldNamed("txtIpKum_Amt").Text();
    if (v3) row.jno = FieldNamed("txtSlNo").Text();
    const DayReportPrintedDetail d = run_.Detail(row);
    FieldNamed("txtij_Date").SetText(d.ijDate);
    FieldNamed("txtUSER_Name").SetText(d.userName);
    FieldNamed("txtRemk").SetText(d.remk);
    FieldNamed("txtG_Qty").SetText(d.qty);
    FieldNamed("txtG_Price").SetText(d.price);
    FieldNamed("txtMeaChul_Amt").SetText(d.meaChulAmt);
    FieldNamed("txtIpKum_Amt").SetText(d.ipKumAmt);
    if (v3)
        DetailV3(d);
    else
        DetailV2(d);
}

// The same items serve every row, so visibility and boldness are set both ways each time; setting
// them only when wanted would let one row's look stick to the next. A line's style matters only
// while it is shown and is left alone otherwise.
void DayLedgerReport::DetailV2(const DayReportPrintedDetail& d) {
    FieldNamed("txtRemk2").SetText(d.remk2);
    FieldNamed("txtRemk").SetFontBold(d.kindBold);
    report::Line& above = LineNamed("Line_GB");
    above.SetVisible(d.ruleAbove);
    if (d.ruleAbove) above.SetLineStyle(d.ruleAboveStyle);
    report::Line& below = LineNamed("Line_GB2");
    below.SetVisible(d.ruleBelow);
    if (d.ruleBelow) below.SetLineStyle(d.ruleBelowStyle);
}

void DayLedgerReport::DetailV3(const DayReportPrintedDetail& d) {
    // The slip number is hidden but still bound: Detail_Format reads its text into row.jno before
    // this runs.
    FieldNamed("txtSlNo").SetVisible(false);
    FieldNamed("txtRemk").SetFontBold(false);
    // In this version Line_GB2 is the rule above the row, whereas DetailV2 uses the same name for
    // the rule below. V3 draws no lower rule and ignores ruleBelow.
    report::Line& above = LineNamed("Line_GB2");
    above.SetVisible(d.ruleAbove);
    if (d.ruleAbove) above.SetLineStyle(d.ruleAboveStyle);
}

// Runs on what run_ holds after the rows. Sales total and balance can be hidden, and Label18
// follows the balance so that no heading stands without its figure; the visibility of the received
// total is not touched here.
void DayLedgerReport::ReportFooter_Format() {
    const DayReportFooter f = run_.Footer();
    LabelNamed("lblTotIpKum_Amt").SetCaption(f.receivedTotal);
    LabelNamed("lblTotMeaChul_Amt").SetCaption(f.salesTotal);
    LabelNamed("lblTotMeaChul_Amt").SetVisible(f.salesShown);
    LabelNamed("lblTotJanAmt").SetCaption(f.balance);
    LabelNamed("lblTotJanAmt").SetVisible(f.balanceShown);
    LabelNamed("Label18").SetVisible(f.balanceShown);
}

}  // namespace reports
