#pragma once
// The printed daily sales ledger on the report layer: AR_MeaChul_Report_Tot
// (version 2, "<일별 매출원장 >") and AR_MeaChul_Report_Tot_Ver3 (version 3,
// "<일일 매출원장 >"). The daily report screen creates one per print:
//
//   auto rpt = std::make_unique<AR_MeaChul_Report_Tot_Ver3>();
//   rpt->ADOctrl.ConnectionString = G_ConnMain;
//   rpt->ADOctrl.Source = "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver3 'A1','2026-12-12','Y', 'S01', 'B01' ";
//   rpt->lblYMD.SetCaption("2026-12-12");
//   rpt->lblPrintDate.SetCaption("2026-12-12 09:30:00");
//   viewer.RunReport(*rpt, "일일 매출원장");
//
// Sections, items, places and bindings come from the layout data of
// day_report_layout.h, and the detail and footer events apply its rules
// (DayReportLayoutRun) to the fields' bound texts, so the printed pages and
// the plain-line dump agree.
#include <memory>
#include <string>
#include <vector>

#include "platform/report/layout.h"
#include "pos/reports/day_report_layout.h"

namespace reports {

class DayLedgerReport : public report::Report {
public:
    report::DataControl ADOctrl{this};

    DayReportVersion Version() const { return version_; }
    // An item of the layout by its name; nullptr when it has none.
    report::Item* Item(const std::string& name) const;
    report::Field& FieldNamed(const std::string& name) const;
    report::Label& LabelNamed(const std::string& name) const;
    report::Line& LineNamed(const std::string& name) const;
    // The totals and remembered values of this object's run.
    const DayReportLayoutRun& Rules() const { return run_; }

protected:
    explicit DayLedgerReport(DayReportVersion v);
    void Detail_Format() override;
    void ReportFooter_Format() override;

private:
    void DetailV2(const DayReportPrintedDetail& d);
    void DetailV3(const DayReportPrintedDetail& d);
    DayReportVersion version_;
    DayReportLayoutRun run_;
    std::vector<std::unique_ptr<report::Item>> items_;

public:
    // Set by the caller before the run: the ledger's day and the print time.
    report::Label& lblYMD;
    report::Label& lblPrintDate;
};

}  // namespace reports

class AR_MeaChul_Report_Tot : public reports::DayLedgerReport {
public:
    AR_MeaChul_Report_Tot() : DayLedgerReport(reports::DayReportVersion::V2) {}
};

class AR_MeaChul_Report_Tot_Ver3 : public reports::DayLedgerReport {
public:
    AR_MeaChul_Report_Tot_Ver3() : DayLedgerReport(reports::DayReportVersion::V3) {}
};
