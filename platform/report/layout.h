#pragma once
// Report layouts: sections of fixed heights (twips) holding labels, fields
// bound by name to the columns of a query, and lines. A layout is a class
// deriving from report::Report whose items are members declared in one table,
// like a form's controls, and whose format events are virtual functions:
//
//   class AR_Day : public report::Report {
//   public:
//       AR_Day() : Report("AR_Day") { SetSectionHeights(405, 540, 375, 0, 645); }
//       report::DataControl ADOctrl{this};
//       report::Label Label1{&ReportHeader, "Label1", {57, 0, 10885, 397}, D().Caption("<일별 매출원장 >").Size(14.5)};
//       report::Field Field1{&PageHeader, "Field1", {9581, 0, 510, 227}, D().PageNumber()};
//       report::Field txtAmt{&Detail, "txtAmt", {8334, 57, 1304, 226}, D().Bind("MeaChul_Amt").Format("#,##0")};
//       report::Line Line_GB{&Detail, "Line_GB", {0, 0, 10942, 0}};
//       void Detail_Format() override { if (txtAmt.Text() == "0") txtAmt.SetText(""); }
//   };
//   AR_Day rpt;
//   rpt.ADOctrl.ConnectionString = G_ConnMain;
//   rpt.ADOctrl.Source = "exec Moriq_Sp_Day '2026-12-12'";
//   rpt.Run();                       // query, format events, pages (pages.h)
//   rpt.Pages().size(); rpt.LastError();
//
// Properties set in a format event stay until changed again, as the layouts
// expect (they set the weight of every row); a bound field's text is bound
// anew before each detail. A field's Text() is the bound value as text before
// its output format; SetText replaces what is printed.
#include <string>
#include <vector>

#include "platform/printer/sheets.h"
#include "platform/report/pages.h"

namespace report {

class Report;
class Section;

struct Box {
    double left = 0, top = 0, width = 0, height = 0;
};

enum class Special { None, PageNumber, PageCount };

// How an item looks when the layout is created.
struct Design {
    std::string caption, dataField, outputFormat;
    std::string fontName = "굴림";
    double fontSize = 9;
    bool bold = false, hidden = false;
    bool amount = false;  // a label that shows an amount (a total)
    printer::TextAlign align = printer::TextAlign::Left;
    int lineStyle = 1;
    Special special = Special::None;

    // clang-format off
    Design& Caption(std::string c) { caption = std::move(c); return *this; }
    Design& Bind(std::string column) { dataField = std::move(column); return *this; }
    Design& Format(std::string f) { outputFormat = std::move(f); return *this; }
    Design& Font(std::string name) { fontName = std::move(name); return *this; }
    Design& Size(double points) { fontSize = points; return *this; }
    Design& Bold() { bold = true; return *this; }
    Design& Hidden() { hidden = true; return *this; }
    Design& Right() { align = printer::TextAlign::Right; return *this; }
    Design& Center() { align = printer::TextAlign::Center; return *this; }
    Design& Style(int s) { lineStyle = s; return *this; }
    Design& PageNumber() { special = Special::PageNumber; return *this; }
    Design& PageCount() { special = Special::PageCount; return *this; }
    Design& Amount() { amount = true; return *this; }
    // clang-format on
};

class Item {
public:
    Item(Section* section, std::string name, Box box, const Design& d);
    virtual ~Item() = default;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    const std::string& Name() const { return name_; }
    const Box& Place() const { return box_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    const printer::Font& Font() const { return font_; }
    bool FontBold() const { return font_.bold; }
    void SetFontBold(bool on) { font_.bold = on; }
    void SetFontName(std::string name) { font_.name = std::move(name); }
    void SetFontSize(double points) { font_.size = points; }
    printer::TextAlign Alignment() const { return align_; }
    void SetAlignment(printer::TextAlign a) { align_ = a; }

protected:
    std::string name_;
    Box box_;
    bool visible_ = true;
    printer::Font font_;
    printer::TextAlign align_ = printer::TextAlign::Left;
};

class Label : public Item {
public:
    Label(Section* section, std::string name, Box box, const Design& d = {});
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string c) { caption_ = std::move(c); }
    // Shows an amount: exports keep its caption, when numeric, as a number.
    bool AmountLabel() const { return amount_; }

private:
    std::string caption_;
    bool amount_ = false;
};

class Field : public Item {
public:
    Field(Section* section, std::string name, Box box, const Design& d = {});
    const std::string& DataField() const { return dataField_; }
    // The bound value as text (or what SetText put in its place).
    const std::string& Text() const { return text_; }
    void SetText(std::string t);
    const std::string& OutputFormat() const { return format_; }
    void SetOutputFormat(std::string f) { format_ = std::move(f); }
    Special Kind() const { return special_; }
    // What the page shows: a text set by the layout as it stands, a bound
    // value through the output format.
    std::string PrintedText() const;
    // Holds numbers: bound to a number column or printed through an output
    // format (exports keep what it prints, when numeric, as a number).
    bool NumberField() const { return boundNumber_ || !format_.empty(); }

private:
    friend class Runner;
    void Bind(std::string text, bool number);
    std::string dataField_, text_, format_;
    Special special_ = Special::None;
    bool textSet_ = false, boundNumber_ = false;
};

class Line : public Item {
public:
    // Box: x1, y1, x2, y2.
    Line(Section* section, std::string name, Box ends, const Design& d = {});
    double X1() const { return box_.left; }
    double Y1() const { return box_.top; }
    double X2() const { return box_.width; }
    double Y2() const { return box_.height; }
    // 0 none, 1 solid, 2 dashed, 3 dotted.
    int LineStyle() const { return style_; }
    void SetLineStyle(int s) { style_ = s; }

private:
    int style_ = 1;
};

class Section {
public:
    Section(Report* report, std::string name, Band band) : report_(report), name_(std::move(name)), band_(band) {}
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;
    const std::string& Name() const { return name_; }
    Band Kind() const { return band_; }
    double Height() const { return height_; }
    void SetHeight(double twips) { height_ = twips; }
    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    const std::vector<Item*>& Items() const { return items_; }

private:
    friend class Item;
    Report* report_;
    std::string name_;
    Band band_;
    double height_ = 0;
    bool visible_ = true;
    std::vector<Item*> items_;
};

// The data a layout reads: a connection string and a source text.
class DataControl {
public:
    explicit DataControl(Report* report);
    std::string ConnectionString;
    std::string Source;
    int CommandTimeout = 0;  // seconds; 0 = no limit (reports may run long)
};

// Paper and margins, twips.
struct PageSetup {
    double width = printer::kA4WidthTwips, height = printer::kA4HeightTwips;
    double left = 482, top = 567, right = 482, bottom = 567;
};

class Report {
public:
    explicit Report(std::string name);
    virtual ~Report() = default;
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    using D = report::Design;

    const std::string& Name() const { return name_; }
    Section ReportHeader{this, "ReportHeader", Band::ReportHeader};
    Section PageHeader{this, "PageHeader", Band::PageHeader};
    Section Detail{this, "Detail", Band::Detail};
    Section PageFooter{this, "PageFooter", Band::PageFooter};
    Section ReportFooter{this, "ReportFooter", Band::ReportFooter};
    void SetSectionHeights(double reportHeader, double pageHeader, double detail, double pageFooter,
                           double reportFooter);
    PageSetup& Setup() { return setup_; }
    const PageSetup& Setup() const { return setup_; }

    // Runs the source, the format events and the pagination. A failing query
    // or an error inside a format event leaves no pages and keeps its text in
    // LastError(); nothing is thrown.
    void Run();
    bool HasRun() const { return ran_; }
    const std::vector<Page>& Pages() const { return pages_; }
    const std::string& LastError() const { return lastError_; }
    // Prints the pages on the printer object, after the print dialog when
    // showDialog; false when cancelled (print.h).
    bool PrintReport(bool showDialog);
    // The pages as paper (the printer's sheets).
    std::vector<printer::Sheet> Sheets() const;

protected:
    virtual void ReportHeader_Format() {}
    virtual void PageHeader_Format() {}
    virtual void Detail_Format() {}
    virtual void PageFooter_Format() {}
    virtual void ReportFooter_Format() {}

private:
    friend class DataControl;
    friend class Runner;
    std::string name_;
    DataControl* data_ = nullptr;
    PageSetup setup_;
    bool ran_ = false;
    std::vector<Page> pages_;
    std::string lastError_;
};

}  // namespace report
