/*
 * Runs desktop tests against one till per process, held in a function-local record together with
 * the desktop it was started on and a failure flag. The fixture's constructor binds to that till,
 * SetUp decides whether it can be reused or must be renewed and then opens the case, and TearDown
 * closes the case and records a failure for the next SetUp. The helpers build key streams, query
 * the books and wait on the display, reporting failures that do not abort the test themselves.
 */
#include "tests/e2e/desktop_fixture.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace e2e {

using namespace std::chrono_literals;

std::string DesktopName(const ::testing::TestParamInfo<Desktop>& info) {
    // Google Test accepts only letters, digits and underscores here, so the hyphenated folder
    // names cannot serve.
    return info.param == Desktop::WindowManager ? "WindowManager" : "BareDisplay";
}

// The codes "12" and "3" give "1 2 Return 3 Return "; the trailing space lets a caller append
// another key directly.
std::string ScannerKeys(const std::vector<std::string>& codes) {
    std::string keys;
    for (const std::string& code : codes) {
        for (char c : code) keys += std::string(1, c) + " ";
        keys += "Return ";
    }
    return keys;
}

std::string Tabs(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += "Tab ";
    return keys;
}

std::string DesktopTest::DesktopFolder() {
    return GetParam() == Desktop::WindowManager ? "window-manager" : "bare-display";
}

std::string DesktopTest::TestName() {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // "Keys/BareDisplay" gives "Keys"; with no slash, find returns npos and the whole name is
    // kept.
    return test.substr(0, test.find('/'));
}

namespace {
// The program's till, and what the tests that used it left.
struct Shared {
    std::unique_ptr<TillSession> till;
    std::optional<Desktop> desktop;  // the desktop it was started on
    bool failed = false;             // a test on it failed
};

Shared& TheShared() {
    static Shared shared;
    return shared;
}
}  // namespace

// Called while the fixture is being constructed, so the session exists before SetUp; starting it
// is left to SetUp.
TillSession& DesktopTest::SharedTill() {
    Shared& shared = TheShared();
    if (!shared.till)
        shared.till = std::make_unique<TillSession>(
            (GetParam() == Desktop::WindowManager ? "window-manager" : "bare-display") + std::string("-till"));
    return *shared.till;
}

void DesktopTest::SetUp() {
    if (const std::string why = TillSession::Unavailable(cardPayments_); !why.empty()) GTEST_SKIP() << why;
    Shared& shared = TheShared();
    if (till.Started()) {
        std::string why;
        // The checks run in order and the first reason wins, so the till itself is inspected only
        // when the desktop, the last result and the test's own wish all allow reuse.
        if (shared.desktop != GetParam())
            why = "another desktop";
        else if (shared.failed)
            why = "the test before failed";
        else if (const std::string own = OwnTill(); !own.empty())
            why = own;
        else
            why = till.NotAsACashierFindsIt();
        if (!why.empty()) {
            std::printf("[ NEW TILL ] %s\n", why.c_str());
            std::fflush(stdout);
            till.Renew();
        }
    }
    shared.failed = false;
    if (!till.Started()) {
        // Whatever fails from here on, the next test starts anew.
        shared.failed = true;
        shared.desktop = GetParam();
        till.Start(GetParam() == Desktop::WindowManager);
        // Start's fatal failures do not leave this function by themselves; this assertion does,
        // with the failed flag still set.
        ASSERT_FALSE(HasFatalFailure());
        shared.failed = false;
    }
    till.BeginCase(folder_);
}

void DesktopTest::TearDown() {
    if (IsSkipped() || !till.Started()) return;
    // Ended before the failure check, so a failure raised while closing the case also counts.
    till.EndCase();
    if (HasFailure()) TheShared().failed = true;
}

void DesktopTest::TearDownTestSuite() { TheShared().till.reset(); }

void DesktopTest::Shot(const std::string& what) {
    char n[16];
    // Gives "01_" for the first picture and "100_" for the hundredth, since the width is a
    // minimum.
    std::snprintf(n, sizeof n, "%02d_", ++shots_);
    till.Shot(n + what);
}

long long DesktopTest::Price(const std::string& barcode) {
    return Number(
        "select cast(G.G_dn3 as integer) from Comm_Goods G join Comm_Goods_interCode I on I.Admin_Code = "
        "G.Admin_Code and I.G_Code = G.G_Code where I.Barcode = '" +
        barcode + "'");
}

size_t DesktopTest::HostLines(const std::string& fragment) { return till.CardHostLines(fragment).size(); }

std::string DesktopTest::LastSlipLines() {
    // Lines with an amount of zero or less are left out, and the inner select sets the order in
    // which group_concat joins the rest.
    return Text(
        "select group_concat(I.Barcode || ' x ' || cast(T.G_Qty as integer), ', ') from (select * from "
        "Sale_MeaChulT where Sl_No = (select max(Sl_No) from Sale_MeaChulM) and Amt > 0 order by rowid) T join "
        "Comm_Goods_interCode I on I.Admin_Code = T.Admin_Code and I.G_Code = T.G_Code");
}

bool DesktopTest::WaitTotal(const std::string& step, long long total, std::chrono::seconds deadline) {
    const std::string want = Shown(total);
    if (till.WaitFor(
            step + ": the total " + want + " on the customer display", [&] { return till.DisplayedTotal() == want; },
            deadline))
        return true;
    ADD_FAILURE() << "the customer display shows " << till.DisplayedTotal();
    return false;
}

unsigned long DesktopTest::WithKeyboard(const std::string& title) {
    const unsigned long id = till.WaitWindow(title);
    if (!id) return 0;
    if (!till.WaitFor(
            "the keyboard on \"" + title + "\"", [&] { return till.FocusedWindow() == id; }, 10s)) {
        // Read afresh after the wait, so the message names the window holding the keyboard now, or
        // none when the id is 0.
        const unsigned long focused = till.FocusedWindow();
        ADD_FAILURE() << "\"" << title << "\" is window " << id << "; the keyboard is on window " << focused
                      << (focused ? " \"" + till.WindowName(focused) + "\"" : std::string(" (none)"));
        return 0;
    }
    // The cashier sees what the keys go to.
    if (!till.WaitFor(
            "\"" + title + "\" in front, not hidden behind another window", [&] { return till.InFront(id); }, 10s))
        return 0;
    return id;
}

}  // namespace e2e
