#include "tests/e2e/till_session.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

// Font and bus libraries keep caches for the whole process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libxcb\nleak:libX11\n";
}

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const fs::path& file, std::streamoff from = 0) {
    std::ifstream in(file, std::ios::binary);
    if (from > 0) in.seekg(from);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// How long the file is now (0 when it is not there).
std::streamoff FileSize(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0 : static_cast<std::streamoff>(size);
}

bool OnPath(const std::string& program) { return !PathOf(program).empty(); }

std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// An X reply, freed when it goes.
template <class T>
std::unique_ptr<T, decltype(&std::free)> Reply(T* r) {
    return {r, &std::free};
}

// A connection of the test's own to the till's display, closed when it goes.
using XConnection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;
XConnection Connect(const std::string& display) {
    return XConnection(xcb_connect(display.c_str(), nullptr), &xcb_disconnect);
}

// The screenshots are taken through Qt's own connection to the display; it
// must go before the display does.
std::unique_ptr<QGuiApplication>& ShotApp() {
    static std::unique_ptr<QGuiApplication> app;
    return app;
}

}  // namespace

std::string PathOf(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string d; std::getline(dirs, d, ':');)
        if (!d.empty() && access((fs::path(d) / program).c_str(), X_OK) == 0) return (fs::path(d) / program).string();
    return "";
}

std::string Shown(long long amount) {
    std::string digits = std::to_string(amount);
    for (int at = static_cast<int>(digits.size()) - 3; at > (amount < 0 ? 1 : 0); at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

// ---------------------------------------------------------------------------
// Child

Child::Child(const std::vector<std::string>& argv, const fs::path& out, const fs::path& err,
             const std::vector<std::string>& env) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        setpgid(0, 0);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        for (const auto& setting : env) {
            const size_t eq = setting.find('=');
            if (eq != std::string::npos) setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
        }
        execv(args[0], args.data());
        _exit(127);
    }
}

Child Child::Adopt(pid_t pid) {
    Child c;
    c.pid_ = pid;
    return c;
}

Child& Child::operator=(Child&& o) noexcept {
    if (this != &o) {
        Stop();
        pid_ = o.pid_;
        status_ = o.status_;
        o.pid_ = -1;
    }
    return *this;
}

bool Child::Running() {
    if (pid_ <= 0) return false;
    if (waitpid(pid_, &status_, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

int Child::ExitCode() const {
    if (pid_ > 0 || !WIFEXITED(status_)) return -1;
    return WEXITSTATUS(status_);
}

void Child::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    kill(pid_, SIGCONT);  // a child a test stopped (PauseTill) ends at once too
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        if (waitpid(pid_, &status_, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Kill();
}

void Child::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    pid_ = -1;
}

// ---------------------------------------------------------------------------
// TillSession

TillSession::TillSession(const std::string& outputFolder) : outputFolder_(outputFolder) { Prepare(); }

TillSession::~TillSession() { End(); }

void TillSession::Prepare() {
    std::string tmpl = (fs::temp_directory_path() / "moriq_e2e_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
    output_ = fs::path(MORIQ_E2E_OUTPUT_DIR);
    if (!outputFolder_.empty()) output_ /= outputFolder_;
    fs::create_directories(output_);
    for (const auto& old : fs::directory_iterator(output_)) fs::remove_all(old.path());
    shots_ = output_;
    fs::create_directories(dir_ / "home");
    // Everything the till and the tool read and write stays in the scratch folder.
    setenv("HOME", (dir_ / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ / "home" / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    setenv("MORIQ_CONFIG", (dir_ / "conf" / "platform.conf").c_str(), 1);
    fs::create_directories(dir_ / "run");
    fs::permissions(dir_ / "run", fs::perms::owner_all, fs::perm_options::replace);
}

void TillSession::End() {
    till_.Stop();
    company_.reset();
    ShotApp().reset();
    cardHost_.Stop();
    memberService_.Stop();
    customerDisplay_.Stop();
    windowManager_.Stop();
    xvfb_.Stop();
    std::error_code ec;
    // The sandbox's files go with the scratch folder; its statement log and the
    // doubles' logs stay beside the screenshots.
    fs::copy_file(StatementFile(), output_ / "statements.log", fs::copy_options::overwrite_existing, ec);
    fs::remove_all(dir_, ec);
    started_ = false;
    tillRuns_ = 0;
    cardPort_ = memberPort_ = 0;
    display_.clear();
    displayShows_.clear();
    tillErr_.clear();
    mappedKeys_.clear();
    from_ = {};
}

void TillSession::Renew() {
    End();
    Prepare();
}

std::string TillSession::MissingTools() {
    std::string missing;
    for (const char* tool : {"Xvfb", "xdotool", "openbox", "xprop"})
        if (!OnPath(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
    return missing;
}

std::string TillSession::Unavailable(bool cardPayments) {
    if (const std::string missing = MissingTools(); !missing.empty())
        return "no real window here: " + missing + " not installed";
    if (cardPayments)
        if (const std::string why = PaymentLibraryMissing(); !why.empty()) return "no card payments here: " + why;
    return "";
}

std::string TillSession::PaymentLibraryMissing() {
    const char* kLibrary = "libZTBDLL.so";
    const fs::path program(MORIQ_POS_PROGRAM);
    // Beside the program, the build tree's paylib/ and the installed lib/.
    for (const char* folder : {".", "../paylib", "../lib"})
        if (fs::exists(program.parent_path() / folder / kLibrary)) return "";
    // The run path the build wrote into the program ($ORIGIN: its folder).
    std::string dynamic;
    if (FILE* p = popen(("readelf -d " + Quoted(program.string()) + " 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) dynamic.append(buf, n);
        pclose(p);
    }
    const std::regex runpath("R(UN)?PATH\\)\\s+Library r(un)?path: \\[([^\\]]*)\\]");
    for (std::sregex_iterator it(dynamic.begin(), dynamic.end(), runpath), end; it != end; ++it) {
        std::stringstream dirs((*it)[3].str());
        for (std::string d; std::getline(dirs, d, ':');) {
            for (size_t at; (at = d.find("$ORIGIN")) != std::string::npos;)
                d.replace(at, 7, program.parent_path().string());
            if (fs::exists(fs::path(d) / kLibrary)) return "";
        }
    }
    if (std::system("ldconfig -p 2>/dev/null | grep -q 'libZTBDLL\\.so '") == 0) return "";
    return std::string(kLibrary) + " is neither beside " + program.string() + " nor on its run path";
}

std::string TillSession::Run(const std::string& command, int* status) const {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int rc = pclose(p);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

void TillSession::Start(bool windowManager, bool startTill) {
    // What each part of the start took, on the test's output: where a slow
    // machine's time goes.
    std::string took;
    auto at = Clock::now();
    const auto step = [&](const char* what, const std::function<void()>& start) {
        start();
        const auto now = Clock::now();
        char part[64];
        std::snprintf(part, sizeof part, "%s%s %.1f s", took.empty() ? "" : ", ", what,
                      std::chrono::duration<double>(now - at).count());
        took += part;
        at = now;
        return !::testing::Test::HasFatalFailure();
    };
    const bool started = step("sandbox", [&] { MakeSandbox(); }) && step("doubles", [&] { StartDoubles(); }) &&
                         step("display", [&] { StartDisplay(); }) &&
                         (!windowManager || step("window manager", [&] { StartWindowManager(); })) &&
                         (!startTill || step("till", [&] { StartTill(); }));
    started_ = true;
    std::printf("[ STARTED  ] %s%s\n", took.c_str(), started ? "" : " (failed)");
    std::fflush(stdout);
}

void TillSession::MakeSandbox() {
    // As scripts/sandbox.sh does: the configuration, then the databases.
    int status = 0;
    const std::string tool = Quoted(MORIQ_SANDBOX_TOOL);
    std::string out = Run(tool + " write-config 2>&1", &status);
    ASSERT_EQ(status, 0) << out;
    const std::string goods = sandboxGoods > 0 ? " --goods " + std::to_string(sandboxGoods) : "";
    out = Run(tool + " create" + goods + " 2>&1", &status);
    ASSERT_EQ(status, 0) << out;
}

namespace {
fs::path CompanyFile(const fs::path& dataHome) {
    return dataHome / "moriq_pos" / "erp-sandbox" / "Moriq_pelmardoxi.sqlite";
}
}  // namespace

erp_sandbox::SqliteDb& TillSession::Company() {
    if (!company_) company_ = std::make_unique<erp_sandbox::SqliteDb>(CompanyFile(dir_ / "data"), false);
    return *company_;
}

std::string TillSession::Value(const std::string& sql) {
    db::ResultSet rs = Company().Query(sql);
    if (rs.rows.empty() || rs.rows[0].empty()) return "";
    return rs.rows[0][0].Text();
}

std::string TillSession::PayCashByClick() {
    const long long slips = Count("select count(*) from Sale_MeaChulM");
    Focus(WaitWindow(kSale));
    Key("F8");
    const unsigned long pay = WaitWindow(kCashDialog);
    if (!pay) return "";
    Focus(pay);
    ClickAt(pay, kPayOkX, kPayOkY);
    if (!WaitWindowGone(kCashDialog) ||
        !WaitFor("the sale stored", [&] { return Count("select count(*) from Sale_MeaChulM") > slips; }))
        return "";
    return Value("select max(Sl_No) from Sale_MeaChulM");
}

std::vector<std::vector<std::string>> TillSession::Rows(const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : Company().Query(sql).rows) {
        std::vector<std::string> row;
        for (const auto& v : r) row.push_back(v.TextOrEmpty());
        out.push_back(std::move(row));
    }
    return out;
}

std::vector<std::string> TillSession::FinderGoods(const std::string& text) {
    std::vector<std::string> codes;
    for (const auto& r : Rows("select G.G_Code from Comm_Goods G left join Comm_Goods_interCode A on A.Admin_Code = "
                              "G.Admin_Code and A.G_Code = G.G_Code where G.Admin_Code = 'pelmardoxi' and G.stts <> "
                              "'9' and (A.Barcode like '%" +
                              text + "%' or G.G_JeaJoChe like '%" + text + "%') order by A.Barcode"))
        codes.push_back(r[0]);
    return codes;
}

long long TillSession::Count(const std::string& sql) {
    const std::string v = Value(sql);
    return v.empty() ? 0 : std::stoll(v);
}

void TillSession::StartDoubles() {
    // Each double on a free port of its own (tests run side by side); the
    // sandbox's settings are pointed at them, as the demo's point at 9000 and
    // 9100 for scripts/run.sh.
    auto start = [&](const char* program, const char* name, int& port) {
        const fs::path out = output_ / (std::string(name) + ".out"), err = output_ / (std::string(name) + ".log");
        Child c({program, "--port", "0"}, out, err);
        const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
        std::smatch m;
        std::string text;
        WaitFor(std::string(name) + " listening", [&] {
            text = ReadFile(out);
            return std::regex_search(text, m, listening) || !c.Running();
        });
        if (std::regex_search(text, m, listening)) port = std::stoi(m[1]);
        return c;
    };
    cardHost_ = start(CARD_HOST_DOUBLE, "card_host_double", cardPort_);
    memberService_ = start(MEMBER_SERVICE_DOUBLE, "member_service_double", memberPort_);
    // The demo's slip printer kind drives a customer display on COM4: the
    // display double on the link the configuration names for it.
    std::smatch m;
    const std::string conf = ReadFile(dir_ / "conf" / "platform.conf");
    ASSERT_TRUE(std::regex_search(conf, m, std::regex("\nCOM4 = (.+)\n"))) << conf;
    const fs::path link = m[1].str();
    displayShows_ = link.parent_path() / "customer-display.txt";
    customerDisplay_ = Child({CUSTOMER_DISPLAY_DOUBLE, "--link", link.string(), "--shows", displayShows_.string()},
                             output_ / "customer_display_double.out", output_ / "customer_display_double.log");
    WaitFor("customer_display_double ready", [&] {
        return ReadFile(output_ / "customer_display_double.out").rfind("ready on", 0) == 0 ||
               !customerDisplay_.Running();
    });
    ASSERT_TRUE(fs::is_symlink(link)) << ReadFile(output_ / "customer_display_double.log");
    ASSERT_GT(cardPort_, 0) << ReadFile(output_ / "card_host_double.log");
    ASSERT_GT(memberPort_, 0) << ReadFile(output_ / "member_service_double.log");
    Company().Run(
        "update Comm_Pos_info set Card_Port = ?, Point_Search_Url = ? where Admin_Code = 'pelmardoxi'",
        {std::to_string(cardPort_), "http://127.0.0.1:" + std::to_string(memberPort_) + "/point?user_barcode="});
}

void TillSession::StartDisplay() {
    // Xvfb tells the display it took through a pipe once it accepts clients.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        setpgid(0, 0);
        int log = open((output_ / "xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, 1);
        dup2(log, 2);
        const std::string fd = std::to_string(fds[1]);
        // No key repeat (-r): xdotool presses and releases each key, and a
        // server held up between the two for longer than the repeat delay
        // (a loaded machine) repeats the key meanwhile: one PageDown in the
        // code finder moved two pages.
        // No reset (-noreset) when the last client leaves: the waits' short
        // xdotool calls leave it without clients again and again, and a
        // server that resets drops a client that connects meanwhile (a till
        // starting up ended with "could not connect to display").
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-r",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    xvfb_ = Child::Adopt(pid);
    ASSERT_FALSE(number.empty()) << ReadFile(output_ / "xvfb.log");
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
}

void TillSession::StartWindowManager() {
    // openbox with a configuration of its own, nothing of the machine's; it
    // is ready once it has put its check window on the root window.
    // The child is started by its path (no PATH search).
    const std::string openbox = PathOf("openbox");
    ASSERT_FALSE(openbox.empty()) << "openbox is not installed";
    windowManager_ = Child({openbox, "--sm-disable"}, output_ / "openbox.out", output_ / "openbox.log",
                           {"XDG_CONFIG_HOME=" + (dir_ / "openbox-config").string()});
    WaitFor("the window manager on the display", [&] {
        return Run("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos ||
               !windowManager_.Running();
    });
    ASSERT_TRUE(windowManager_.Running()) << ReadFile(output_ / "openbox.log");
}

void TillSession::StartTill(const std::vector<std::string>& env, const std::string& firstWindow) {
    // The program as the README starts it: test mode, found libraries as its
    // build placed them (no library path of ours). The first run writes
    // till.out and till.err, a later one till.<n>.out and till.<n>.err.
    ++tillRuns_;
    const std::string name = tillRuns_ == 1 ? "till" : "till." + std::to_string(tillRuns_);
    tillErr_ = output_ / (name + ".err");
    till_ = Child({MORIQ_POS_PROGRAM, "Tovla_Run_Probe"}, output_ / (name + ".out"), tillErr_, env);
    const unsigned long w = WaitWindow(firstWindow);
    ASSERT_NE(w, 0UL) << ReadFile(tillErr_);
    Focus(w);
}

int TillSession::WaitTillExit() {
    if (!WaitFor("the till to end", [&] { return !till_.Running(); })) return -1;
    return till_.ExitCode();
}

void TillSession::StopTill() { till_.Stop(); }
void TillSession::KillTill() { till_.Kill(); }
void TillSession::PauseTill() { ASSERT_EQ(kill(till_.Pid(), SIGSTOP), 0) << "the till could not be stopped"; }
void TillSession::ResumeTill() { ASSERT_EQ(kill(till_.Pid(), SIGCONT), 0) << "the till could not go on"; }
void TillSession::PauseWindowManager() {
    ASSERT_TRUE(HasWindowManager());
    ASSERT_EQ(kill(windowManager_.Pid(), SIGSTOP), 0) << "the window manager could not be stopped";
}
void TillSession::ResumeWindowManager() {
    ASSERT_EQ(kill(windowManager_.Pid(), SIGCONT), 0) << "the window manager could not go on";
}

bool TillSession::SlowTillUntil(const std::string& what, const std::function<bool()>& ready,
                                std::chrono::seconds deadline) {
    const auto end = Clock::now() + deadline;
    for (;;) {
        PauseTill();
        if (ready()) return true;
        if (Clock::now() > end) {
            ResumeTill();
            ADD_FAILURE() << "waited " << deadline.count() << " s (the till slowed down) for " << what;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ResumeTill();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string TillSession::TillErrors() const { return ReadFile(tillErr_); }

bool TillSession::Poll(const std::function<bool()>& ready, std::chrono::seconds deadline) {
    const auto end = Clock::now() + deadline;
    while (true) {
        if (ready()) return true;
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool TillSession::WaitFor(const std::string& what, const std::function<bool()>& ready, std::chrono::seconds deadline) {
    if (Poll(ready, deadline)) return true;
    ADD_FAILURE() << "waited " << deadline.count() << " s for " << what;
    return false;
}

unsigned long TillSession::FindWindow(const std::string& title) {
    // Anchored: "카드결제" must not find "카드결제 내역".
    std::string pattern = "^";
    for (char c : title) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
        pattern += c;
    }
    pattern += "$";
    const std::string out = Run("xdotool search --onlyvisible --name " + Quoted(pattern) + " 2>/dev/null");
    std::stringstream s(out);
    unsigned long id = 0;
    s >> id;
    return id;
}

unsigned long TillSession::WaitWindow(const std::string& title) {
    unsigned long id = 0;
    WaitFor("the window \"" + title + "\"", [&] {
        id = FindWindow(title);
        return id != 0 || !till_.Running();
    });
    if (!till_.Running()) ADD_FAILURE() << "the till ended:\n" << ReadFile(tillErr_);
    return id;
}

bool TillSession::WaitWindowGone(const std::string& title) {
    return WaitFor("the window \"" + title + "\" to close", [&] { return FindWindow(title) == 0; });
}

void TillSession::Focus(unsigned long window) {
    Run("xdotool windowfocus --sync " + std::to_string(window) + " 2>/dev/null");
}

unsigned long TillSession::FocusedWindow() {
    // Without a window having it, X answers PointerRoot (1) or None (0).
    std::stringstream s(Run("xdotool getwindowfocus 2>/dev/null"));
    unsigned long id = 0;
    s >> id;
    return id > 1 ? id : 0;
}

std::string TillSession::WindowName(unsigned long window) {
    std::string name = Run("xdotool getwindowname " + std::to_string(window) + " 2>/dev/null");
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

void TillSession::TypeText(const std::string& text, int delayMs) {
    MapKeysFor(text);
    Run("xdotool type --delay " + std::to_string(delayMs) + " -- " + Quoted(text) + " 2>/dev/null");
    lastKeys_ = Clock::now();  // xdotool's connection is closed: the display took the keys
}

void TillSession::MapKeysFor(const std::string& text) {
    // xdotool types a character the keyboard map lacks by mapping it onto a
    // spare key for the one press and mapping the next character onto the
    // same key at once; a program that reads the map a moment late (the till
    // under load) sees the wrong character or none: "사과" came as "과".
    // Each such character gets a spare key of its own here, for good, before
    // it is typed, so xdotool finds it mapped and changes nothing.
    std::vector<char32_t> missing;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
        i += static_cast<size_t>(length);
        if (c >= 0x80 && mappedKeys_.insert(c).second) missing.push_back(c);
    }
    if (missing.empty()) return;
    const XConnection c = Connect(display_);
    ASSERT_EQ(xcb_connection_has_error(c.get()), 0);
    const xcb_setup_t* setup = xcb_get_setup(c.get());
    const xcb_keycode_t first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    auto map = Reply(xcb_get_keyboard_mapping_reply(
        c.get(), xcb_get_keyboard_mapping(c.get(), first, static_cast<uint8_t>(count)), nullptr));
    ASSERT_TRUE(map);
    const int perKey = map->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(map.get());
    int key = count - 1;  // spare keys from the top, where the map leaves them empty
    for (char32_t ch : missing) {
        auto spare = [&](int k) {
            for (int j = 0; j < perKey; ++j)
                if (keysyms[k * perKey + j] != 0) return false;
            return true;
        };
        while (key >= 0 && !spare(key)) --key;
        ASSERT_GE(key, 0) << "no spare key left in the keyboard map";
        std::vector<xcb_keysym_t> mapped(static_cast<size_t>(perKey), 0);
        mapped[0] = 0x01000000 | static_cast<xcb_keysym_t>(ch);  // the character's Unicode keysym
        if (perKey > 1) mapped[1] = mapped[0];
        ASSERT_FALSE(Reply(xcb_request_check(
            c.get(), xcb_change_keyboard_mapping_checked(c.get(), 1, static_cast<xcb_keycode_t>(first + key),
                                                         static_cast<uint8_t>(perKey), mapped.data()))));
        --key;
    }
}

void TillSession::Key(const std::string& keys, int delayMs) {
    Run("xdotool key --delay " + std::to_string(delayMs) + " " + keys + " 2>/dev/null");
    lastKeys_ = Clock::now();
}

void TillSession::KeyAfterPause(const std::string& keys) {
    // Twice the gap the till reads as a scanner's pace.
    WaitFor("a cashier's pause after the last keys", [&] { return Clock::now() - lastKeys_ >= std::chrono::milliseconds(300); });
    Key(keys);
}

void TillSession::ClickAt(unsigned long window, int xTwips, int yTwips, bool doubleClick) {
    const int x = (xTwips + 7) / 15, y = (yTwips + 7) / 15;
    // No --sync: it waits for the pointer to move, and a pointer already
    // standing there (the payment dialogs' OK buttons share a place) never
    // does, which cost xdotool's whole time-out. The click follows the move
    // on the same connection, so the server takes them in order.
    Run("xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y) +
        " click " + (doubleClick ? "--repeat 2 --delay 80 " : "") + "1 2>/dev/null");
}

void TillSession::PointerTo(int x, int y) {
    Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " 2>/dev/null");
}

namespace {
void EnsureShotApp() {
    if (ShotApp()) return;
    static int argc = 1;
    static char arg0[] = "test_e2e_till";
    static char* argv[] = {arg0, nullptr};
    qputenv("QT_QPA_PLATFORM", "xcb");
    ShotApp() = std::make_unique<QGuiApplication>(argc, argv);
}
}  // namespace

double TillSession::BlackShare(unsigned long window) {
    // Where the window stands on the root window (a window manager's frame
    // aside), then that rectangle of the screen.
    const std::string geometry = Run("xdotool getwindowgeometry --shell " + std::to_string(window) + " 2>/dev/null");
    std::smatch m;
    int x = 0, y = 0, width = 0, height = 0;
    for (auto [key, value] : {std::pair{"X", &x}, {"Y", &y}, {"WIDTH", &width}, {"HEIGHT", &height}}) {
        if (!std::regex_search(geometry, m, std::regex(std::string("(^|\n)") + key + "=(-?[0-9]+)"))) return -1;
        *value = std::stoi(m[2]);
    }
    if (width <= 0 || height <= 0) return -1;
    EnsureShotApp();
    QCoreApplication::processEvents();
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0, x, y, width, height).toImage();
    if (image.isNull() || image.width() * image.height() == 0) return -1;
    long black = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int col = 0; col < image.width(); ++col) {
            const QRgb p = image.pixel(col, row);
            if (qRed(p) < 16 && qGreen(p) < 16 && qBlue(p) < 16) ++black;
        }
    return static_cast<double>(black) / (static_cast<double>(image.width()) * image.height());
}

unsigned long TillSession::TransientFor(unsigned long window) {
    const XConnection c = Connect(display_);
    if (xcb_connection_has_error(c.get())) return 0;
    auto owner = Reply(xcb_get_property_reply(c.get(),
                                              xcb_get_property(c.get(), 0, static_cast<xcb_window_t>(window),
                                                               XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
                                              nullptr));
    if (!owner || xcb_get_property_value_length(owner.get()) < static_cast<int>(sizeof(xcb_window_t))) return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(owner.get()));
}

bool TillSession::InFront(unsigned long window) {
    const XConnection c = Connect(display_);
    if (xcb_connection_has_error(c.get())) return false;
    const auto id = static_cast<xcb_window_t>(window);
    // The window's top-level ancestor (its frame under a window manager) and
    // its middle in root coordinates.
    xcb_window_t root = 0, top = id;
    for (xcb_window_t w = id;;) {
        auto tree = Reply(xcb_query_tree_reply(c.get(), xcb_query_tree(c.get(), w), nullptr));
        if (!tree) return false;
        root = tree->root;
        if (tree->parent == root || tree->parent == XCB_NONE) break;
        top = w = tree->parent;
    }
    auto geometry = Reply(xcb_get_geometry_reply(c.get(), xcb_get_geometry(c.get(), id), nullptr));
    auto at =
        Reply(xcb_translate_coordinates_reply(c.get(), xcb_translate_coordinates(c.get(), id, root, 0, 0), nullptr));
    if (!geometry || !at) return false;
    const int x = at->dst_x + geometry->width / 2, y = at->dst_y + geometry->height / 2;
    // The root's children come bottom first: the first shown one from the
    // top that holds the point is what the user sees there.
    auto children = Reply(xcb_query_tree_reply(c.get(), xcb_query_tree(c.get(), root), nullptr));
    if (!children) return false;
    const xcb_window_t* list = xcb_query_tree_children(children.get());
    for (int i = xcb_query_tree_children_length(children.get()) - 1; i >= 0; --i) {
        auto attributes =
            Reply(xcb_get_window_attributes_reply(c.get(), xcb_get_window_attributes(c.get(), list[i]), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        auto g = Reply(xcb_get_geometry_reply(c.get(), xcb_get_geometry(c.get(), list[i]), nullptr));
        if (!g) continue;
        const int right = g->x + g->width + 2 * g->border_width, bottom = g->y + g->height + 2 * g->border_width;
        if (x >= g->x && x < right && y >= g->y && y < bottom) return list[i] == top;
    }
    return false;
}

void TillSession::Shot(const std::string& name) {
    EnsureShotApp();
    // The till may still be painting what the step's database state already
    // shows (the line is in, the total not yet): take the picture once two
    // grabs in a row agree, or the last one after a few seconds.
    auto grab = [] {
        QCoreApplication::processEvents();
        return QGuiApplication::primaryScreen()->grabWindow(0);
    };
    QPixmap shot = grab();
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        QPixmap next = grab();
        const bool same = next.toImage() == shot.toImage();
        shot = std::move(next);
        if (same) break;
    }
    EXPECT_TRUE(shot.save(QString::fromStdString((shots_ / (name + ".png")).string()), "PNG")) << name;
}

fs::path TillSession::StatementFile() const { return dir_ / "data" / "moriq_pos" / "erp-sandbox" / "statements.log"; }

std::string TillSession::StatementLog() const { return ReadFile(StatementFile(), from_.statements); }

std::string TillSession::CardHostLog() const { return ReadFile(output_ / "card_host_double.log", from_.cardHost); }

std::vector<std::string> TillSession::CardHostLines(const std::string& fragment) const {
    std::vector<std::string> lines;
    std::stringstream log(CardHostLog());
    for (std::string line; std::getline(log, line);)
        if (line.find(fragment) != std::string::npos) lines.push_back(line);
    return lines;
}

std::string TillSession::CustomerDisplayShows() const { return ReadFile(displayShows_, from_.display); }

void TillSession::BeginCase(const std::string& folder) {
    shots_ = fs::path(MORIQ_E2E_OUTPUT_DIR) / folder;
    fs::create_directories(shots_);
    for (const auto& old : fs::directory_iterator(shots_)) fs::remove_all(old.path());
    from_ = {FileSize(StatementFile()), FileSize(output_ / "card_host_double.log"), FileSize(displayShows_)};
}

void TillSession::EndCase() {
    if (shots_ == output_) return;
    // The case's part of the logs beside its pictures.
    for (auto [name, text] : {std::pair{"statements.log", StatementLog()}, {"card_host_double.log", CardHostLog()},
                              {"customer-display.txt", CustomerDisplayShows()}}) {
        std::ofstream out(shots_ / name, std::ios::binary);
        out << text;
    }
}

std::vector<unsigned long> TillSession::ShownBesideTheSale() {
    std::vector<unsigned long> others;
    std::stringstream shown(Run("xdotool search --onlyvisible --pid " + std::to_string(till_.Pid()) + " 2>/dev/null"));
    const unsigned long sale = FindWindow(kSale);
    for (unsigned long w; shown >> w;)
        if (w != sale) others.push_back(w);
    return others;
}

void TillSession::AskToClose(unsigned long window) {
    // WM_DELETE_WINDOW, as a window manager sends it for the title bar's
    // close button.
    const XConnection c = Connect(display_);
    if (xcb_connection_has_error(c.get())) return;
    const auto atom = [&](const char* name) {
        auto r = Reply(xcb_intern_atom_reply(
            c.get(), xcb_intern_atom(c.get(), 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window);
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c.get(), 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c.get());
}

std::string TillSession::NotAsACashierFindsIt() {
    if (!started_) return "no till started yet";
    if (!till_.Running()) return "the till ended";
    // The windows a test left open closed as a cashier closes them, the one
    // in front first: Escape, or else the close button of its title bar.
    for (std::vector<unsigned long> others; !(others = ShownBesideTheSale()).empty();) {
        const unsigned long focused = FocusedWindow();
        if (std::find(others.begin(), others.end(), focused) == others.end()) {
            std::string names;
            for (unsigned long w : others) names += (names.empty() ? "\"" : ", \"") + WindowName(w) + "\"";
            return "still shown: " + names;
        }
        const auto gone = [&] {
            const std::vector<unsigned long> now = ShownBesideTheSale();
            return std::find(now.begin(), now.end(), focused) == now.end();
        };
        KeyAfterPause("Escape");
        if (Poll(gone, std::chrono::seconds(3))) continue;
        AskToClose(focused);
        if (!Poll(gone, std::chrono::seconds(10))) return "\"" + WindowName(focused) + "\" stays up";
    }
    const unsigned long sale = FindWindow(kSale);
    if (!sale) return "no sale screen shown";
    if (FocusedWindow() != sale) return "the keyboard is not on the sale screen";
    if (!InFront(sale)) return "the sale screen is not in front";
    return "";
}

std::vector<fs::path> TillSession::PrintFolders() const {
    // "<printer> = pdf:<folder>" lines of the configuration's [printers].
    std::vector<fs::path> folders;
    std::stringstream conf(ReadFile(dir_ / "conf" / "platform.conf"));
    const std::regex pdf("=\\s*pdf:(.+?)\\s*$");
    std::smatch m;
    for (std::string line; std::getline(conf, line);)
        if (std::regex_search(line, m, pdf)) folders.emplace_back(m[1].str());
    return folders;
}

std::string TillSession::DisplayedTotal() const {
    std::string shows = CustomerDisplayShows();
    while (!shows.empty() && shows.back() == '\n') shows.pop_back();
    std::string last = shows.substr(shows.rfind('\n') == std::string::npos ? 0 : shows.rfind('\n') + 1);
    while (!last.empty() && last.back() == ' ') last.pop_back();
    const size_t blank = last.find_last_of(' ');
    return blank == std::string::npos ? "" : last.substr(blank + 1);
}

std::vector<fs::path> TillSession::PrintedFiles() const {
    std::vector<fs::path> files;
    for (const auto& folder : PrintFolders()) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it); it.increment(ec))
            if (it->is_regular_file()) files.push_back(it->path());
    }
    return files;
}

size_t TillSession::StatementCount(const std::string& fragment) const {
    const std::string log = StatementLog();
    size_t n = 0;
    for (size_t at = log.find(fragment); at != std::string::npos; at = log.find(fragment, at + 1)) ++n;
    return n;
}

}  // namespace e2e
