#pragma once
// The daily report procedures' shared body: one store's day (or every store's
// with "ALL", the sales without a store with "NOT") as the ledger rows the
// report screen reads, the two versions differing only in the names of the
// till's kinds.
//
//   RegisterProcedure("..._Ver3", [](ProcContext& ctx, const ProcArgs& a) {
//       return DayReport(ctx, a, DayReportKinds{"..._Ver3", "당일 시제입금", "당일 시제출금"});
//   });
#include "erp-sandbox/procedures.h"

namespace erp_sandbox {

struct DayReportKinds {
    const char* procedure;  // for messages
    const char* tillIn;     // the remark of a till deposit row
    const char* tillOut;    // the remark of a till withdrawal row
};

// Arguments: company, day "yyyy-mm-dd", 'Y' to add the day and month totals,
// store code ("ALL", "NOT" or a store), cash account ('' for the store's).
// Rows, with ij_Date, User_Id, User_Name, JNO, ACNo, Remk, G_Stand, G_Qty,
// G_Price, MeaChul_Amt, IpKum_Amt:
//   "전일이월잔액": the month's sales and payments before the day;
//   "기본시제" (also in ACNo): the store's last float of the day, when set;
//   the day's sale lines, payments ("현금입금", "통장입금", "카드입금") and
//   till entries (tillIn / tillOut, the entry's remark as G_Stand) in the
//   order they were written;
//   with 'Y': "일계" (the day's sales and payments) and "월계" (the month's
//   up to and including the day).
db::ResultSet DayReport(ProcContext& ctx, const ProcArgs& a, const DayReportKinds& kinds);

}  // namespace erp_sandbox
