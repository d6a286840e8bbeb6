#pragma once
// The daily sales ledger's arithmetic, apart from any screen: the call text
// of the two query procedures, the running amounts, balance and payment
// totals of one search, the summary line, and the screen's own store lists.
//
//   DayReportTotals t(DayReportVersion::V3);
//   for (const DayReportRow& r : rows) {
//       DayReportRowResult out = t.Add(r);   // grid columns 11 and 12 of the row
//   }
//   label.SetCaption(t.Summary());
#include <string>
#include <vector>

namespace reports {

enum class DayReportVersion { V2, V3 };

// The version the settings choose: "3" gives version 3.
DayReportVersion DayReportVersionOf(const std::string& posVer);

// "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver2 'A1','2026-12-12','Y', 'S01' , '' "
// -- the search writes "' ," after the store code, the print "',"; every
// value quoted.
std::string DayReportCall(DayReportVersion v, const std::string& adminCode, const std::string& date, bool dayTotals,
                          const std::string& storeCode, const std::string& cashBankCode, bool forPrint);

// The row kinds of the two versions.
std::string DayReportOutKind(DayReportVersion v);  // "당일출금" / "당일 시제출금"
std::string DayReportInKind(DayReportVersion v);   // "당일입금 시제" / "당일 시제입금"

// One result row as the procedure answers it.
struct DayReportRow {
    std::string ijDate, userId, userName, jno, acNo, remk, stand;
    double qty = 0, price = 0, meaChulAmt = 0, ipKumAmt = 0;
};

// What the running values give one row: the received amount shown in column
// 11 and the running balance of column 12.
struct DayReportRowResult {
    double ipKumShown = 0;
    double balance = 0;
};

// The running values of one search.
class DayReportTotals {
public:
    explicit DayReportTotals(DayReportVersion v) : v_(v) {}
    DayReportRowResult Add(const DayReportRow& row);
    // The summary line of the label above the grid.
    std::string Summary() const;

    double RunSalesAmt = 0, RunCashAmt = 0, RunBalance = 0, FloatAmt = 0;
    double CardSum = 0, CashSum = 0, PointDiscSum = 0, FloatInAmt = 0, FloatOutAmt = 0;
    double SalesDiscSum = 0;  // whole won, rounded half to even after each addition

private:
    DayReportVersion v_;
};

// The daily report's store lists, kept by the screen and never written over
// the program's shared lists. Built from the user's store ("ALL" for a user
// of every store) and the company's active stores in order.
struct DayReportStores {
    std::vector<std::string> codes, names;
    static DayReportStores Build(const std::string& userStore, const std::vector<std::string>& activeCodes,
                                 const std::vector<std::string>& activeNames);
    // The lookups of the shared lists, with their rules, over these lists:
    // "No_Place" when only entry 0 exists, entry 1 for "" and "ALL", entry 0
    // when nothing matches.
    std::string NameOf(const std::string& code) const;
    std::string CodeOf(const std::string& name) const;
};

}  // namespace reports
