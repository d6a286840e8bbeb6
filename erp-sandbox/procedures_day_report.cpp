// The daily report procedures (see procedures_day_report.h): the ledger of a
// day from the posting's tables, the till's accounting entries and the older
// float's rows.
#include "erp-sandbox/procedures_day_report.h"

#include <cctype>

#include "erp-sandbox/errors.h"
#include "erp-sandbox/tsql_dates.h"

namespace erp_sandbox {
namespace {

using Named = std::vector<std::pair<std::string, db::Value>>;

// The store condition on `column`: every store, the rows without a store, or
// the one store bound as @s.
std::string StoreCondition(const std::string& store, const std::string& column) {
    // A condition that is true for every row lets callers append the result after "and" in each
    // case. @s stands in the statement only for a single store.
    if (store == "ALL") return "1 = 1";
    if (store == "NOT") return "ifnull(" + column + ", '') = ''";
    return column + " = @s";
}

// Checks the shape only, so 2024-13-45 passes. The report needs the shape because it cuts the
// month out by position and compares days as text.
bool IsDay(const std::string& d) {
    if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(d[i]))) return false;
    return true;
}

// Turns NULL into 0.0, so that the cell holds a number and Number() can be called on it.
db::Value Money(const db::Value& v) { return db::Value(v.IsNull() ? 0.0 : v.NumberOrZero()); }

// Fills the eleven output columns in their order: sales lands in MeaChul_Amt (index 9) and
// received in IpKum_Amt (index 10).
std::vector<db::Value> Row(const std::string& day, const std::string& acNo, const std::string& remk, double sales,
                           double received) {
    return {day, "", "", "", acNo, remk, "", 0.0, 0.0, sales, received};
}

// The month's sales and payments from `from` up to (not including) `to`.
std::pair<double, double> Sums(ProcContext& ctx, const Named& params, const std::string& store) {
    // The range leaves out the day itself: for 2024-03-15 it covers March 1 to 14, and for the
    // first of a month it is empty. %T and %J are filled in by part below.
    const std::string slips =
        " from Sale_MeaChulM m join %T on %J where m.Admin_Code = @c and m.MeaChul_date >= @m1 and "
        "m.MeaChul_date < @d and " +
        StoreCondition(store, "m.Sale_Place");
    // Sales and payments are summed in separate subqueries. Joined together, a slip with two lines
    // and two payments would count each of them twice.
    auto part = [&](const std::string& sum, const char* table, const char* join) {
        std::string s = slips;
        s.replace(s.find("%T"), 2, table);
        s.replace(s.find("%J"), 2, join);
        return std::string("(select ifnull(sum(") + sum + "), 0)" + s + ")";
    };
    const db::ResultSet r = ctx.db.Query(
        "select " +
            part(SignedByKind("t.Amt", "t.subul_kind"), "Sale_MeaChulT t",
                 "t.Admin_Code = m.Admin_Code and t.Sl_No = m.Sl_No") +
            ", " +
            part("i.hap_amt", "Acct_IpJi_Info i", "i.Admin_Code = m.Admin_Code and i.sl_no = m.Sl_No"),
        {}, params);
    // A select of two scalar subqueries without a from gives exactly one row, and ifnull makes an
    // empty sum 0, so reading rows[0] needs no check.
    return {r.rows[0][0].NumberOrZero(), r.rows[0][1].NumberOrZero()};
}

// The day's sale lines (kind 0), payments (1) and till entries (2), in the
// order they were written; the last column is the kind.
db::ResultSet DayRows(ProcContext& ctx, const Named& params, const std::string& store, bool ownAccount) {
    const std::string slips = StoreCondition(store, "m.Sale_Place");
    // A given account narrows the till entries to it; otherwise the accounts of the chosen store
    // count. Sale lines and payments follow the store in both cases.
    const std::string accounts =
        ownAccount ? "k.Bank_Code = @a"
                   : "k.Bank_Code in (select b.Bank_Code from Comm_Cash_Bank b where b.Admin_Code = @c and " +
                         StoreCondition(store, "b.Sale_Place_Code") + ")";
    // The sort goes by writing time, then slips before till entries (k0), then slip number, so
    // that two slips of the same moment do not mix. Within a slip, lines come before payments
    // (k2), each by Seq. The parts of the union must keep the same column order, and k2 stays last
    // because DayReport takes it off the end.
    return ctx.db.Query(
        "select ij_Date, User_Id, User_Name, JNO, ACNo, Remk, G_Stand, G_Qty, G_Price, MeaChul_Amt, IpKum_Amt, k2 "
        "from ("
        " select m.in_date as k1, 0 as k0, t.Sl_No as k3, 0 as k2, t.Seq as k4, m.MeaChul_date as ij_Date,"
        "  ifnull(m.user_id, '') as User_Id, ifnull(m.User_name, '') as User_Name, t.Sl_No as JNO, '' as ACNo,"
        "  case when m.Remk = 'POS 매출취소' then '매출취소 ' else '' end || ifnull(t.G_name, '') as Remk,"
        "  ifnull(t.G_Stand, '') as G_Stand, " + SignedByKind("ifnull(t.G_Qty, 0)", "t.subul_kind") +
            " as G_Qty, ifnull(t.G_Price, 0) as G_Price, " + SignedByKind("ifnull(t.Amt, 0)", "t.subul_kind") +
            " as MeaChul_Amt, 0 as IpKum_Amt"
        " from Sale_MeaChulM m join Sale_MeaChulT t on t.Admin_Code = m.Admin_Code and t.Sl_No = m.Sl_No"
        " where m.Admin_Code = @c and m.MeaChul_date = @d and " +
            slips +
            " union all"
            " select m.in_date, 0, i.sl_no, 1, i.Seq, ifnull(i.ac_date, m.MeaChul_date), ifnull(m.user_id, ''),"
            "  ifnull(m.User_name, ''), i.sl_no, ifnull(i.ac_no, ''),"
            "  case i.subul_kind when '723' then '카드입금' when '722' then '통장입금' else '현금입금' end,"
            "  '', 0, 0, 0, ifnull(i.hap_amt, 0)"
            " from Sale_MeaChulM m join Acct_IpJi_Info i on i.Admin_Code = m.Admin_Code and i.sl_no = m.Sl_No"
            " where m.Admin_Code = @c and m.MeaChul_date = @d and " +
            slips +
            " union all"
            " select k.in_date, 1, k.KL_No, 2, 0, k.KL_Date, '', '', k.KL_No, k.KL_No,"
            "  case k.DC_Gubun when 'C' then @tin else @tout end, ifnull(k.Remk, ''), 0, 0, 0, ifnull(k.Amt, 0)"
            " from Acct_Account k where k.Admin_Code = @c and k.KL_Date = @d and k.Account_Code = '10100' and " +
            accounts + ") order by k1, k0, k3, k2, k4",
        {}, params);
}

}  // namespace

// Puts the report together from top to bottom: the balance carried from earlier in the month, the
// floats, the day's rows and, if asked for, the day and month totals. The arguments are company,
// day, totals flag, store and account.
db::ResultSet DayReport(ProcContext& ctx, const ProcArgs& a, const DayReportKinds& kinds) {
    a.Expect(kinds.procedure, 5);
    const std::string company = a.Text(0), day = a.Text(1), store = a.Text(3), account = a.Text(4);
    // Any value other than a capital Y leaves the two total rows out.
    const bool totals = a.Text(2) == "Y";
    CheckDateArgument(kinds.procedure, day);
    if (!IsDay(day))
        Raise(Failure::BadCall, {std::string(kinds.procedure) + ": the day '" + day + "' is not yyyy-mm-dd"});
    // One list serves all the queries, though not each of them uses every name. The first eight
    // characters of 2024-03-15 are "2024-03-", which with "01" gives the start of the month.
    const Named params{{"c", company},
                       {"d", day},
                       {"m1", day.substr(0, 8) + "01"},
                       {"s", store},
                       {"a", account},
                       {"tin", std::string(kinds.tillIn)},
                       {"tout", std::string(kinds.tillOut)}};

    const auto [carriedSales, carriedPaid] = Sums(ctx, params, store);
    // Seq counts the entries of a store's float on a day and the highest one applies: of entries
    // 1, 2 and 3 only the amount of 3 is shown.
    const db::ResultSet floats =
        ctx.db.Query("select f.S_Amt from COMM_POS_SIJEA f where f.admin_code = @c and f.in_date = @d and " +
                         StoreCondition(store, "f.Sale_Place_code") +
                         " and f.Seq = (select max(g.Seq) from COMM_POS_SIJEA g where g.admin_code = f.admin_code and"
                         " g.Sale_Place_code = f.Sale_Place_code and g.in_date = f.in_date) order by f.Sale_Place_code",
                     {}, params);
    db::ResultSet rows = DayRows(ctx, params, store, !account.empty());

    // The columns must match the cells of Row and the select list of DayRows without its kind.
    db::ResultSet out;
    for (const char* name : {"ij_Date", "User_Id", "User_Name", "JNO", "ACNo", "Remk", "G_Stand"})
        out.columns.push_back({name, db::adVarChar});
    for (const char* name : {"G_Qty", "G_Price", "MeaChul_Amt", "IpKum_Amt"})
        out.columns.push_back({name, db::adDouble});
    // The 3 stands for the carried row and the two total rows.
    out.rows.reserve(rows.rows.size() + floats.rows.size() + 3);
    out.rows.push_back(Row(day, "", "전일이월잔액", carriedSales, carriedPaid));
    // The float is shown in the received column but does not go into dayPaid, so the totals leave
    // it out.
    for (const auto& f : floats.rows) out.rows.push_back(Row(day, "기본시제", "기본시제", 0, Money(f[0]).Number()));
    double daySales = 0, dayPaid = 0;
    for (auto& r : rows.rows) {
        const long long kind = static_cast<long long>(r.back().NumberOrZero());
        // The kind has to be read before it is removed; after that the row has the eleven cells of
        // the output.
        r.pop_back();
        // Cells from index 7 on are the number columns. Making each a number first is what allows
        // the Number() calls below.
        for (size_t c = 7; c < r.size(); ++c) r[c] = Money(r[c]);
        // Till entries (kind 2) are listed but added to neither sum. The sums are taken before the
        // row is moved away.
        if (kind == 0) daySales += r[9].Number();
        if (kind == 1) dayPaid += r[10].Number();
        out.rows.push_back(std::move(r));
    }
    if (totals) {
        out.rows.push_back(Row(day, "", "일계", daySales, dayPaid));
        // The carried sums end the day before, so nothing is counted twice: 100000 carried and
        // 30000 today give 130000 for the month.
        out.rows.push_back(Row(day, "", "월계", carriedSales + daySales, carriedPaid + dayPaid));
    }
    return out;
}

}  // namespace erp_sandbox
