#pragma once
// The till as a cashier meets it, for end-to-end tests: the built Moriq_POS in
// a real window on its own Xvfb display, on a fresh ERP sandbox made by
// moriq_erp_sandbox in a scratch folder, with the card-host double, the
// member-service double and the customer-display double started as
// scripts/run.sh starts them (the first two each on a port of its own, which
// the sandbox's settings then name; the display on the link COM4 names). Keys and clicks go in
// through xdotool, as a keyboard and a mouse would send them.
//
//   e2e::TillSession till;          // skips the test when Xvfb or xdotool is missing
//   till.Start();                   // sandbox, doubles, display, program; waits for the sale screen
//   till.TypeText("8801000000012");
//   till.Key("Return");
//   till.WaitFor("a line on the sale screen", [&] { return ...; });
//   till.Shot("01_scan");           // <build>/tests/e2e/screens/01_scan.png
//
// Every wait polls for a state (a window shown, a row stored, a line logged)
// until a deadline; none waits for a fixed time.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "erp-sandbox/sqlite.h"

namespace e2e {

// A child process with its output in files; ended (TERM, then KILL) when it goes.
class Child {
public:
    Child() = default;
    // `env`: "NAME=value" settings added to the child's environment only.
    Child(const std::vector<std::string>& argv, const std::filesystem::path& out, const std::filesystem::path& err,
          const std::vector<std::string>& env = {});
    ~Child() { Stop(); }
    Child(Child&& o) noexcept : pid_(o.pid_), status_(o.status_) { o.pid_ = -1; }
    Child& operator=(Child&& o) noexcept;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // A child started otherwise, stopped like the others.
    static Child Adopt(pid_t pid);
    pid_t Pid() const { return pid_; }
    bool Running();
    // The exit code of a child that ended by itself (seen by Running), -1
    // while it runs or when a signal ended it.
    int ExitCode() const;
    // TERM, wait up to a few seconds for the end, then KILL.
    void Stop();
    // SIGKILL at once, as a power cut would end it.
    void Kill();

private:
    pid_t pid_ = -1;
    int status_ = 0;
};

class TillSession {
public:
    // `outputFolder`: a folder of its own under the program's screens folder,
    // for a program whose tests run side by side ("" for the folder itself).
    explicit TillSession(const std::string& outputFolder = "");
    // The goods of the sandboxes made from then on (0: the demo's own count);
    // a program set at a shop's size sets it before its first till starts.
    static inline int sandboxGoods = 0;
    ~TillSession();
    TillSession(const TillSession&) = delete;
    TillSession& operator=(const TillSession&) = delete;

    // What is missing to run a real window here ("" when nothing is).
    static std::string MissingTools();

    // Why the built program would not find the payment library it loads by
    // name (beside itself, in the build tree's or the installed layout's
    // library folder, on its run path, on the system's library path);
    // "" when it would.
    static std::string PaymentLibraryMissing();
    // Why a test of the till cannot run here: what MissingTools names and,
    // with `cardPayments`, what PaymentLibraryMissing says; "" when it can.
    static std::string Unavailable(bool cardPayments);

    // Ends the till, the doubles, the display and the sandbox, and makes a
    // fresh scratch folder: Start begins anew, as on a new session.
    void Renew();
    // Whether Start ran since the session was made or renewed.
    bool Started() const { return started_; }

    // ---- one session, many test cases ----
    // A case begins on the running till: its pictures go to `folder` under
    // the program's screens folder (emptied), and the statement log, the
    // card host's log and the customer display are read from where they
    // stand now.
    void BeginCase(const std::string& folder);
    // The case's part of those logs written beside its pictures.
    void EndCase();
    // Why the till is not as a cashier finds it between two customers (the
    // sale screen alone shown, in front, with the keyboard; windows left
    // open are closed first, with Escape or their close button); "" when
    // it is.
    std::string NotAsACashierFindsIt();

    // Makes the sandbox, starts the doubles and the display, then the till.
    // With `windowManager`, a window manager runs on the display before the
    // till starts (StartWindowManager). Without `startTill` all is ready
    // but the till (StartTill starts it).
    void Start(bool windowManager = false, bool startTill = true);
    // The session's own Xvfb display alone; DISPLAY names it from then on.
    void StartDisplay();
    // A window manager (openbox) on the session's display, as on any desktop:
    // it frames the windows, keeps dialogs above their owners and moves the
    // keyboard as windows come and go. Call before the till starts.
    void StartWindowManager();
    bool HasWindowManager() const { return windowManager_.Pid() > 0; }
    // Stops the window manager (SIGSTOP) as a busy machine holds it up, and
    // lets it go on: windows that come and go meanwhile wait for its answer.
    void PauseWindowManager();
    void ResumeWindowManager();
    // The program alone: started (waits for its sale screen) and stopped.
    void StartTill() { StartTill({}, "Moriq POS"); }
    // Started with `env` ("NAME=value") added to its environment; waits for
    // the window titled `firstWindow` (a box the start-up shows before the
    // sale screen, say) and gives it the focus.
    void StartTill(const std::vector<std::string>& env, const std::string& firstWindow);
    void StopTill();
    void KillTill();
    // Stops the till (SIGSTOP) as a busy machine would hold it up, and lets
    // it go on (SIGCONT): keys typed meanwhile wait in its connection to the
    // display and come all at once.
    void PauseTill();
    void ResumeTill();
    // Runs the till ten milliseconds of every tenth of a second, as a
    // machine busy with other work would, until `ready` holds (checked while
    // the till stands still, so what it shows then stays); the till stays
    // stopped then (ResumeTill lets it go on). Fails naming `what` when the
    // deadline passes first (the till let go on).
    bool SlowTillUntil(const std::string& what, const std::function<bool()>& ready,
                       std::chrono::seconds deadline = std::chrono::seconds(60));
    bool TillRunning() { return till_.Running(); }
    // Waits until the program ended by itself; its exit code (-1 when a
    // signal ended it or it did not end in time).
    int WaitTillExit();

    // ---- waiting ----
    // Polls `ready` until it is true; fails the test (and answers false)
    // naming `what` when the deadline passes first.
    bool WaitFor(const std::string& what, const std::function<bool()>& ready,
                 std::chrono::seconds deadline = std::chrono::seconds(60));
    // The id of the shown window whose title is exactly `title`, once it is
    // shown; 0 (and a failure) when it does not come.
    unsigned long WaitWindow(const std::string& title);
    bool WaitWindowGone(const std::string& title);
    // The shown window with that title, 0 when there is none.
    unsigned long FindWindow(const std::string& title);

    // ---- a cashier's hands ----
    // Focus the window (there is no window manager on the display).
    void Focus(unsigned long window);
    // The window that has the keyboard now (X's input focus), 0 when none
    // does; it only looks.
    unsigned long FocusedWindow();
    // The title of a window ("" when it has none or is gone).
    std::string WindowName(unsigned long window);
    // `delayMs` between two keys (a barcode reader types a few ms apart).
    void TypeText(const std::string& text, int delayMs = 15);
    // xdotool key names: "Return", "F7", "alt+b", "Escape"..., `delayMs`
    // apart.
    void Key(const std::string& keys, int delayMs = 30);
    // Keys a cashier presses to answer a box: sent once the keyboard has
    // been still for a moment (a box takes no key that follows the one
    // before it at a scanner's pace).
    void KeyAfterPause(const std::string& keys);
    // A click at a point given in twips from the window's top left corner,
    // as the forms place their controls.
    void ClickAt(unsigned long window, int xTwips, int yTwips, bool doubleClick = false);
    // The pointer to the screen's pixel (x, y), with no click.
    void PointerTo(int x, int y);

    // Pays the sale on screen in cash as a cashier does with the mouse: F8 on
    // the sale screen, a click on the dialog's 확인. The new slip's number once
    // it is stored ("" and a failure when it is not).
    std::string PayCashByClick();

    // ---- what to look at ----
    // Saves a picture of the whole display as <output>/<name>.png.
    void Shot(const std::string& name);
    const std::filesystem::path& OutputDir() const { return output_; }
    // The share (0 to 1) of black pixels in the window's rectangle on the
    // screen, as the user sees it: near 1 for a window nobody painted.
    // -1 when the window is not found.
    double BlackShare(unsigned long window);
    // Whether the window is in front at its middle: the top-most shown
    // window there is the window itself (or the frame a window manager put
    // around it), not another that hides it.
    bool InFront(unsigned long window);
    // The window `window` belongs to (its WM_TRANSIENT_FOR), 0 for none.
    unsigned long TransientFor(unsigned long window);
    // The company database of the sandbox (read it while the till runs).
    erp_sandbox::SqliteDb& Company();
    // One text value of the first row of `sql`, "" when there is no row.
    std::string Value(const std::string& sql);
    // Every row of `sql`, each value as text ("" for NULL).
    std::vector<std::vector<std::string>> Rows(const std::string& sql);
    // The goods codes the code finder lists for a barcode text, in its order.
    std::vector<std::string> FinderGoods(const std::string& text);
    long long Count(const std::string& sql);
    // What the till wrote to its standard error so far (its debug output
    // among it, when MORIQ_DEBUG_OUTPUT=1 was in its environment).
    std::string TillErrors() const;
    // The sandbox's log of every statement the till sent, so far (since the
    // case began, for a case begun by BeginCase; so are the doubles' logs).
    std::string StatementLog() const;
    // How many times `fragment` stands in the statement log.
    size_t StatementCount(const std::string& fragment) const;
    // What the card-host double logged so far.
    std::string CardHostLog() const;
    // The lines of that log that hold `fragment`, oldest first.
    std::vector<std::string> CardHostLines(const std::string& fragment) const;
    // What the customer display showed so far, one frame a line.
    std::string CustomerDisplayShows() const;
    // The total the customer display shows now (the last word of its last
    // frame, "12,500"; "" before the first).
    std::string DisplayedTotal() const;
    // The folders the configuration's PDF printers write into; empty when
    // the sandbox's configuration chooses no such printer.
    std::vector<std::filesystem::path> PrintFolders() const;
    // Files written into those folders so far.
    std::vector<std::filesystem::path> PrintedFiles() const;

private:
    std::string Run(const std::string& command, int* status = nullptr) const;
    // The scratch folder and the output folder made, and ended.
    void Prepare();
    void End();
    std::filesystem::path StatementFile() const;
    // Polls `ready` until it is true or the deadline passed (no failure).
    bool Poll(const std::function<bool()>& ready, std::chrono::seconds deadline);
    // Asks the window to close, as its title bar's close button does.
    void AskToClose(unsigned long window);
    // The till's shown windows other than the sale screen.
    std::vector<unsigned long> ShownBesideTheSale();
    void MakeSandbox();
    // Puts each character of `text` that the keyboard map lacks on a spare
    // key of its own.
    void MapKeysFor(const std::string& text);
    void StartDoubles();

    std::string outputFolder_;
    std::filesystem::path dir_;     // scratch folder: data, configuration, home
    std::filesystem::path output_;  // screenshots and logs, kept after the test
    std::filesystem::path shots_;   // the running case's screenshots (output_ unless BeginCase)
    struct {
        std::streamoff statements = 0, cardHost = 0, display = 0;
    } from_;                        // where the running case's part of each log begins
    bool started_ = false;
    std::string display_;
    Child xvfb_, windowManager_, cardHost_, memberService_, customerDisplay_, till_;
    int cardPort_ = 0, memberPort_ = 0;
    int tillRuns_ = 0;                    // each run's output kept in files of its own
    std::set<char32_t> mappedKeys_;       // characters given a key of their own (MapKeysFor)
    std::chrono::steady_clock::time_point lastKeys_;  // when the display had taken the last keys sent
    std::filesystem::path tillErr_;       // the current run's standard error
    std::filesystem::path displayShows_;  // the customer-display double's file
    std::unique_ptr<erp_sandbox::SqliteDb> company_;
};

// Where `program` is found on the PATH, "" when it is not.
std::string PathOf(const std::string& program);

// A won amount as the screens show it: "3,332".
std::string Shown(long long amount);

// What the tests drive the demo till by.
inline constexpr const char* kWater = "8801000000012";  // demo goods "생수 1", 4,200 won
inline constexpr const char* kSale = "Moriq POS";       // the sale screen's title
inline constexpr const char* kCardDialog = "카드결제";
inline constexpr const char* kCashDialog = "현금결제";
inline constexpr const char* kUnknownBox = "승인결과확인필요";          // a card reply nobody could read
inline constexpr const char* kPlainBox = "Moriq_POS";                   // a box without a title of its own
inline constexpr const char* kLookup = "select G.G_Code";               // the goods lookup (and the finder's search)
inline constexpr const char* kCardNo = "9410123412341234=28121010000";  // a card the card-host double grants
inline constexpr int kPayOkX = 5040 + 930, kPayOkY = 4980 + 300;        // payment dialog: 승인요청 / 승인취소
inline constexpr int kCardNoX = 1380 + 1080, kCardNoY = 3950 + 210;     // payment dialog: the card number box
// From the card number box, where the payment dialog opens, Tab walks
// 할부개월, the chosen payment kind, the chosen 승인요청/승인취소 option,
// 영수증출력, 과세여부 and 현금영수증 to the 승인요청 button; Space presses it.
inline constexpr int kTabsToOk = 7;

// A test with the till started on a fresh sandbox, skipped where no real
// window can run here (and, for `cardPayments`, where the payment library
// cannot be found). A fixture that needs more calls TillTest::SetUp() first.
class TillTest : public ::testing::Test {
protected:
    explicit TillTest(bool cardPayments = false, bool windowManager = false)
        : cardPayments_(cardPayments), windowManager_(windowManager) {}
    void SetUp() override {
        if (const std::string why = TillSession::Unavailable(cardPayments_); !why.empty()) GTEST_SKIP() << why;
        till.Start(windowManager_);
        ASSERT_FALSE(HasFatalFailure());
    }
    TillSession till;

private:
    bool cardPayments_;
    bool windowManager_;
};

}  // namespace e2e
