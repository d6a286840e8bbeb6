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
#include "bench/day_sales.h"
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

}  // namespace

int main() {
    const std::filesystem::path dir = bench::ScratchFolder("dayrpt-bench");
    const std::filesystem::path manage = dir / "ERP_Manage.sqlite";
    std::printf("making the ERP sandbox with %d sale lines in %s ...\n", kDays * kSlipsPerDay * kLinesPerSlip,
                dir.c_str());
    std::fflush(stdout);
    const auto made = bench::Clock::now();
    erp_sandbox::CreateSandbox(manage);
    bench::FillSales(dir / "Moriq_pelmardoxi.sqlite", kCompany, kDays, kSlipsPerDay, kLinesPerSlip);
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
        table.Run(std::string("search v") + version + " vs procedure", 1, 0, search, procedure,
                  bench::Target::AtMost(1.5));
        std::printf("  (grid rows: %d; summary: %s)\n", rows, report.LblSiJea.Caption().c_str());
    }
    bare.Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (wrong) {
        std::fprintf(stderr, "a search or a call did not give the day's rows%s%s\n", ui.Boxes().empty() ? "" : ": ",
                     ui.Boxes().empty() ? "" : ui.Boxes().front().prompt.c_str());
    }
    return bench::ExitCode(!wrong);
}
