// A till's days, soaked: 10,000 sales end to end on the ERP sandbox with the
// card-host double on loopback and the real payment library, headless. Each
// sale scans three goods and pays, alternately in cash and by card; it is
// posted, the approval recorded and the slips printed to the recording
// printer. Printed, each against its goal:
// - the last thousand sales against the first: time per sale and CPU time per
//   sale, each within 1.1x;
// - the resident memory's growth to the end from the program's start (the
//   till's: before its sale screen) and from the first sale, each below 5 MB;
// - the same run on 100,000 goods against the run on 1,000 (the program runs
//   both, the 1,000 first, each in a process of its own): time per sale within
//   1.5x.
//
// The run is five busy days, not one day of 10,000 sales: a business
// day's slip numbers have four digits (at most 9,999 slips a day, the stored
// format), and no till posts that many in one day. The clock (sys::Now) moves
// to the next day every 2,000 sales, and through the day by 15 seconds per
// sale (09:00 to about 17:20), so every sale completes.
//
// The card-host double runs in a process of its own (the built program, as
// the demo starts it): what it keeps of the approvals it granted is not in
// the figures. What the harness itself records per sale (the headless UI's
// message boxes and events, the recording printer's pages) is forgotten after
// each sale: the figures are the till's own.
//
// SOAK_GOODS=N makes the sandbox with N goods (100,000 by default; the sales
// scan goods spread over all of them). With more than 1,000 goods the same
// run at 1,000 goods goes first (this program again, SOAK_GOODS=1000) and
// its time per sale is printed beside this run's. SOAK_SALES=N runs N sales
// (at least 2,000: the windows stay a thousand).
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "bench/bench_pairs.h"
#include "bench/pole_display.h"
#include "bench/scratch_folder.h"
#include "erp-sandbox/sandbox.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/sys/clock.h"
#include "platform/sys/config.h"
#include "platform/sys/process.h"
#include "platform/vb/dates.h"
#include "pos/card/frm_card.h"
#include "pos/card/grant_journal.h"
#include "pos/card/ztbdll_binding.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/login.h"
#include "pos/payment/payment_complete.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"

namespace {

int kSales = 10000;
constexpr int kWindow = 1000;
int kGoods = 100000;
constexpr double kMostSlowdown = 1.1, kMostGrowthMb = 5, kMostGoodsSlowdown = 1.5;
const char* const kMeanLine = "  time per sale, whole run: ";
const char* const kCpuLine = "  CPU time per sale (the process's threads), whole run: ";

// CPU time of the process so far, all threads, in ms: on a shared machine
// the wall clock of a sale follows the other jobs' load, this much less.
double CpuMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}
// Sales per business day.
const int kDaySales = 2000;
const vb::Date kFirstDay{2026, 12, 14, 9, 0, 0};
const char* const kTrack = ";9410123412341234=25121010000000000000?";

std::string Barcode(int n) {
    char body[16];
    std::snprintf(body, sizeof body, "880%04d%05d", 1000 + n / 100000, n % 100000);
    return std::string(body) + erp_sandbox::Ean13CheckDigit(body);
}

// SQLite's heap in use, all and its page caches, in MB.
struct SqliteHeap {
    double all = 0, pages = 0;
};

SqliteHeap SqliteHeapNow() {
    sqlite3_int64 pages = 0, highest = 0;
    sqlite3_status64(SQLITE_STATUS_PAGECACHE_OVERFLOW, &pages, &highest, 0);
    constexpr double kMb = 1024.0 * 1024.0;
    return {static_cast<double>(sqlite3_memory_used()) / kMb, static_cast<double>(pages) / kMb};
}

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The card-host double's program on a free loopback port, approving every
// card, its log dropped; stopped with the object.
class HostProcess {
public:
    HostProcess() {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) ::dup2(null, STDERR_FILENO);
            ::close(out[0]);
            ::execl(CARD_HOST_DOUBLE_PATH, CARD_HOST_DOUBLE_PATH, "--port", "0", "--mode", "approve",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // "listening on 127.0.0.1:<port>" once it accepts.
        FILE* in = ::fdopen(out[0], "r");
        char line[128] = {};
        if (in && std::fgets(line, sizeof line, in)) {
            if (const char* colon = std::strrchr(line, ':')) port_ = std::atoi(colon + 1);
        }
        if (in) std::fclose(in);
    }
    ~HostProcess() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;
    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// The same run at 1,000 goods, by this program: its time and CPU time per
// sale (ms), or negative numbers when it did not run through; its exit code.
struct Reference {
    double mean = -1, cpu = -1;
    int exit = 1;
};

Reference ReferenceRun() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::string command = "SOAK_GOODS=1000 SOAK_SALES=" + std::to_string(kSales) + " '" + self.string() + "'";
    std::printf("the same run at 1,000 goods first ...\n");
    std::fflush(stdout);
    FILE* child = ::popen(command.c_str(), "r");
    if (!child) return {};
    double mean = -1, cpu = -1;
    char line[512];
    while (std::fgets(line, sizeof line, child)) {
        std::printf("  | %s", line);
        if (std::strncmp(line, kMeanLine, std::strlen(kMeanLine)) == 0) mean = std::atof(line + std::strlen(kMeanLine));
        if (std::strncmp(line, kCpuLine, std::strlen(kCpuLine)) == 0) cpu = std::atof(line + std::strlen(kCpuLine));
    }
    const int status = ::pclose(child);
    const int exit = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    if (exit != 0 && exit != 3) return {};
    return {mean, cpu, exit};
}

// A goal on a ratio: `ours` against `reference` (in `unit`) within `most`.
void Goal(const std::string& name, double ours, double reference, const char* unit, double most) {
    const double ratio = reference > 0 ? ours / reference : 0;
    const bool met = ratio <= most;
    std::printf("  %s: %.3f against %.3f %s, %.3fx (target <= %.2fx) %s\n", name.c_str(), ours, reference, unit, ratio,
                most, met ? "met" : "MISSED");
    char what[160];
    std::snprintf(what, sizeof what, "card soak: %s %.3fx, target <= %.2fx", name.c_str(), ratio, most);
    bench::Judge(met, what);
}

// A goal on memory growth: from `from` to `to` MB below kMostGrowthMb.
void Growth(const std::string& name, double from, double to) {
    const bool met = to - from < kMostGrowthMb;
    std::printf("  %s: %.1f MB (%.1f to %.1f MB; target < %.0f MB) %s\n", name.c_str(), to - from, from, to,
                kMostGrowthMb, met ? "met" : "MISSED");
    char what[160];
    std::snprintf(what, sizeof what, "card soak: %s %.1f MB, target < %.0f MB", name.c_str(), to - from,
                  kMostGrowthMb);
    bench::Judge(met, what);
}

}  // namespace

int main() {
    if (const char* n = std::getenv("SOAK_SALES"); n && std::atoi(n) >= 2 * kWindow) kSales = std::atoi(n);
    if (const char* n = std::getenv("SOAK_GOODS"); n && std::atoi(n) >= 1000) kGoods = std::atoi(n);
    const Reference reference = kGoods > 1000 ? ReferenceRun() : Reference{};
    const std::filesystem::path dir = bench::ScratchFolder("card-soak");
    const std::filesystem::path manage = dir / "ERP_Manage.sqlite";
    erp_sandbox::CreateSandbox(manage, {.goods = kGoods});
    sys::PlatformConfig config;
    config.registryFile = dir / "registry.ini";
    // The demo's printer kind shows the total on the pole display, COM4.
    bench::PoleDisplay pole;
    config.comPorts[4] = pole.Path();
    sys::SetConfig(config);
    sys::SetProgramFolder(dir);
    sys::SetCommand(kTestModeWord);
    double clock = 0;
    sys::SetElapsedSecondsSource([&clock] { return clock += 1; });
    sys::SetEndProgramHook(sys::ThrowProgramEnd);
    db::SetDefaultBackend(erp_sandbox::MakeBackend(manage));
    auto& ui = forms::headless::Install();
    ui.AutoAnswerOk(true);
    std::filesystem::create_symlink(ZTBDLL_PATH, dir / ztb::kLibraryFile);
    auto paper = std::make_shared<printer::RecordingBackend>();
    printer::InstallPrinters({{"SEWOO WTP-150", paper}});
    // Every card approved: the double refuses or stays silent for some amounts.
    const HostProcess host;
    if (host.Port() <= 0) {
        std::fprintf(stderr, "the card-host double did not start (%s)\n", CARD_HOST_DOUBLE_PATH);
        return 1;
    }

    // The till's start: the program's, before its first screen.
    const double startMb = ResidentMb();
    card::Journal().SetFile(dir / "card_grants.journal");
    InstallPaymentDialog();
    InstallPaymentCompletion();
    Frm_Sale& sale = forms::Instance<Frm_Sale>();
    sale.Show();
    G_CardUseYN = "Y";
    G_CardIP = "127.0.0.1";
    G_CardPort = std::to_string(host.Port());
    G_TermID = "T0001";
    G_TermVersion = "V1";
    G_PrinterKind = "WTP-150";

    int failed = 0;
    const auto oneSale = [&](int i) {
        const vb::Date day = vb::DateAdd("d", i / kDaySales, kFirstDay);
        sys::SetFixedNow(vb::DateAdd("s", 15LL * (i % kDaySales), day));
        for (int k = 0; k < 3; ++k) {
            forms::user::SetText(sale.TxtBarcode, Barcode(1 + static_cast<int>((i * 3L + k) * 7919 % kGoods)));
            forms::user::Press(sale.TxtBarcode, forms::vbKeyReturn);
        }
        ui.OnModal<Frm_Card>("Frm_Card", [](Frm_Card& d) {
            d.TxtCardNo.SetText(kTrack);
            forms::user::Click(d.BtnOK);
        });
        forms::user::Click(i % 2 == 0 ? sale.BtnCash : sale.BtnCard);
        if (sale.sps.DataRowCnt() != 0) {
            if (failed++ == 0)
                std::fprintf(stderr, "sale %d not completed%s%s\n", i, ui.Boxes().empty() ? "" : ": ",
                             ui.Boxes().empty() ? "" : ui.Boxes().back().prompt.c_str());
            sale.sps.SetMaxRows(0);
        }
        paper->Clear();
        ui.ClearRecords();
    };

    const double shownMb = ResidentMb();
    const SqliteHeap startHeap = SqliteHeapNow();
    // Also after the first window: what the first sales bring in once (the
    // kept database handles' page caches, fonts, the payment library) is
    // told apart from growth that goes on sale after sale.
    double warmMb = 0, firstSaleMb = 0;
    SqliteHeap warmHeap, firstSaleHeap;
    double first = 0, last = 0;
    const double startCpu = CpuMs();
    // Every window's mean, to tell a trend from the machine's noise.
    std::vector<double> windows(static_cast<size_t>((kSales + kWindow - 1) / kWindow), 0.0);
    // The resident memory and the heap in use (malloc's) after every window,
    // and the CPU time per sale of every window (the wall clock of a window
    // follows the other jobs and the disk's flushes, this much less).
    std::vector<double> residentAt, heapAt, cpuAt;
    double windowCpu = CpuMs();
    for (int i = 0; i < kSales; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        oneSale(i);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (i < kWindow) first += ms;
        if (i == 0) firstSaleMb = ResidentMb(), firstSaleHeap = SqliteHeapNow();
        if (i == kWindow - 1) warmMb = ResidentMb(), warmHeap = SqliteHeapNow();
        windows[static_cast<size_t>(i / kWindow)] += ms;
        if ((i + 1) % kWindow == 0) {
            residentAt.push_back(ResidentMb());
            heapAt.push_back(static_cast<double>(::mallinfo2().uordblks) / (1024.0 * 1024.0));
            const double cpu = CpuMs();
            cpuAt.push_back((cpu - windowCpu) / kWindow);
            windowCpu = cpu;
        }
        if (i >= kSales - kWindow) last += ms;
    }
    const double endMb = ResidentMb();
    const double cpuPerSale = (CpuMs() - startCpu) / kSales;
    const SqliteHeap endHeap = SqliteHeapNow();
    double total = 0;
    for (const double w : windows) total += w;
    std::printf("card soak, %d sales (cash and card alternately), ERP sandbox with %s goods, card-host double\n",
                kSales, bench::Thousands(kGoods).c_str());
    std::printf("  time per sale, per %d sales (ms):", kWindow);
    for (size_t w = 0; w < windows.size(); ++w)
        std::printf(" %.1f", windows[w] / std::min(kWindow, kSales - static_cast<int>(w) * kWindow));
    std::printf("\n  CPU time per sale, per %d sales (ms):", kWindow);
    for (const double ms : cpuAt) std::printf(" %.2f", ms);
    std::printf("\n  resident memory after every %d sales (MB):", kWindow);
    for (const double mb : residentAt) std::printf(" %.1f", mb);
    std::printf("\n  heap in use (malloc) after every %d sales (MB):", kWindow);
    for (const double mb : heapAt) std::printf(" %.2f", mb);
    std::printf("\n");
    std::printf("%s%.3f ms\n", kMeanLine, total / kSales);
    std::printf("%s%.3f ms\n", kCpuLine, cpuPerSale);
    std::printf("  resident memory: the program's start %.1f MB, the sale screen shown %.1f MB, after the first sale "
                "%.1f MB (SQLite's heap %.1f MB), after the first %d sales %.1f MB, end %.1f MB\n",
                startMb, shownMb, firstSaleMb, firstSaleHeap.all, kWindow, warmMb, endMb);
    // How much of it is SQLite's: its whole heap, and the part that is the
    // page caches of the open database handles.
    std::printf(
        "  SQLite's heap: the sale screen shown %.1f MB, after the first %d sales %.1f MB, end %.1f MB; of it page "
        "caches %.1f, %.1f, %.1f MB\n",
        startHeap.all, kWindow, warmHeap.all, endHeap.all, startHeap.pages, warmHeap.pages, endHeap.pages);
    std::printf("  sales not completed: %d\n", failed);

    // The goals, each as it is, judged.
    const std::string at = bench::Thousands(kGoods) + " goods";
    Goal("time per sale, last " + bench::Thousands(kWindow) + " of " + bench::Thousands(kSales) + " vs first, " + at,
         last / kWindow, first / kWindow, "ms", kMostSlowdown);
    if (cpuAt.size() >= 2)
        Goal("CPU time per sale, last " + bench::Thousands(kWindow) + " of " + bench::Thousands(kSales) + " vs first, " + at,
             cpuAt.back(), cpuAt.front(), "ms", kMostSlowdown);
    Growth("resident memory growth from the program's start, " + at, startMb, endMb);
    Growth("resident memory growth from the first sale, " + at, firstSaleMb, endMb);
    if (kGoods > 1000) {
        if (reference.mean > 0) {
            Goal("time per sale, " + at + " vs 1,000 goods", total / kSales, reference.mean, "ms", kMostGoodsSlowdown);
            std::printf("  CPU time per sale, %s vs 1,000 goods: %.3f against %.3f ms, %.3fx (information)\n",
                        at.c_str(), cpuPerSale, reference.cpu, cpuPerSale / reference.cpu);
        } else {
            std::printf("  the run at 1,000 goods did not run through\n");
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    const int exit = bench::ExitCode(failed == 0);
    return kGoods > 1000 ? bench::WorseExit(exit, reference.exit) : exit;
}
