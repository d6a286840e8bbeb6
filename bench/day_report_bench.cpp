// The daily report's search against its procedure alone, on the ERP sandbox
// with 1,000,000 sale lines:
// - data: 100 days of sales up to the report day, 2,000 slips a day of five
//   lines each, every slip paid in cash or by card, a till deposit and a
//   withdrawal each day; written in one transaction with prepared inserts;
// - ours: the search button of the headless daily report screen, from the
//   click to the filled grid (the procedure's rows, the row styling, the
//   running balance, the summary line);
// - reference: the same procedure call on an open connection to the same
//   database, its rows walked.
// The report day then has 10,000 sale lines, 2,000 payments and the till's
// entries, and the month's totals read the eleven days before it.
// Target: the search within 1.5x the procedure alone.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/bench_pairs.h"
#include "bench/scratch_folder.h"
#include "erp-sandbox/sandbox.h"
#include "erp-sandbox/sqlite.h"
#include "platform/db/connection.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/sys/clock.h"
#include "platform/sys/config.h"
#include "platform/sys/process.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/login.h"
#include "pos/reports/day_report.h"
#include "pos/reports/frm_dayrpt.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"

namespace {

constexpr int kDays = 100, kSlipsPerDay = 2000, kLinesPerSlip = 5;  // 1,000,000 lines
constexpr const char* kCompany = "pelmardoxi";
constexpr const char* kReportDay = "2026-12-12";

// "yyyy-mm-dd" of the day `back` days before the report day.
std::string DayBefore(int back) {
    using namespace std::chrono;
    const year_month_day d{sys_days{year{2026} / December / 12} - days{back}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return text;
}

class Insert {
public:
    Insert(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) Fail(db);
    }
    ~Insert() { sqlite3_finalize(st_); }
    Insert& Text(int i, const std::string& v) {
        sqlite3_bind_text(st_, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert& Number(int i, double v) {
        sqlite3_bind_double(st_, i, v);
        return *this;
    }
    void Run() {
        if (sqlite3_step(st_) != SQLITE_DONE) Fail(sqlite3_db_handle(st_));
        sqlite3_reset(st_);
    }

private:
    [[noreturn]] static void Fail(sqlite3* db) {
        std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    sqlite3_stmt* st_ = nullptr;
};

void FillSales(const std::filesystem::path& company) {
    erp_sandbox::SqliteDb db(company, false);
    sqlite3* h = db.Handle();
    db.Script("begin");
    Insert head(h,
                "insert into Sale_MeaChulM (Admin_Code, Sl_No, MeaChul_date, Jumun_Gu, Comp_no, user_id, User_name, "
                "MeaChul_Amt, Remk, Sale_Place, in_user, in_date) values (?1, ?2, ?3, 'POS', 'G0001', '', '', ?4, "
                "'POS 매출', '001', 'fenwadiro', ?5)");
    Insert line(h,
                "insert into Sale_MeaChulT (Admin_Code, Sl_No, Seq, ChangGo_Code, subul_kind, G_Code, G_name, G_Stand, "
                "G_Price, PanMeaDanGa, G_Qty, Amt, in_user, in_date) values (?1, ?2, ?3, '101', '221', ?4, ?5, '1L', "
                "?6, ?6, ?7, ?8, 'fenwadiro', ?9)");
    Insert pay(h,
               "insert into Acct_IpJi_Info (Admin_Code, ac_no, ac_date, sl_no, comp_no, subul_kind, remk, bank_code, "
               "hap_amt, in_user, stts, in_date) values (?1, ?2, ?3, ?4, 'G0001', ?5, 'POS 고객매출', ?6, ?7, "
               "'fenwadiro', '0', ?8)");
    Insert till(
        h,
        "insert into Acct_Account (Admin_Code, KL_No, KL_Date, KL_Gubun, Bank_Code, Account_Code, DC_Gubun, "
        "Remk, Amt, in_user, in_date) values (?1, ?2, ?3, 'B', '1010001', '10100', ?4, ?5, ?6, 'fenwadiro', ?7)");
    for (int back = kDays - 1; back >= 0; --back) {
        const std::string day = DayBefore(back);
        std::string compact = day.substr(0, 4) + day.substr(5, 2) + day.substr(8, 2);
        till.Text(1, kCompany).Text(2, "KL" + compact + "0001").Text(3, day).Text(4, "C");
        till.Text(5, "POS 당일 시재 입금").Number(6, 100000).Text(7, day + " 08:50:00").Run();
        for (int s = 0; s < kSlipsPerDay; ++s) {
            char slip[32], when[32];
            std::snprintf(slip, sizeof slip, "P%s%05d", compact.c_str(), s + 1);
            const int second = 9 * 3600 + s * 20;  // 09:00:00 and every 20 seconds after
            std::snprintf(when, sizeof when, "%s %02d:%02d:%02d", day.c_str(), second / 3600, second / 60 % 60,
                          second % 60);
            double total = 0;
            for (int l = 1; l <= kLinesPerSlip; ++l) {
                const int goods = 1 + (s * kLinesPerSlip + l) % 1000;
                const double price = 500 + (goods * 37 % 300) * 100.0, qty = 1 + l % 2;
                total += price * qty;
                char code[16];
                std::snprintf(code, sizeof code, "9801234%05d0", goods);
                line.Text(1, kCompany).Text(2, slip).Number(3, l).Text(4, code);
                line.Text(5, "상품 " + std::to_string(goods)).Number(6, price).Number(7, qty).Number(8, price * qty);
                line.Text(9, when).Run();
            }
            head.Text(1, kCompany).Text(2, slip).Text(3, day).Number(4, total).Text(5, when).Run();
            const bool card = s % 3 == 0;
            pay.Text(1, kCompany).Text(2, std::string("A") + (slip + 1)).Text(3, day).Text(4, slip);
            pay.Text(5, card ? "723" : "722").Text(6, card ? "" : "1010001").Number(7, total).Text(8, when).Run();
        }
        till.Text(1, kCompany).Text(2, "KL" + compact + "0002").Text(3, day).Text(4, "D");
        till.Text(5, "POS 당일 시재 출금 (본사)").Number(6, 50000).Text(7, day + " 21:30:00").Run();
    }
    db.Script("commit");
    db.Script("analyze");
}

}  // namespace

int main() {
    const std::filesystem::path dir = bench::ScratchFolder("dayrpt-bench");
    const std::filesystem::path manage = dir / "ERP_Manage.sqlite";
    std::printf("making the ERP sandbox with %d sale lines in %s ...\n", kDays * kSlipsPerDay * kLinesPerSlip,
                dir.c_str());
    std::fflush(stdout);
    const auto made = bench::Clock::now();
    erp_sandbox::CreateSandbox(manage);
    FillSales(dir / "Moriq_pelmardoxi.sqlite");
    std::printf("made in %.1f s\n", std::chrono::duration<double>(bench::Clock::now() - made).count());

    sys::PlatformConfig config;
    config.registryFile = dir / "registry.ini";
    sys::SetConfig(config);
    sys::SetProgramFolder(dir);
    sys::SetCommand(kTestModeWord);
    sys::SetFixedNow(vb::Date{2026, 12, 12, 22, 0, 0, 0});
    double clock = 0;
    sys::SetElapsedSecondsSource([&clock] { return clock += 1; });
    sys::SetEndProgramHook(sys::ThrowProgramEnd);
    db::SetDefaultBackend(erp_sandbox::MakeBackend(manage));
    auto& ui = forms::headless::Install();

    Frm_Sale& sale = forms::Instance<Frm_Sale>();
    sale.Show();
    if (!ui.Boxes().empty()) {
        std::fprintf(stderr, "the sale screen did not start: %s\n", ui.Boxes().front().prompt.c_str());
        return 1;
    }
    auto& report = forms::Instance<reports::Frm_DayRpt>();
    report.Show();

    int rows = 0;
    bool wrong = false;
    db::Connection bare;
    bare.Open(G_ConnMain);
    bench::PairTable table("daily report on the ERP sandbox, 1,000,000 sale lines", 9);
    for (const char* version : {"3", "2"}) {
        G_PosVer = version;
        const auto v = reports::DayReportVersionOf(G_PosVer);
        report.DT_From.SetValue(vb::Date{2026, 12, 12, 0, 0, 0, 0});
        const std::string call = report.SearchCall(v, false);
        if (call.find(kReportDay) == std::string::npos || call.find("'001'") == std::string::npos) wrong = true;
        auto search = [&] {
            forms::user::Click(report.btnSearch);
            rows = report.sps.MaxRows();
            if (rows < kSlipsPerDay * (kLinesPerSlip + 1) || !ui.Boxes().empty()) wrong = true;
        };
        auto procedure = [&] {
            db::Recordset rs = bare.Query(call, 0);
            int n = 0;
            for (; !rs.Eof(); rs.MoveNext()) ++n;
            if (n < kSlipsPerDay * (kLinesPerSlip + 1)) wrong = true;
            bench::Keep(n);
        };
        table.Run(std::string("search v") + version + " vs procedure", 1, 0, search, procedure, "ours/ref <= 1.5");
        std::printf("  (grid rows: %d; summary: %s)\n", rows, report.LblSiJea.Caption().c_str());
    }
    bare.Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (wrong) {
        std::fprintf(stderr, "a search or a call did not give the day's rows%s%s\n", ui.Boxes().empty() ? "" : ": ",
                     ui.Boxes().empty() ? "" : ui.Boxes().front().prompt.c_str());
        return 1;
    }
    return 0;
}
