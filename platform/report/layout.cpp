/*
 * Builds the parts of a report layout and decides what a field prints. Items enter themselves into
 * their section while being constructed, so a layout's member declarations fill the lists that a
 * run walks. A field's text comes from Bind or SetText, and PrintedText treats the two
 * differently.
 */
#include "platform/report/layout.h"

#include "platform/vb/format.h"

namespace report {

Item::Item(Section* section, std::string name, Box box, const Design& d)
    : name_(std::move(name)), box_(box), visible_(!d.hidden), font_{d.fontName, d.fontSize, d.bold}, align_(d.align) {
    // Declaration order becomes drawing order. The section keeps a bare pointer and does not own
    // the item.
    section->items_.push_back(this);
}

Label::Label(Section* section, std::string name, Box box, const Design& d)
    : Item(section, std::move(name), box, d), caption_(d.caption), amount_(d.amount) {}

Field::Field(Section* section, std::string name, Box box, const Design& d)
    : Item(section, std::move(name), box, d),
      dataField_(d.dataField),
      text_(d.caption),
      format_(d.outputFormat),
      special_(d.special) {}

void Field::SetText(std::string t) {
    text_ = std::move(t);
    textSet_ = true;
}

void Field::Bind(std::string text, bool number) {
    text_ = std::move(text);
    // Ends an earlier SetText, so the new value goes through the output format again.
    textSet_ = false;
    boundNumber_ = number;
}

std::string Field::PrintedText() const {
    // With "#,##0" a bound 12000 prints as 12,000, while a text from SetText skips the format.
    if (textSet_ || format_.empty()) return text_;
    return vb::Format(std::string_view(text_), format_);
}

Line::Line(Section* section, std::string name, Box ends, const Design& d)
    : Item(section, std::move(name), ends, d), style_(d.lineStyle) {}

DataControl::DataControl(Report* report) { report->data_ = this; }

Report::Report(std::string name) : name_(std::move(name)) {}

void Report::SetSectionHeights(double reportHeader, double pageHeader, double detail, double pageFooter,
                               double reportFooter) {
    ReportHeader.SetHeight(reportHeader);
    PageHeader.SetHeight(pageHeader);
    Detail.SetHeight(detail);
    PageFooter.SetHeight(pageFooter);
    ReportFooter.SetHeight(reportFooter);
}

std::vector<printer::Sheet> Report::Sheets() const {
    std::vector<printer::Sheet> out;
    for (const Page& p : pages_) out.push_back(ToSheet(p));
    return out;
}

}  // namespace report
