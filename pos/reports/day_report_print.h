#pragma once
// The printed daily ledger as the daily report screen hands it over: which
// layout (version 2 or 3), the connection and procedure call the layout reads
// its rows with, and the captions of its date labels. The screen shows it in
// its own report viewer (Frm_DayRpt::PrintLedger); a hook set here takes the
// job instead, for a caller that wants it elsewhere:
//
//   G_ShowDayReportPrint = [](const DayReportPrintJob& job) { ... };
#include <functional>
#include <string>

#include "pos/reports/day_report.h"

namespace reports {

struct DayReportPrintJob {
    DayReportVersion version = DayReportVersion::V2;  // AR_MeaChul_Report_Tot or _Ver3
    std::string connection;                           // the layout's data control: G_ConnMain
    std::string source;                               // and its source: the procedure call
    std::string ymd;                                  // lblYMD: "yyyy-MM-dd"
    std::string printDate;                            // lblPrintDate: "yyyy-MM-dd hh:mm:ss"
    std::string caption = "일일 매출원장";            // the viewer's window caption
};

inline std::function<void(const DayReportPrintJob&)> G_ShowDayReportPrint;

}  // namespace reports
