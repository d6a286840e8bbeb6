// The big lists in a real window: the built Moriq_POS on a fresh demo
// sandbox of 1,000 goods.
//
// The stock screen's 조회 fills its grid with every goods row; the test walks
// the grid from its first row to its last with the arrow key, and each row it
// reaches asks for that row's movements by the code and warehouse the row
// holds (the statement log shows them), so the walk reads the grid row by
// row and must meet exactly the goods of the sandbox, in the screen's order.
// From the same screen 출  력 shows the stock list in the report viewer, whose
// HTML export, saved through the save dialog, must hold every goods row with
// its name and stock. The till runs under a window manager (openbox), as at
// a shop: the viewer's PDF export, on a till slowed down as a busy machine
// would, shows its progress in front of the viewer; a PDF that cannot be
// written (/proc/stock.PDF) is told in Korean, the file system's words in the
// debug output; and the save dialog, given the name of a file whose contents
// do not come (held unopened, as a file of /proc or a slow network folder's),
// still answers Escape.
//
// The code finder opened from the barcode box with "88010" lists the 1,000
// goods whose barcode holds it; the first row, the row 50 pages down and the
// row 105 pages down (past the end: the last row) are chosen in turn, and the
// cash sale of the three must hold the 1st, 501st and 1,000th goods of the
// sandbox's own answer in barcode order: the grid holds exactly the matches,
// in order.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/stock_report.h"
#include "tests/e2e/till_session.h"

namespace {

using e2e::HeldFile;
using e2e::kFillWait;
using e2e::kPdfDialog;
using e2e::kSale;
using e2e::kStock;
using e2e::kViewer;

constexpr const char* kFinder = "상품코드조회";
constexpr const char* kCompany = "pelmardoxi";
constexpr const char* kWarehouse = "101";  // the demo POS user's warehouse
constexpr const char* kFinderText = "88010";
constexpr int kHtmlX = 1350 + 547, kHtmlY = 90 + 277;  // report viewer: Html 전환
constexpr const char* kHtmlDialog = "Export to HTML";
constexpr int kViewerCloseX = 6030 + 547, kViewerCloseY = 90 + 277;  // report viewer: 닫  기
constexpr int kRowsPerPage = 10;  // the finder's PageDown: the rows its list shows

// One row of the stock grid as the movements statement names it: the goods
// code and the warehouse ("" on a representative goods' summary row).
using StockRow = std::pair<std::string, std::string>;

class BigGrids : public e2e::TillTest {
protected:
    // Under openbox, with the till's debug output on its standard error.
    BigGrids() : TillTest(false, true) {}
    void SetUp() override {
        setenv("MORIQ_DEBUG_OUTPUT", "1", 1);
        TillTest::SetUp();
    }

    std::vector<std::vector<std::string>> Rows(const std::string& sql) { return till.Rows(sql); }

    // The sandbox's goods in the order of the stock screen (by representative
    // goods, then code), one group of goods per representative: code and
    // stock in the user's warehouse of each, the representative's code and
    // name.
    struct Group {
        std::string rep, repName;
        std::vector<std::pair<std::string, long long>> goods;
    };
    std::vector<Group> GoodsGroups() {
        const auto goods = Rows(
            "select G.G_Code, (select ifnull(sum(I.Qty), 0) from JeGo_IpGo I where I.Admin_Code = G.Admin_Code "
            "and I.G_Code = G.G_Code and I.ChangGo_Code = '" +
            std::string(kWarehouse) +
            "' and I.stts <> '9'), R.G_Code, R.G_Name from Comm_Goods G join Comm_Goods R on R.Admin_Code = "
            "G.Admin_Code and R.G_Code = case when ifnull(G.DaiPyo_G_Code, '') = '' then G.G_Code else "
            "G.DaiPyo_G_Code end where G.Admin_Code = '" +
            kCompany + "' and G.stts <> '9' order by R.G_Code, G.G_Code");
        std::vector<Group> groups;
        for (const auto& g : goods) {
            if (groups.empty() || groups.back().rep != g[2]) groups.push_back({g[2], g[3], {}});
            groups.back().goods.emplace_back(g[0], std::stoll(g[1]));
        }
        return groups;
    }

    static long long Stock(const Group& g) {
        long long qty = 0;
        for (const auto& goods : g.goods) qty += goods.second;
        return qty;
    }

    // The stock grid: every goods with stock in the user's warehouse; a
    // representative with synchronised goods gets their rows and then its
    // summary row.
    std::vector<StockRow> ExpectedStockRows() {
        std::vector<StockRow> rows;
        for (const Group& g : GoodsGroups()) {
            for (const auto& goods : g.goods)
                if (goods.second != 0) rows.emplace_back(goods.first, kWarehouse);
            if (g.goods.size() > 1 && Stock(g) != 0) rows.emplace_back(g.rep, "");
        }
        return rows;
    }

    // The printed stock list: one row per group with stock (a representative
    // with synchronised goods under its own name, their stock summed), each
    // the code's last six characters, the name and the stock.
    std::vector<std::vector<std::string>> ExpectedPrintedRows() {
        std::vector<std::vector<std::string>> rows;
        for (const Group& g : GoodsGroups())
            if (const long long qty = Stock(g); qty != 0)
                rows.push_back({g.rep.substr(g.rep.size() - 6), g.repName, Thousands(qty)});
        return rows;
    }

    static std::string Thousands(long long n) {
        std::string digits = std::to_string(n), out;
        for (size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
            out += digits[i];
        }
        return out;
    }

    // The rows of an exported HTML page whose first cell is a goods code's
    // last six digits: code, name and stock.
    static std::vector<std::vector<std::string>> PrintedRows(const std::string& html) {
        static const std::regex tr("<tr>(.*?)</tr>"), td("<td[^>]*>(?:<b>)?(.*?)(?:</b>)?</td>"), code("[0-9]{6}");
        std::vector<std::vector<std::string>> rows;
        for (std::sregex_iterator r(html.begin(), html.end(), tr), end; r != end; ++r) {
            const std::string line = (*r)[1].str();
            std::vector<std::string> cells;
            for (std::sregex_iterator c(line.begin(), line.end(), td); c != end; ++c) cells.push_back((*c)[1].str());
            if (cells.size() < 6 || !std::regex_match(cells[0], code)) continue;
            rows.push_back({cells[0], cells[1], cells[5]});
        }
        return rows;
    }

    // The rows whose movements the stock screen asked for so far, in order.
    std::vector<StockRow> MovementsAsked() {
        static const std::regex asked(std::string(e2e::kMovements) + " '[^']*','([^']*)','([^']*)'");
        std::vector<StockRow> rows;
        const std::string log = till.StatementLog();
        for (std::sregex_iterator it(log.begin(), log.end(), asked), end; it != end; ++it)
            rows.emplace_back((*it)[1].str(), (*it)[2].str());
        return rows;
    }

    // Whether the statement log's `logged` row is `row`. The log masks a
    // 13-digit code that passes the card-number check as it would a card
    // number (its middle digits become "*").
    static bool Logged(const StockRow& logged, const StockRow& row) {
        const std::string& a = logged.first;
        const std::string& b = row.first;
        if (logged.second != row.second || a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i] && a[i] != '*') return false;
        return true;
    }

    // What a command printed on its standard output.
    static std::string Output(const std::string& command) {
        std::string out;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buf[512];
            for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
            pclose(p);
        }
        return out;
    }

    // Whether the window's top left corner is on the screen.
    static bool OnScreen(unsigned long window) {
        const std::string out = Output("xdotool getwindowgeometry " + std::to_string(window) + " 2>/dev/null");
        static const std::regex position("Position: (-?[0-9]+),(-?[0-9]+)");
        std::smatch m;
        return std::regex_search(out, m, position) && std::stoi(m[1]) >= 0 && std::stoi(m[2]) >= 0;
    }

    // The finder from the barcode box: the text and Enter, the list shown,
    // `pages` times PageDown and Enter on the row reached. Answers once the
    // customer display showed the sale's total after the line came in.
    void ChooseFromFinder(int pages, const std::string& shot) {
        const unsigned long sale = till.WaitWindow(kSale);
        ASSERT_NE(sale, 0UL);
        const size_t shown = till.CustomerDisplayShows().size();
        till.Focus(sale);
        till.TypeText(kFinderText);
        till.Key("Return");
        unsigned long finder = 0;
        // The finder loads off the screen and is placed on it once it took
        // the focus to its list.
        ASSERT_TRUE(till.WaitFor(
            "the code finder's list", [&] { return (finder = till.FindWindow(kFinder)) != 0 && OnScreen(finder); },
            kFillWait));
        till.Focus(finder);
        std::string keys;
        for (int i = 0; i < pages; ++i) keys += " Page_Down";
        if (!keys.empty()) till.Key(keys);
        till.Shot(shot);
        till.KeyAfterPause("Return");
        ASSERT_TRUE(till.WaitWindowGone(kFinder));
        ASSERT_TRUE(till.WaitFor("the new total on the customer display",
                                 [&] { return till.CustomerDisplayShows().size() > shown; }));
    }

    // ---- the steps ----

    // The stock screen's 조회, then Down to the last row (the total, which
    // has no movements) and past it, then one up: the last goods row once
    // more. The screen stays open.
    void WalkTheStockList() {
        const std::vector<StockRow> expected = ExpectedStockRows();
        ASSERT_GE(expected.size(), 1000U) << "the demo sandbox should hold 1,000 goods with stock";
        stock = e2e::SearchTheStock(till);
        ASSERT_NE(stock, 0UL);
        till.Shot("big_grids_01_stock_filled");
        ASSERT_TRUE(Logged(MovementsAsked().front(), expected.front())) << MovementsAsked().front().first;

        till.Focus(stock);
        std::string downs;
        for (size_t i = 0; i < expected.size() + 10; ++i) downs += " Down";
        till.Key(downs);
        till.Key("Up");
        std::vector<StockRow> walked;
        ASSERT_TRUE(till.WaitFor(
            "the walk to the last row",
            [&] {
                walked = MovementsAsked();
                // Neighbouring rows differ: a row asked twice in a row is
                // the Up from the total.
                return walked.size() >= 2 && walked.back() == walked[walked.size() - 2];
            },
            kFillWait));
        till.Shot("big_grids_02_stock_last_row");
        std::vector<StockRow> want = expected;
        want.push_back(expected.back());
        for (size_t i = 0; i < want.size() && i < walked.size(); ++i)
            ASSERT_TRUE(Logged(walked[i], want[i]))
                << "stock list row " << (i < expected.size() ? i + 1 : expected.size()) << ": asked for "
                << walked[i].first << " in '" << walked[i].second << "', the sandbox has " << want[i].first << " in '"
                << want[i].second << "'";
        ASSERT_EQ(walked.size(), want.size());
    }

    // From the open stock screen: 출  력, the report viewer, its HTML export
    // through the save dialog; the file holds every goods row, in order.
    // Both windows are closed after.
    void ExportTheStockList() {
        const std::vector<std::vector<std::string>> expected = ExpectedPrintedRows();
        ASSERT_GE(expected.size(), 900U);
        const unsigned long viewer = e2e::PrintTheStock(till, stock);
        ASSERT_NE(viewer, 0UL);
        till.Shot("big_grids_03_printed");
        till.Focus(viewer);
        till.ClickAt(viewer, kHtmlX, kHtmlY);
        const unsigned long dialog = till.WaitWindow(kHtmlDialog);
        ASSERT_NE(dialog, 0UL);
        till.Focus(dialog);
        const std::filesystem::path file = till.OutputDir() / "stock_list.htm";
        till.TypeText(file.string());
        till.Shot("big_grids_04_save_dialog");
        till.KeyAfterPause("Return");  // the save dialog takes a deliberate Enter
        // The export writes a temporary file and renames it: once the file
        // is there, it is whole.
        ASSERT_TRUE(till.WaitFor(
            "the exported file", [&] { return std::filesystem::exists(file); }, kFillWait));
        ASSERT_TRUE(till.WaitWindowGone(kHtmlDialog));
        std::ifstream in(file, std::ios::binary);
        const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto printed = PrintedRows(html);
        ASSERT_EQ(printed.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(printed[i], expected[i]) << "printed row " << i + 1;

        e2e::ExportShowsItsProgressInFront(till, viewer, till.OutputDir() / "pdf" / "stock_list.PDF",
                                           "big_grids_04a_pdf_progress");
        ASSERT_FALSE(HasFatalFailure());
        TheSaveDialogReadsNoFile(viewer);
        ASSERT_FALSE(HasFatalFailure());
        AFailedExportIsToldInKorean(viewer);
        ASSERT_FALSE(HasFatalFailure());

        till.Focus(viewer);
        till.ClickAt(viewer, kViewerCloseX, kViewerCloseY);
        ASSERT_TRUE(till.WaitWindowGone(kViewer));
        till.Focus(stock);
        till.Key("alt+x");
        ASSERT_TRUE(till.WaitWindowGone(kStock));
    }

    // A PDF into a folder nobody may write in: a Korean box, the file
    // system's own words in the debug output; the viewer stays.
    void AFailedExportIsToldInKorean(unsigned long viewer) {
        const unsigned long dialog = e2e::OpenPdfSaveDialog(till, viewer);
        ASSERT_NE(dialog, 0UL);
        till.TypeText("/proc/stock.PDF");
        till.KeyAfterPause("Return");  // the save dialog takes a deliberate Enter
        const unsigned long box = till.WaitWindow(e2e::kPlainBox);
        ASSERT_NE(box, 0UL);
        till.Shot("big_grids_04b_pdf_failed");
        EXPECT_NE(till.TillErrors().find("Path/File access error (/proc/stock.PDF"), std::string::npos)
            << "the technical text is not in the debug output: the box shows it";
        // The cashier answers it with Enter; on a loaded machine the window
        // manager may hand it the keyboard a moment late, so the cashier
        // presses again while it stays (a picture of each try is kept).
        bool closed = false;
        for (int i = 0; i < 3 && !closed; ++i) {
            till.Focus(box);
            till.KeyAfterPause("Return");
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!(closed = till.FindWindow(e2e::kPlainBox) == 0) && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!closed) till.Shot("big_grids_04b_pdf_failed_still_up_" + std::to_string(i + 1));
        }
        ASSERT_TRUE(closed);
        EXPECT_NE(till.FindWindow(kViewer), 0UL);
    }

    // The save dialog given the name of a file whose contents do not come:
    // it goes on answering (Escape closes it) while the file stays held.
    void TheSaveDialogReadsNoFile(unsigned long viewer) {
        const std::filesystem::path file = till.OutputDir() / "held" / "ledger";
        HeldFile held(file);
        if (!held.Held()) {
            std::printf("[ NOTE ] no file can be held here (fanotify needs CAP_SYS_ADMIN): the step is left out\n");
            return;
        }
        const unsigned long dialog = e2e::OpenPdfSaveDialog(till, viewer);
        ASSERT_NE(dialog, 0UL);
        till.TypeText(file.string());
        // Escape closes the completer's list first, if it shows, then the dialog.
        bool closed = false;
        for (int i = 0; i < 2 && !closed; ++i) {
            till.KeyAfterPause("Escape");
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!(closed = till.FindWindow(kPdfDialog) == 0) && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        till.Shot("big_grids_04c_held_file");
        held.LetGo();
        EXPECT_TRUE(closed) << "the save dialog stopped answering on a file it cannot read";
        ASSERT_TRUE(till.WaitWindowGone(kPdfDialog));
        std::filesystem::remove_all(file.parent_path());
    }

    // The first, the 501st and the last row of the finder's list for
    // "88010", sold in cash: the lines are the 1st, 501st and 1,000th match
    // of the sandbox in barcode order.
    void SellFromTheFinder() {
        const std::vector<std::string> matches = till.FinderGoods(kFinderText);
        ASSERT_EQ(matches.size(), 1000U);
        ChooseFromFinder(0, "big_grids_05_finder_first");
        ChooseFromFinder(50, "big_grids_06_finder_501st");
        ChooseFromFinder(105, "big_grids_07_finder_last");

        const std::string slip = till.PayCashByClick();
        ASSERT_FALSE(slip.empty());
        till.Shot("big_grids_08_sold");
        std::vector<std::string> sold;
        for (const auto& r : Rows("select G_Code from Sale_MeaChulT where Sl_No = '" + slip + "' order by Seq"))
            sold.push_back(r[0]);
        const size_t middle = static_cast<size_t>(kRowsPerPage) * 50;
        EXPECT_EQ(sold, (std::vector<std::string>{matches.front(), matches[middle], matches.back()}));
    }

    unsigned long stock = 0;  // the stock screen while it is open
};

TEST_F(BigGrids, TheStockListItsExportAndTheCodeFinderHoldEveryRowInOrder) {
    WalkTheStockList();
    ASSERT_FALSE(HasFatalFailure());
    ExportTheStockList();
    ASSERT_FALSE(HasFatalFailure());
    SellFromTheFinder();
}

}  // namespace
