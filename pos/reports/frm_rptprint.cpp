#include "pos/reports/frm_rptprint.h"

#include <tuple>

#include "platform/forms/progress.h"
#include "platform/report/exports.h"
#include "platform/vb/error.h"
#include "pos/foundation/cashier_text.h"
#include "pos/foundation/save_file_dialog.h"
#include "pos/sale/form_opening.h"

namespace {

// Dialog flags of the exports: explorer-style, long names, no read-only box.
constexpr long kExportDialogFlags = 2621444;

struct ExportFormat {
    const char* title;
    const char* filter;
    const char* defaultExt;
    const char* working;  // what the progress display says while the file is written
};

// The workbook is of the current format, so its filter is "*.xlsx".
constexpr ExportFormat kExcel{"Export to Excel", "Excel Format (*.xlsx)| *.xlsx", "*.xlsx",
                              "엑셀 파일을 만들고 있습니다."};
constexpr ExportFormat kHtml{"Export to HTML", "Hyper Text Mark-Up Language (*.HTM)| *.HTM", "*.HTM",
                             "HTML 파일을 만들고 있습니다."};
constexpr ExportFormat kPdf{"Export to PDF", "Portable Document Format (*.PDF)| *.PDF", "*.PDF",
                            "PDF 파일을 만들고 있습니다."};

// The text up to its first NUL (the dialog fills its buffer with them).
std::string UpToNul(const std::string& s) { return s.substr(0, s.find('\0')); }

forms::PageImage ToImage(const printer::SheetImage& img) { return forms::PageImage{img.width, img.height, img.pixels}; }

}  // namespace

Frm_RptPrint::Frm_RptPrint() : Form("Frm_RptPrint", D().Size(14900, 9600)) {
    Handle(Btn_Excel.Click, &Frm_RptPrint::Btn_Excel_Click);
    Handle(Btn_Html.Click, &Frm_RptPrint::Btn_Html_Click);
    Handle(Btn_Pdf.Click, &Frm_RptPrint::Btn_Pdf_Click);
    Handle(Btn_Print.Click, &Frm_RptPrint::Btn_Print_Click);
    Handle(Btn_PrintSetup.Click, &Frm_RptPrint::Btn_PrintSetup_Click);
    Handle(Btn_Close.Click, &Frm_RptPrint::Btn_Close_Click);
}

Frm_RptPrint::~Frm_RptPrint() {
    // The splitter lets go of the controls before they go.
    split_.reset();
}

void Frm_RptPrint::Form_Load() {
    SkinLikeSaleScreen(*this);
    Move(0, 0, 14900, 9600);
    if (!split_) split_ = std::make_unique<CSplitVertical>();
    split_->Initialize(this, &mVSplit, &Pic, &ARV, -1, forms::vbButtonFace, forms::vbApplicationWorkspace);
    split_->SetMargin(50, 30, 50, 60);
    mVSplit.SetVisible(false);
}

void Frm_RptPrint::RunReport(report::Report& rpt, const std::string& Name) {
    if (!IsLoaded()) Load();
    source_ = &rpt;
    rpt.Run();
    ShowPages();
    if (!rpt.LastError().empty()) forms::MsgBox(rpt.LastError(), forms::vbOKOnly + forms::vbExclamation);
    SetCaption(Name);
}

void Frm_RptPrint::ShowPages() {
    // A newly given report shows at once, its first page fitted to the width.
    ARV.SetZoom(forms::kZoomFitWidth);
    if (!source_ || source_->Pages().empty()) {
        ARV.ClearPages();
        return;
    }
    const report::Page& first = source_->Pages().front();
    auto px = [](double twips) { return static_cast<int>(twips / 1440.0 * kViewDpi + 0.5); };
    report::Report* rpt = source_;
    ARV.SetPages(static_cast<int>(rpt->Pages().size()), px(first.width), px(first.height), [rpt](int page) {
        return ToImage(printer::RenderSheet(report::ToSheet(rpt->Pages().at(static_cast<size_t>(page - 1))), kViewDpi));
    });
}

std::pair<std::string, std::string> Frm_RptPrint::HtmlTarget(const std::string& FileName,
                                                             const std::string& FileTitle) {
    std::string path = UpToNul(FileName);
    size_t slash = path.rfind('/');
    return {slash == std::string::npos ? std::string() : path.substr(0, slash + 1), UpToNul(FileTitle)};
}

const std::vector<report::Page>* Frm_RptPrint::PagesToExport() const {
    // The viewer shows the source's pages: its collection when it holds a
    // page, else the report's own; nothing without pages.
    if (source_ && ARV.PageCount() > 0) return &source_->Pages();
    if (source_ && !source_->Pages().empty()) return &source_->Pages();
    return nullptr;
}

void Frm_RptPrint::Export(Format format) {
    const ExportFormat& f = format == Format::Excel ? kExcel : format == Format::Html ? kHtml : kPdf;
    std::string FileName, FileTitle;
    if (!SaveFileDialog(FileName, FileTitle, true, f.filter, 1, "", f.title, f.defaultExt, this, kExportDialogFlags))
        return;
    try {
        std::string path = UpToNul(FileName);
        const std::vector<report::Page>* pages = PagesToExport();
        if (!pages) return;
        // A long report shows how far its file is (after a second).
        forms::Progress progress(f.working, static_cast<int>(pages->size()));
        const auto onPage = [&progress](int page) { progress.Step(page); };
        switch (format) {
            case Format::Excel: {
                report::ExcelExport xls;
                xls.FileName = path;
                xls.OnPage = onPage;
                xls.Export(*pages);
                break;
            }
            case Format::Html: {
                report::HtmlExport htm;
                std::tie(htm.OutputPath, htm.FileName) = HtmlTarget(FileName, FileTitle);
                htm.OnPage = onPage;
                htm.Export(*pages);
                break;
            }
            case Format::Pdf: {
                report::PdfExport pdf;
                pdf.FileName = path;
                pdf.OnPage = onPage;
                pdf.Export(*pages);
                break;
            }
        }
    } catch (const std::exception& e) {
        // A file that cannot be written is told in Korean; the file system's
        // own words go to the debug output.
        forms::MsgBox(foundation::CashierText(e), forms::vbOKOnly);
    }
}

void Frm_RptPrint::Btn_Excel_Click() { Export(Format::Excel); }
void Frm_RptPrint::Btn_Html_Click() { Export(Format::Html); }
void Frm_RptPrint::Btn_Pdf_Click() { Export(Format::Pdf); }

void Frm_RptPrint::Btn_Print_Click() {
    // A printer that is missing or refuses the job is reported; the window stays.
    try {
        if (!source_ || source_->Pages().empty()) return;  // nothing to print
        report::PrintPages(source_->Pages(), Caption(), true, this);
    } catch (const vb::Error& e) {
        forms::MsgBox(foundation::CashierText(e), forms::vbOKOnly + forms::vbExclamation);
    }
}

void Frm_RptPrint::Btn_PrintSetup_Click() {
    if (!setup_) setup_ = std::make_unique<report::PrinterSetup>();
    setup_->SetupDialog(nullptr);
}

void Frm_RptPrint::Btn_Close_Click() { Unload(); }
