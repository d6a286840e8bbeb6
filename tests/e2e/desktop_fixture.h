#pragma once
// A test of the till on two desktops: the bare display and a desktop with a
// window manager (openbox). Each test runs once on each (its name ends in
// /BareDisplay or /WindowManager; the program's DESKTOPS in CMakeLists.txt
// makes each desktop a ctest test of its own), with its own folder of
// pictures and logs, and reads the books and the doubles' logs by the
// helpers here.
//
// The tests of a program share one till (its sandbox, doubles, display and
// window manager), started by the first: each begins as the cashier finds
// the till between two customers (the empty sale screen alone, in front,
// with the keyboard in the barcode box), so it reads the books as counts
// before and after and the logs from where they stood when it began. A new
// till is started for a test when the one before failed, when the till is
// not as a cashier finds it, on another desktop, or when the test asks for
// its own (OwnTill). The till's logs are in <screens>/<desktop>-till; each
// test's part of them beside its pictures.
//
//   class Keys : public e2e::DesktopTest {
//   protected:
//       Keys() : DesktopTest(DesktopFolder() + "-" + TestName(), /*cardPayments=*/true) {}
//   };
//   TEST_P(Keys, ...) { ...; Shot("paid"); }  // <screens>/<folder>/01_paid.png
//   INSTANTIATE_TEST_SUITE_P(, Keys, e2e::kDesktops, e2e::DesktopName);
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/till_session.h"

namespace e2e {

enum class Desktop { BareDisplay, WindowManager };

inline const auto kDesktops = ::testing::Values(Desktop::BareDisplay, Desktop::WindowManager);
// The test's name after its "/": "BareDisplay", "WindowManager".
std::string DesktopName(const ::testing::TestParamInfo<Desktop>& info);

// A barcode reader's keys, for TillSession::Key: each code's characters,
// then Return.
std::string ScannerKeys(const std::vector<std::string>& codes);
// `n` Tabs, for TillSession::Key.
std::string Tabs(int n);

class DesktopTest : public ::testing::TestWithParam<Desktop> {
protected:
    // `folder`: the session's folder under the program's screens folder.
    // With `cardPayments`, skipped where the payment library is missing.
    DesktopTest(const std::string& folder, bool cardPayments)
        : till(SharedTill()), folder_(folder), cardPayments_(cardPayments) {}

    // "bare-display" or "window-manager", after the test's desktop.
    static std::string DesktopFolder();
    // The running test's own name, without its desktop.
    static std::string TestName();

    // Skipped where the till cannot run here; otherwise the till started on
    // the test's desktop, with the sale screen up (the shared one where it
    // is as a cashier finds it).
    void SetUp() override;
    // The test's part of the logs kept; after a failure the next test
    // starts a new till.
    void TearDown() override;
    // The shared till ends with the program's tests.
    static void TearDownTestSuite();
    // A test that needs a till of its own (a fresh sandbox) says why.
    virtual std::string OwnTill() const { return ""; }

    // ---- looking ----
    // A picture of the display, numbered in the order taken: "01_<what>".
    void Shot(const std::string& what);
    long long Number(const std::string& sql) { return till.Count(sql); }
    std::string Text(const std::string& sql) { return till.Value(sql); }
    long long Slips() { return Number("select count(*) from Sale_MeaChulM"); }
    // The demo's price of the goods with `barcode`, as the sale screen takes it.
    long long Price(const std::string& barcode);
    // The lines of the card-host double's log that hold `fragment`.
    size_t HostLines(const std::string& fragment);
    // The goods lines of the newest slip, "barcode x quantity" in line order.
    std::string LastSlipLines();
    // Waits until the customer display shows `total`; a failure names `step`
    // and what it shows.
    bool WaitTotal(const std::string& step, long long total, std::chrono::seconds deadline = std::chrono::seconds(30));
    // The same for the sale on screen as the test counts it (total_).
    bool WaitTotal(const std::string& step) { return WaitTotal(step, total_); }

    // The window titled `title` is shown in front and has the keyboard:
    // checked, not given. Its id, 0 (and a failure) otherwise.
    unsigned long WithKeyboard(const std::string& title);

    TillSession& till;
    long long total_ = 0;  // the sale on screen
    int shots_ = 0;

private:
    static TillSession& SharedTill();

    std::string folder_;
    bool cardPayments_;
};

}  // namespace e2e
