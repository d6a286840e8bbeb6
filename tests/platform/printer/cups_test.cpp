// One job through a real CUPS scheduler: the test starts cupsd in the
// foreground on a private socket and configuration folder, adds a queue whose
// device is a file, prints a slip to it through the printer object and finds
// the job's output in that file.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/printer/page_backends.h"
#include "platform/printer/printer.h"
#include "platform/printer/sheets.h"
#include "platform/vb/error.h"
#include "tests/platform/printer/tools.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using printer_test::RunTool;

// Polls `ready` until it holds or `seconds` have passed; a state to wait for,
// checked every few milliseconds.
bool WaitFor(const std::function<bool()>& ready, double seconds) {
    // The steady clock keeps the wait its full length even if the system time is changed
    // meanwhile.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last look after the deadline, so a state reached during the final sleep still counts;
    // with 0 seconds this is the only look.
    return ready();
}

// A file that does not exist reads as an empty string, which lets the tests poll for an output
// file before the scheduler has made it.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, closed at the end of the statement, so the text is written out before
// cupsd or lpadmin opens the file.
void WriteFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Tells whether somebody listens on the socket. A connect is tried because the socket file alone
// does not prove that cupsd already takes connections.
bool Accepts(const fs::path& socketPath) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // snprintf keeps the name within sun_path and ends it with a zero byte; a longer path is cut
    // and would name another socket.
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socketPath.c_str());
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

// A PPD of a roll printer that takes PDF: the scheduler runs its PDF filter and
// writes the result to the queue's device.
const char* kRollPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "MORIQ.PPD"
*Manufacturer: "Moriq"
*Product: "(Moriq roll file)"
*ModelName: "Moriq roll file"
*ShortNickName: "Moriq roll file"
*NickName: "Moriq roll file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*DefaultPageSize: Roll80
*PageSize Roll80/80 mm roll: ""
*CloseUI: *PageSize
*DefaultPageRegion: Roll80
*PageRegion Roll80/80 mm roll: ""
*DefaultImageableArea: Roll80
*ImageableArea Roll80/80 mm roll: "0 0 227 800"
*DefaultPaperDimension: Roll80
*PaperDimension Roll80/80 mm roll: "227 800"
)PPD";

// Starts a scheduler of its own for each test and stops it afterwards. Where cupsd is missing or
// cannot run, the test is skipped, not failed; TearDown runs even then, so it must cope with a
// half-finished SetUp.
class CupsPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (access("/usr/sbin/cupsd", X_OK) != 0) GTEST_SKIP() << "cupsd is not installed (Debian package cups)";
        root = dir.path();
        // The filters run as the scheduler's user "lp", who must reach the spool.
        chmod(root.c_str(), 0755);
        // These must stand before the fork: the configuration names them, and the child sends its
        // output into "log" before cupsd runs.
        for (const char* sub : {"spool", "tmp", "cache", "state", "log"}) fs::create_directories(root / sub);
        socketPath = root / "cups.sock";
        // The only Listen line is the private socket, so no port is taken and a scheduler already
        // running on the machine is not disturbed.
        WriteFile(root / "cupsd.conf", "Listen " + socketPath.string() +
                                           "\nLogLevel info\nWebInterface No\nBrowsing No\n"
                                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
        WriteFile(root / "cups-files.conf",
                  "ServerRoot " + root.string() + "\nRequestRoot " + (root / "spool").string() + "\nTempDir " +
                      (root / "tmp").string() + "\nCacheDir " + (root / "cache").string() + "\nStateDir " +
                      (root / "state").string() + "\nErrorLog " + (root / "log/error_log").string() + "\nAccessLog " +
                      (root / "log/access_log").string() + "\nPageLog " + (root / "log/page_log").string() +
                      "\nFileDevice Yes\nServerBin /usr/lib/cups\n"
                      "DataDir /usr/share/cups\n");
        WriteFile(root / "roll.ppd", kRollPpd);

        pid = fork();
        if (pid == 0) {
            // From here to _exit this is the child. Both streams go to one file, stderr opened for
            // appending so that it does not empty what the first open made.
            std::string out = (root / "log/cupsd.out").string();
            freopen(out.c_str(), "w", stdout);
            freopen(out.c_str(), "a", stderr);
            // With -f cupsd stays in the foreground, so the forked pid is the scheduler itself and
            // can be waited for and signalled.
            execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", (root / "cupsd.conf").c_str(), "-s",
                  (root / "cups-files.conf").c_str(), static_cast<char*>(nullptr));
            // Reached only if execl failed. _exit ends the child at once, without running the exit
            // handlers it inherited from the test program or going on with the tests.
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        bool exited = false;
        bool up = WaitFor(
            [&] {
                int st;
                // A scheduler that dies at the start is noticed here without blocking, so the wait
                // ends at once and does not last the 30 seconds. This call also reaps the child.
                if (waitpid(pid, &st, WNOHANG) == pid) exited = true;
                return exited || Accepts(socketPath);
            },
            30);
        // "up" is true for a dead scheduler too, because the wait also ends on its exit; hence the
        // separate look at "exited".
        if (exited || !up) {
            std::string why = ReadFile(root / "log/cupsd.out") + ReadFile(root / "log/error_log");
            // Only a child that has not been reaped is signalled and waited for; after reaping,
            // its pid may belong to another process.
            if (!exited) kill(pid, SIGTERM), waitpid(pid, nullptr, 0);
            // Tells TearDown, which still runs after a skip, that there is no process left to
            // stop.
            pid = -1;
            GTEST_SKIP() << "cupsd could not run on a private socket here: " << why;
        }
        // The CUPS library takes a value that begins with a slash as a socket path, so the
        // backend's jobs go to this scheduler.
        setenv("CUPS_SERVER", socketPath.c_str(), 1);
    }

    void TearDown() override {
        printer::ResetPrinters();
        unsetenv("CUPS_SERVER");
        // The check matters: kill with pid -1 would signal all processes the user may signal.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    test_support::TempDir dir;
    fs::path root;
    fs::path socketPath;
    pid_t pid = -1;
};

TEST_F(CupsPrinterTest, ASlipGoesAsOneJobToTheNamedQueueAndComesOutOfItsDevice) {
    fs::path output = root / "roll-output.pdf";
    int status = -1;
    // -h sends the request to the private scheduler, and -E after -p enables the queue and lets it
    // accept jobs. The error output is joined in, so that a failed assertion shows what lpadmin
    // said.
    std::string said = RunTool("lpadmin -h '" + socketPath.string() + "' -p Moriq_Slip -E -v 'file://" +
                                   output.string() + "' -P '" + (root / "roll.ppd").string() + "' 2>&1",
                               &status);
    ASSERT_EQ(status, 0) << said;

    // The test keeps its own pointer to the backend to ask for the job number after the slip has
    // gone.
    auto cups = std::make_shared<printer::CupsBackend>("Moriq_Slip");
    printer::InstallPrinters({{"SEWOO WTP-150", cups}});
    printer_test::PrintSampleSlip("OT202612120007");
    EXPECT_GT(cups->LastJob(), 0);

    // The job is done when its whole PDF stands in the queue's device file.
    bool done = WaitFor(
        [&] {
            // The file may be missing or half written while the filter runs: "%PDF" must stand at
            // the very start and "%%EOF" somewhere in it before the text is read.
            std::string bytes = ReadFile(output);
            return bytes.rfind("%PDF", 0) == 0 && bytes.find("%%EOF") != std::string::npos;
        },
        60);
    ASSERT_TRUE(done) << ReadFile(root / "log/error_log");
    std::string text = RunTool("pdftotext '" + output.string() + "' -");
    EXPECT_NE(text.find("모리크상사 강남점"), std::string::npos) << text;
    EXPECT_NE(text.find("15,000"), std::string::npos) << text;
}

TEST_F(CupsPrinterTest, ReportPagesGoAsOnePdfJobWithAPagePerSheet) {
    fs::path output = root / "a4-output.pdf";
    int status = -1;
    // The same queue on A4 paper.
    std::string ppd = kRollPpd;
    // Replaces both places, the imageable area "0 0 227 800" and the paper dimension "227 800",
    // with A4 in points. The new text does not contain the old one, so searching from the start
    // again comes to an end.
    for (size_t at = ppd.find("227 800"); at != std::string::npos; at = ppd.find("227 800"))
        ppd.replace(at, 7, "595 842");
    WriteFile(root / "a4.ppd", ppd);
    std::string said = RunTool("lpadmin -h '" + socketPath.string() + "' -p Office_A4 -E -v 'file://" +
                                   output.string() + "' -P '" + (root / "a4.ppd").string() + "' 2>&1",
                               &status);
    ASSERT_EQ(status, 0) << said;
    auto cups = std::make_shared<printer::CupsBackend>("Office_A4");
    printer::InstallPrinters({{"Office A4", cups}});
    printer::SheetDocument doc{"일일 매출원장", {printer::Sheet{}, printer::Sheet{}}};
    // One item serves both sheets: push_back stores a copy, so the changes to alignment and text
    // further down do not reach the first sheet.
    printer::SheetText item;
    item.left = item.top = 500;
    item.width = 3000;
    item.height = 300;
    item.font.name = "굴림";
    item.text = "일일 매출원장";
    doc.sheets[0].texts.push_back(item);
    item.align = printer::TextAlign::Right;
    item.text = "총계 12,000";
    doc.sheets[1].texts.push_back(item);
    doc.sheets[1].lines.push_back({500, 900, 11000, 900, printer::RuleStyle::Dot, 15});
    printer::PrintSheets(doc);
    EXPECT_GT(cups->LastJob(), 0);
    bool done = WaitFor(
        [&] {
            std::string bytes = ReadFile(output);
            return bytes.rfind("%PDF", 0) == 0 && bytes.find("%%EOF") != std::string::npos;
        },
        60);
    ASSERT_TRUE(done) << ReadFile(root / "log/error_log");
    std::string text = RunTool("pdftotext '" + output.string() + "' -");
    EXPECT_NE(text.find("일일 매출원장"), std::string::npos) << text;
    EXPECT_NE(text.find("총계 12,000"), std::string::npos) << text;
    // pdftotext ends each page with a form feed, so two of them mean one page per sheet.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
}

// The scheduler runs here but has no such queue, so the error must come out of printing the slip
// and leave no document open to mix with the next one.
TEST_F(CupsPrinterTest, AQueueTheSchedulerDoesNotKnowIsAPrinterErrorNamingTheQueue) {
    printer::InstallPrinters({{"SEWOO WTP-150", std::make_shared<printer::CupsBackend>("No_Such_Queue")}});
    try {
        printer_test::PrintSampleSlip("OT1");
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, 482);
        EXPECT_NE(e.description.find("has no queue No_Such_Queue"), std::string::npos) << e.description;
    }
    EXPECT_FALSE(printer::Printer().DocumentOpen());
}

// Needs no cupsd and so does not use the fixture: nothing listens on the socket path. It therefore
// sets and clears CUPS_SERVER and the printers itself.
TEST(CupsServerTest, AServerThatDoesNotAnswerIsAPrinterErrorSayingSo) {
    test_support::TempDir dir;
    fs::path socketPath = dir.path() / "nobody.sock";
    setenv("CUPS_SERVER", socketPath.c_str(), 1);
    printer::InstallPrinters({{"SEWOO WTP-150", std::make_shared<printer::CupsBackend>("Moriq_Slip")}});
    try {
        printer_test::PrintSampleSlip("OT1");
        // ADD_FAILURE and not FAIL, which would return from the test and leave CUPS_SERVER and the
        // printer list set for later tests.
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, 482);
        EXPECT_NE(e.description.find("the CUPS server " + socketPath.string() + " does not answer"), std::string::npos)
            << e.description;
    }
    printer::ResetPrinters();
    unsetenv("CUPS_SERVER");
}

}  // namespace
