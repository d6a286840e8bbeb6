// Procedures of the stock screens and the customer export: the stock state
// per goods and warehouse (plain, or with synchronised goods counted as their
// representative goods), the movements of one goods item, and one brand's
// week of sales and stock for the customer export.
//
// Stock in a warehouse is what its receipts (JeGo_IpGo) brought in less what
// the sale lines (Sale_MeaChulT) took out: a line of kind 22x takes its
// quantity out, a return (21x) brings it back, and the cancelling slip of a
// cancel carries the quantities negated, so it puts them back.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "erp-sandbox/errors.h"
#include "erp-sandbox/procedures.h"
#include "erp-sandbox/tsql_dates.h"
#include "platform/sys/clock.h"

namespace erp_sandbox {
namespace {

using Named = std::vector<std::pair<std::string, db::Value>>;

// Whole won, halves to the even neighbour (the default rounding mode).
double Won(double v) { return std::nearbyint(v); }

// The day `months` months before today, "yyyy-mm-dd" (the day of the month
// kept where the earlier month has it, else its last day).
std::string MonthsAgo(int months) {
    const vb::Date now = sys::Now();
    int total = now.year * 12 + (now.month - 1) - months;
    const int year = total / 12, month = total % 12 + 1;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = kDays[month - 1];
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) last = 29;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, now.day < last ? now.day : last);
    return buf;
}

// The warehouses a stock query covers: the one named (all when none is),
// limited by the store: "ALL" any, "NOT" those of no store, else the store's
// warehouses in use.
const char* const kWarehouses =
    "W as (select X.Code as ChangGo_Code, ifnull(X.Name, '') as ChangGo_Name from Comm_CodeX X "
    "where X.Admin_Code = :co and X.Kind = '010' and (:wh = '' or X.Code = :wh) and (:store in ('', 'ALL') "
    "or (:store = 'NOT' and not exists (select 1 from Comm_Sale_Place_ChangGo C where C.Admin_Code = X.Admin_Code "
    "and C.ChangGo_Code = X.Code and C.Stts = '1')) or exists (select 1 from Comm_Sale_Place_ChangGo C where "
    "C.Admin_Code = X.Admin_Code and C.ChangGo_Code = X.Code and C.Sale_Place_Code = :store and C.Stts = '1')))";

// Signed quantity a sale line takes out of stock.
const char* const kOut = "case substr(T.subul_kind, 1, 2) when '22' then T.G_Qty when '21' then -T.G_Qty else 0 end";

// One goods item in one warehouse, with its representative goods.
struct StockLine {
    std::string code, name, stand, maker, warehouse, warehouseName;
    double qty = 0, waiting = 0, base = 0, cost = 0;
    std::string rep, repName, repStand, repMaker;
};

std::vector<StockLine> StockLines(ProcContext& ctx, const ProcArgs& a, bool daiPyo) {
    const int months = std::atoi(a.Text(6).c_str());
    const std::string exists = a.Text(7);
    const bool recent = months > 0 && (exists == "Y" || exists == "N");
    // Each goods item's figures are found through the goods indexes of the
    // receipts, the sale lines and the held lines, so only its own rows are
    // read (not every table grouped whole); the cost subquery runs for the
    // cost method asked for only.
    const std::string sql =
        std::string("with ") + kWarehouses +
        ", G as (select G.*, case when ifnull(G.DaiPyo_G_Code, '') = '' then G.G_Code else G.DaiPyo_G_Code end "
        "as Rep from Comm_Goods G where G.Admin_Code = :co)"
        " select G.G_Code, ifnull(G.G_Name, ''), ifnull(G.G_Stand, ''), ifnull(G.G_JeaJoChe, ''), W.ChangGo_Code, "
        "W.ChangGo_Name, "
        "ifnull((select sum(P.Qty) from JeGo_IpGo P where P.Admin_Code = :co and P.G_Code = G.G_Code and "
        "P.ChangGo_Code = W.ChangGo_Code and P.stts <> '9'), 0) - ifnull((select sum(" +
        kOut +
        ") from Sale_MeaChulT T join Sale_MeaChulM M on M.Admin_Code = T.Admin_Code and M.Sl_No = T.Sl_No "
        "where T.Admin_Code = :co and T.G_Code = G.G_Code and T.ChangGo_Code = W.ChangGo_Code and "
        "M.stts <> '9'), 0), "
        "ifnull((select sum(T.G_Qty) from Sale_MeaChulT_POS_BoRyu T join Sale_MeaChulM_POS_BoRyu M on "
        "M.Admin_Code = T.Admin_Code and M.Br_No = T.Br_No where T.Admin_Code = :co and T.G_Code = G.G_Code and "
        "T.ChangGo_Code = W.ChangGo_Code and ifnull(M.OffSet_Sl_No, '') = '' and M.stts <> '9'), 0), "
        "ifnull(G.G_GiJunJeaGo, 0), "
        "ifnull(case when :method = '1' then (select case when sum(P.Qty) = 0 then 0 else sum(P.Qty * P.DanGa) / "
        "sum(P.Qty) end from JeGo_IpGo P where P.Admin_Code = :co and P.G_Code = G.G_Code and P.stts <> '9') "
        "else (select L.DanGa from JeGo_IpGo L where L.Admin_Code = :co and L.G_Code = G.G_Code and "
        "L.stts <> '9' order by L.IpGo_Date desc, L.IpGo_No desc, L.Seq desc limit 1) end, 0), G.Rep, "
        "ifnull(R.G_Name, ifnull(G.G_Name, '')), ifnull(R.G_Stand, ifnull(G.G_Stand, '')), "
        "ifnull(R.G_JeaJoChe, ifnull(G.G_JeaJoChe, '')) "
        "from G cross join W "
        "left join Comm_Goods R on R.Admin_Code = G.Admin_Code and R.G_Code = G.Rep "
        "where (:deleted = 'Y' or G.stts <> '9') "
        "and (:code = '' or G.G_Code = :code or (:daipyo = 1 and G.Rep = :code)) "
        "and (:name = '' or instr(lower(ifnull(G.G_Name, '')), lower(:name)) > 0) "
        "and (:recent = 0 or (:withsales = 'Y') = exists (select 1 from Sale_MeaChulT T2 join Sale_MeaChulM M2 on "
        "M2.Admin_Code = T2.Admin_Code and M2.Sl_No = T2.Sl_No where T2.Admin_Code = G.Admin_Code and T2.G_Code = "
        "G.G_Code and substr(T2.subul_kind, 1, 2) = '22' and M2.stts <> '9' and M2.MeaChul_date >= :since)) "
        "order by " +
        std::string(daiPyo ? "G.Rep, " : "") + "G.G_Code, W.ChangGo_Code";
    const db::ResultSet rs = ctx.db.Query(sql, {},
                                          Named{{"co", a.Text(0)},
                                                {"store", a.Text(1)},
                                                {"code", a.Text(2)},
                                                {"name", a.Text(3)},
                                                {"wh", a.Text(4)},
                                                {"deleted", a.Text(5)},
                                                {"recent", recent ? 1 : 0},
                                                {"withsales", exists},
                                                {"since", MonthsAgo(months)},
                                                {"method", a.Text(10)},
                                                {"daipyo", daiPyo ? 1 : 0}});
    std::vector<StockLine> lines;
    lines.reserve(rs.rows.size());
    for (const auto& r : rs.rows) {
        StockLine l;
        l.code = r[0].TextOrEmpty();
        l.name = r[1].TextOrEmpty();
        l.stand = r[2].TextOrEmpty();
        l.maker = r[3].TextOrEmpty();
        l.warehouse = r[4].TextOrEmpty();
        l.warehouseName = r[5].TextOrEmpty();
        l.qty = r[6].NumberOrZero();
        l.waiting = r[7].NumberOrZero();
        l.base = r[8].NumberOrZero();
        l.cost = Won(r[9].NumberOrZero());
        l.rep = r[10].TextOrEmpty();
        l.repName = r[11].TextOrEmpty();
        l.repStand = r[12].TextOrEmpty();
        l.repMaker = r[13].TextOrEmpty();
        lines.push_back(std::move(l));
    }
    return lines;
}

db::ResultSet StockResult() {
    db::ResultSet out;
    for (const char* c : {"G_Code", "G_Name", "G_Stand", "G_JeaJoChe", "ChangGo_Code", "ChangGo_Name"})
        out.columns.push_back({c, db::adVarChar});
    for (const char* c : {"Qty", "YQty", "G_GiJunJeaGo", "GYqty", "JeGo_DanGa", "JeGo_ChongAig"})
        out.columns.push_back({c, db::adNumeric});
    return out;
}

// Appends a row; `value` is the stock value (quantity times unit cost for
// one goods item, the members' sum for a representative's row).
void AddStockRow(db::ResultSet& out, const StockLine& l, double value, bool notZero) {
    if (notZero && l.qty == 0) return;
    const double planned = std::max(0.0, l.base - (l.qty - l.waiting));
    out.rows.push_back({l.code, l.name, l.stand, l.maker, l.warehouse, l.warehouseName, l.qty, l.waiting, l.base,
                        planned, l.cost, value});
}

// The stock state. 11 arguments: company, store ("ALL" every store, "NOT"
// warehouses of no store), goods code, part of the goods name, warehouse ('':
// every one), 'Y' to include deleted goods, months and 'Y'/'N' (goods with /
// without sales in those months; 0 months: no such filter), 'Y' to leave out
// zero stock, 'Y' for summary rows, cost method. One row per goods and
// warehouse.
//
// With representative goods (`daiPyo`), goods synchronised with a
// representative count as that one: without summary rows each group is one
// row under the representative's code and name; with them the members' rows
// come first and the group's row follows with the warehouse code "xxx".
db::ResultSet StockState(ProcContext& ctx, const ProcArgs& a, bool daiPyo, const char* name) {
    a.Expect(name, 11);
    const std::vector<StockLine> lines = StockLines(ctx, a, daiPyo);
    const bool notZero = a.Text(8) == "Y", summary = a.Text(9) == "Y";
    db::ResultSet out = StockResult();
    if (!daiPyo) {
        for (const StockLine& l : lines) AddStockRow(out, l, Won(l.qty * l.cost), notZero);
        return out;
    }
    // Groups by representative and warehouse, in the lines' order.
    std::vector<std::vector<const StockLine*>> groups;
    std::map<std::pair<std::string, std::string>, size_t> index;
    for (const StockLine& l : lines) {
        const auto key = std::make_pair(l.rep, l.warehouse);
        const auto it = index.find(key);
        if (it == index.end()) {
            index.emplace(key, groups.size());
            groups.push_back({&l});
        } else {
            groups[it->second].push_back(&l);
        }
    }
    for (const auto& g : groups) {
        if (g.size() == 1) {
            AddStockRow(out, *g[0], Won(g[0]->qty * g[0]->cost), notZero);
            continue;
        }
        StockLine total = *g[0];
        total.code = total.rep;
        total.name = total.repName;
        total.stand = total.repStand;
        total.maker = total.repMaker;
        total.qty = total.waiting = total.base = 0;
        double value = 0;
        for (const StockLine* l : g) {
            total.qty += l->qty;
            total.waiting += l->waiting;
            total.base += l->base;
            value += Won(l->qty * l->cost);
            if (summary) AddStockRow(out, *l, Won(l->qty * l->cost), notZero);
        }
        total.cost = total.qty != 0 ? Won(value / total.qty) : 0;
        if (summary) {
            total.warehouse = "xxx";
            total.warehouseName = "대표상품 합계";
        }
        AddStockRow(out, total, value, notZero);
    }
    return out;
}

// The movements of one goods item. 3 arguments: company, goods code,
// warehouse ('' every warehouse). Receipts come in; sale lines go out (a
// return comes in), in date order, receipts before sales of the same day.
// With representative goods the movements of every goods synchronised with
// the code count too.
db::ResultSet Movements(ProcContext& ctx, const ProcArgs& a, bool daiPyo, const char* name) {
    a.Expect(name, 3);
    // The goods asked for and (with representative goods) those synchronised
    // with it, as a list the goods indexes of both tables are sought with.
    const std::string goods =
        "%1.G_Code in (select :code union select G.G_Code from Comm_Goods G where :daipyo = 1 and "
        "G.Admin_Code = :co and G.DaiPyo_G_Code = :code)";
    auto forTable = [&](const std::string& alias) {
        std::string s = goods;
        for (size_t p; (p = s.find("%1")) != std::string::npos;) s.replace(p, 2, alias);
        return s;
    };
    const std::string sql =
        "select Subul_Date, Subul_GuBun, JNO, Ger_Name, ChangGo_Code, ChangGo_Name, IpGo_Qty, ChulGo_Qty, BS_Qty "
        "from (select P.IpGo_Date as Subul_Date, '구매입고' as Subul_GuBun, P.IpGo_No as JNO, "
        "ifnull(GC.GereaChei_Name, '') as Ger_Name, P.ChangGo_Code as ChangGo_Code, ifnull(X.Name, '') as "
        "ChangGo_Name, P.Qty as IpGo_Qty, 0 as ChulGo_Qty, 0 as BS_Qty, 0 as Ord, P.Seq as Seq "
        "from JeGo_IpGo P left join Comm_CodeX X on X.Admin_Code = P.Admin_Code and X.Kind = '010' and X.Code = "
        "P.ChangGo_Code left join Comm_GereaChei GC on GC.Admin_Code = P.Admin_Code and GC.GereaChei_Code = "
        "P.GereaChei_Code where P.Admin_Code = :co and P.stts <> '9' and (:wh = '' or P.ChangGo_Code = :wh) and " +
        forTable("P") +
        " union all select M.MeaChul_date, ifnull(K.Name, T.subul_kind), T.Sl_No, coalesce(nullif(M.User_name, ''), "
        "GC.GereaChei_Name, ''), T.ChangGo_Code, ifnull(X.Name, ''), case when substr(T.subul_kind, 1, 2) = '21' "
        "then T.G_Qty else 0 end, case when substr(T.subul_kind, 1, 2) = '22' then T.G_Qty else 0 end, "
        "ifnull(T.BS_Qty, 0), 1, T.Seq from Sale_MeaChulT T join Sale_MeaChulM M on M.Admin_Code = T.Admin_Code "
        "and M.Sl_No = T.Sl_No left join Comm_CodeX K on K.Admin_Code = T.Admin_Code and K.Kind = '002' and "
        "K.Code = T.subul_kind left join Comm_CodeX X on X.Admin_Code = T.Admin_Code and X.Kind = '010' and "
        "X.Code = T.ChangGo_Code left join Comm_GereaChei GC on GC.Admin_Code = M.Admin_Code and "
        "GC.GereaChei_Code = M.Comp_no where T.Admin_Code = :co and M.stts <> '9' and (:wh = '' or "
        "T.ChangGo_Code = :wh) and " +
        forTable("T") + ") order by Subul_Date, Ord, JNO, Seq";
    return ctx.db.Query(sql, {},
                        Named{{"co", a.Text(0)}, {"code", a.Text(1)}, {"wh", a.Text(2)}, {"daipyo", daiPyo ? 1 : 0}});
}

// The customer export: named arguments @Admin_Code, @ChangGo_Code,
// @Brand_Code, @SDate, @EDate. One row per goods of the brand that sold,
// came back or holds stock in the warehouse: g_onCode (the goods' code at the
// customer), saleQty and returnQty of the week, JeGoQty the stock at the end
// of its last day.
db::ResultSet CustomerExport(ProcContext& ctx, const ProcArgs& a) {
    for (const char* arg : {"Admin_Code", "ChangGo_Code", "Brand_Code", "SDate", "EDate"})
        if (!a.Has(arg)) Raise(Failure::BadCall, {std::string("Moriq_SP_POS_Meachul_Tirlo needs @") + arg});
    for (const char* date : {"SDate", "EDate"}) CheckDateArgument("Moriq_SP_POS_Meachul_Tirlo", a.Named(date));
    const std::string sql =
        std::string(
            "with S as (select T.G_Code, sum(case when M.MeaChul_date between :sdate and :edate and "
            "substr(T.subul_kind, 1, 2) = '22' then T.G_Qty else 0 end) as Sold, sum(case when "
            "M.MeaChul_date between :sdate and :edate and substr(T.subul_kind, 1, 2) = '21' then T.G_Qty "
            "else 0 end) as Returned, sum(case when M.MeaChul_date <= :edate then ") +
        kOut +
        " else 0 end) as Out from Sale_MeaChulT T join Sale_MeaChulM M on M.Admin_Code = T.Admin_Code and "
        "M.Sl_No = T.Sl_No where T.Admin_Code = :co and T.ChangGo_Code = :wh and M.stts <> '9' group by T.G_Code)"
        ", I as (select G_Code, sum(Qty) as Qty from JeGo_IpGo where Admin_Code = :co and ChangGo_Code = :wh and "
        "stts <> '9' and IpGo_Date <= :edate group by G_Code)"
        " select G.G_OnCode as g_onCode, ifnull(S.Sold, 0) as saleQty, ifnull(S.Returned, 0) as returnQty, "
        "ifnull(I.Qty, 0) - ifnull(S.Out, 0) as JeGoQty from Comm_Goods G left join S on S.G_Code = G.G_Code "
        "left join I on I.G_Code = G.G_Code where G.Admin_Code = :co and G.G_Brand = :brand and G.stts <> '9' "
        "and (ifnull(S.Sold, 0) <> 0 or ifnull(S.Returned, 0) <> 0 or ifnull(I.Qty, 0) - ifnull(S.Out, 0) <> 0) "
        "order by G.G_Code";
    return ctx.db.Query(sql, {},
                        Named{{"co", a.Named("Admin_Code")},
                              {"wh", a.Named("ChangGo_Code")},
                              {"brand", a.Named("Brand_Code")},
                              {"sdate", a.Named("SDate")},
                              {"edate", a.Named("EDate")}});
}

}  // namespace

void RegisterStockProcedures() {
    RegisterProcedure("Moriq_Sp_JeGo_State_POS", [](ProcContext& ctx, const ProcArgs& a) {
        return StockState(ctx, a, false, "Moriq_Sp_JeGo_State_POS");
    });
    RegisterProcedure("Moriq_Sp_JeGo_State_Apply_DaiPyo_POS", [](ProcContext& ctx, const ProcArgs& a) {
        return StockState(ctx, a, true, "Moriq_Sp_JeGo_State_Apply_DaiPyo_POS");
    });
    RegisterProcedure("Moriq_Sp_JeGo_SuBul_State", [](ProcContext& ctx, const ProcArgs& a) {
        return Movements(ctx, a, false, "Moriq_Sp_JeGo_SuBul_State");
    });
    RegisterProcedure("Moriq_Sp_JeGo_SuBul_State_Apply_DaiPyo", [](ProcContext& ctx, const ProcArgs& a) {
        return Movements(ctx, a, true, "Moriq_Sp_JeGo_SuBul_State_Apply_DaiPyo");
    });
    RegisterProcedure("Moriq_SP_POS_Meachul_Tirlo", CustomerExport);
}

}  // namespace erp_sandbox
