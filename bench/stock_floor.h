// The stock state's floor: the figures the stock screen's procedure answers
// (one row per goods and warehouse: stock, held quantity, base stock, what is
// still to order, unit cost and value), computed by one plain SQLite
// statement over the same tables, each goods' receipts, sale lines and held
// lines found through their goods indexes. Its rows are compared with the
// procedure's first; then both are timed: the procedure as the screen sends
// it on an open connection, the plain statement prepared once on the
// company file.
//
//   bench::StockFloor(table, "stock state 1,000 goods", statement, bare, companyFile);
#pragma once

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_pairs.h"
#include "erp-sandbox/sqlite.h"
#include "platform/db/connection.h"

namespace bench {

// Whole won, halves to the even neighbour, as the procedure rounds: the
// SQL text of that rounding of the column `x`.
inline std::string HalfEven(const std::string& x) {
    const std::string t = "cast(" + x + " as integer)";
    return "(case when abs(" + x + " - " + t + ") = 0.5 then " + t + " + case when " + t + " % 2 = 0 then 0 when " + x +
           " > 0 then 1 else -1 end else round(" + x + ") end)";
}

// The plain statement: ?1 company, ?2 store, ?3 warehouse ('' every one of
// the store), ?4 cost method ('1' weighted average of the receipts, else the
// last receipt's cost), ?5 1 to count goods synchronised with a
// representative as that one (each group of several is followed by its sum
// under the representative, warehouse "xxx"), ?6 'Y' to leave out zero
// stock. Goods not deleted, every warehouse of the store.
inline std::string StockPlainSql() {
    return std::string(
               "with W as (select X.Code as ChangGo_Code, ifnull(X.Name, '') as ChangGo_Name from Comm_CodeX X "
               "join Comm_Sale_Place_ChangGo C on C.Admin_Code = X.Admin_Code and C.ChangGo_Code = X.Code "
               "and C.Sale_Place_Code = ?2 and C.Stts = '1' where X.Admin_Code = ?1 and X.Kind = '010' "
               "and (?3 = '' or X.Code = ?3)), "
               "A as (select G.G_Code, ifnull(G.G_Name, '') as G_Name, ifnull(G.G_Stand, '') as G_Stand, "
               "ifnull(G.G_JeaJoChe, '') as G_JeaJoChe, W.ChangGo_Code, W.ChangGo_Name, G.G_GiJunJeaGo as Base, "
               "case when ?5 = 1 and ifnull(G.DaiPyo_G_Code, '') <> '' then G.DaiPyo_G_Code else G.G_Code end "
               "as Rep, "
               "ifnull((select sum(P.Qty) from JeGo_IpGo P where P.Admin_Code = ?1 and P.G_Code = G.G_Code "
               "and P.ChangGo_Code = W.ChangGo_Code and P.stts <> '9'), 0) - "
               "ifnull((select sum(case substr(T.subul_kind, 1, 2) when '22' then T.G_Qty when '21' then -T.G_Qty "
               "else 0 end) from Sale_MeaChulT T join Sale_MeaChulM M on M.Admin_Code = T.Admin_Code and "
               "M.Sl_No = T.Sl_No where T.Admin_Code = ?1 and T.G_Code = G.G_Code and T.ChangGo_Code = "
               "W.ChangGo_Code and M.stts <> '9'), 0) as Qty, "
               "ifnull((select sum(T.G_Qty) from Sale_MeaChulT_POS_BoRyu T join Sale_MeaChulM_POS_BoRyu M "
               "on M.Admin_Code = T.Admin_Code and M.Br_No = T.Br_No where T.Admin_Code = ?1 and T.G_Code = "
               "G.G_Code and T.ChangGo_Code = W.ChangGo_Code and ifnull(M.OffSet_Sl_No, '') = '' and "
               "M.stts <> '9'), 0) as YQty, "
               "ifnull(case when ?4 = '1' then (select case when sum(P.Qty) = 0 then 0 else "
               "sum(P.Qty * P.DanGa) / sum(P.Qty) end from JeGo_IpGo P where P.Admin_Code = ?1 and "
               "P.G_Code = G.G_Code and P.stts <> '9') else (select L.DanGa from JeGo_IpGo L where "
               "L.Admin_Code = ?1 and L.G_Code = G.G_Code and L.stts <> '9' order by L.IpGo_Date desc, "
               "L.IpGo_No desc, L.Seq desc limit 1) end, 0) as RawCost "
               "from Comm_Goods G cross join W where G.Admin_Code = ?1 and G.stts <> '9'), "
               "B as (select *, ") +
           HalfEven("RawCost") +
           " as Cost from A), "
           "F as (select *, " +
           HalfEven("Qty * Cost") +
           " as Value, count(*) over (partition by Rep, ChangGo_Code) as N from B) "
           "select G_Code, G_Name, G_Stand, G_JeaJoChe, ChangGo_Code, ChangGo_Name, Qty, YQty, Base, "
           "max(0, Base - (Qty - YQty)) as Planned, Cost, Value, Rep as K1, ChangGo_Code as K2, 0 as K3 "
           "from F where ?6 <> 'Y' or Qty <> 0 "
           "union all "
           "select F.Rep, ifnull(R.G_Name, ''), ifnull(R.G_Stand, ''), ifnull(R.G_JeaJoChe, ''), 'xxx', "
           "'대표상품 합계', sum(F.Qty), sum(F.YQty), sum(F.Base), max(0, sum(F.Base) - (sum(F.Qty) - "
           "sum(F.YQty))), case when sum(F.Qty) = 0 then 0 else " +
           HalfEven("(sum(F.Value) * 1.0 / sum(F.Qty))") +
           " end, sum(F.Value), F.Rep, F.ChangGo_Code, 1 from F left join Comm_Goods R on R.Admin_Code = ?1 "
           "and R.G_Code = F.Rep where F.N > 1 group by F.Rep, F.ChangGo_Code having ?6 <> 'Y' or sum(F.Qty) <> 0 "
           "order by K1, K2, K3, G_Code";
}

// The arguments of " exec Name 'a', 'b',0,..." without their quotes.
inline std::vector<std::string> StockArguments(const std::string& statement) {
    std::vector<std::string> args;
    const std::size_t exec = statement.find("exec ");
    std::size_t at = exec == std::string::npos ? 0 : statement.find(' ', exec + 5);
    at = at == std::string::npos ? statement.size() : statement.find_first_not_of(' ', at);
    std::string rest = at == std::string::npos ? "" : statement.substr(at);
    for (std::size_t from = 0; from <= rest.size();) {
        std::size_t end = rest.find(',', from);
        if (end == std::string::npos) end = rest.size();
        std::string a = rest.substr(from, end - from);
        const std::size_t b = a.find_first_not_of(' '), e = a.find_last_not_of(' ');
        a = b == std::string::npos ? "" : a.substr(b, e - b + 1);
        if (a.size() >= 2 && a.front() == '\'' && a.back() == '\'') a = a.substr(1, a.size() - 2);
        args.push_back(a);
        from = end + 1;
    }
    return args;
}

// The plain statement on the company file, prepared once, its arguments
// bound.
class StockPlain {
public:
    // `args`: the procedure's eleven arguments.
    StockPlain(const std::filesystem::path& company, const std::vector<std::string>& args, bool daiPyo)
        : db_(company, false) {
        const std::string sql = StockPlainSql();
        if (sqlite3_prepare_v2(db_.Handle(), sql.c_str(), -1, &st_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "the plain stock statement: %s\n", sqlite3_errmsg(db_.Handle()));
            std::exit(1);
        }
        for (int i : {0, 1, 4, 10, 8}) bound_.push_back(args[static_cast<std::size_t>(i)]);
        for (int i : {0, 1, 2, 3})
            sqlite3_bind_text(st_, i + 1, bound_[static_cast<std::size_t>(i)].c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(st_, 5, daiPyo ? 1 : 0);
        sqlite3_bind_text(st_, 6, bound_[4].c_str(), -1, SQLITE_STATIC);
    }
    ~StockPlain() { sqlite3_finalize(st_); }
    StockPlain(const StockPlain&) = delete;
    StockPlain& operator=(const StockPlain&) = delete;

    // Steps through every row; `row` (when given) sees each one's twelve values.
    int Walk(const std::function<void(sqlite3_stmt*)>& row = {}) {
        int n = 0;
        while (sqlite3_step(st_) == SQLITE_ROW) {
            if (row) row(st_);
            ++n;
        }
        sqlite3_reset(st_);
        return n;
    }

private:
    erp_sandbox::SqliteDb db_;
    sqlite3_stmt* st_ = nullptr;
    std::vector<std::string> bound_;
};

// The floor pair of a stock line; false when the floor does not cover the
// statement's search or its rows differ from the procedure's.
inline bool StockFloor(PairTable& table, const std::string& name, const std::string& statement, db::Connection& bare,
                       const std::filesystem::path& company) {
    const std::vector<std::string> args = StockArguments(statement);
    // The floor's statement covers the screen's search as it opens: no goods,
    // name or sales filter, summary rows.
    if (statement.find("Moriq_Sp_JeGo_State") == std::string::npos || args.size() != 11 || !args[2].empty() ||
        !args[3].empty() || args[5] != "N" || args[6] != "0" || args[9] != "Y") {
        std::fprintf(stderr, "%s: the floor covers the stock search as the screen opens only: %s\n", name.c_str(),
                     statement.c_str());
        return false;
    }
    StockPlain plain(company, args, statement.find("Apply_DaiPyo") != std::string::npos);

    // Rows compared first, in order: texts as they are, figures as numbers.
    std::vector<std::vector<std::string>> texts;
    std::vector<std::vector<double>> figures;
    {
        db::Recordset rs = bare.Query(statement, 0);
        for (; !rs.Eof(); rs.MoveNext()) {
            std::vector<std::string> t;
            std::vector<double> f;
            for (int c = 0; c < 6; ++c) t.push_back(rs[c].Value().TextOrEmpty());
            for (int c = 6; c < 12; ++c) f.push_back(rs[c].Value().NumberOrZero());
            texts.push_back(std::move(t));
            figures.push_back(std::move(f));
        }
    }
    std::size_t row = 0;
    std::string differs;
    const int rows = plain.Walk([&](sqlite3_stmt* st) {
        if (!differs.empty()) return;
        if (row >= texts.size()) {
            differs = "the plain statement has more rows";
            return;
        }
        for (int c = 0; c < 6; ++c) {
            const unsigned char* v = sqlite3_column_text(st, c);
            if (std::string(v ? reinterpret_cast<const char*>(v) : "") != texts[row][static_cast<std::size_t>(c)])
                differs = "row " + std::to_string(row + 1) + " column " + std::to_string(c + 1);
        }
        for (int c = 6; c < 12; ++c)
            if (std::fabs(sqlite3_column_double(st, c) - figures[row][static_cast<std::size_t>(c - 6)]) > 1e-6)
                differs = "row " + std::to_string(row + 1) + " column " + std::to_string(c + 1);
        ++row;
    });
    if (differs.empty() && static_cast<std::size_t>(rows) != texts.size())
        differs =
            "the procedure has " + std::to_string(texts.size()) + " rows, the plain statement " + std::to_string(rows);
    if (!differs.empty()) {
        std::fprintf(stderr, "%s: the procedure and the plain statement differ: %s\n", name.c_str(), differs.c_str());
        return false;
    }

    auto procedure = [&] {
        db::Recordset rs = bare.Query(statement, 0);
        int n = 0;
        for (; !rs.Eof(); rs.MoveNext()) ++n;
        Keep(n);
    };
    auto floor = [&] { Keep(plain.Walk()); };
    table.Run(name + " procedure vs plain SQL", 1, 0, procedure, floor, bench::Target::AtMost(2));
    std::printf("  (rows: %d, the same in both)\n", rows);
    return true;
}

}  // namespace bench
