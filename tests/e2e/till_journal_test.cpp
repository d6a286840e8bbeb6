// The card-grant journal as the built till leaves it on disk: a till that ends
// between the card host's grant and the sale's posting leaves the grant open
// in its journal, and no file of the till's user data holds the card number or
// track; the next start-up cancels the grant at the host from what the journal
// kept, and the journal then holds nothing of it. A till killed at any point of
// a card request leaves no live charge after its next start, and a till whose
// data disk is full sends no request at all and says why.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/till_session.h"
#include "tests/support/fill_disk.h"

namespace {

using e2e::kWater;
using e2e::kSale;
using e2e::kCardDialog;
using e2e::kCardNo;
using e2e::kPayOkX;
using e2e::kPayOkY;

namespace fs = std::filesystem;

constexpr const char* kRecoveryBox = "미완료 승인 처리";
constexpr const char* kJournalFailedBox = "승인요청 중단";
// A typed card whose tail (service code, discretionary data) the scrambler
// leaves as typed: neither its number nor that tail may reach a file.
constexpr const char* kTypedCard = "4111111111111111=28121015551234";
const char* const kTypedCardSecrets[] = {"4111111111111111", "1015551234"};

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class TillJournal : public e2e::TillTest {
protected:
    TillJournal() : TillTest(true) {}
    // The till's user data (the session points the till's XDG_DATA_HOME there).
    static fs::path Journals() { return fs::path(std::getenv("XDG_DATA_HOME")) / "moriq_pos"; }
    // The files of the journal folder's own (the sandbox's database is the books).
    static std::vector<fs::path> JournalFiles() {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(Journals(), ec))
            if (f.is_regular_file() && f.path().filename().string().rfind("card_grants", 0) == 0)
                files.push_back(f.path());
        return files;
    }
    // Every file the till's run leaves to be read: its journals, its own and
    // the doubles' logs, the sandbox's statement log; the names of those that
    // hold `secret`.
    std::vector<std::string> FilesHolding(const std::string& secret) {
        std::vector<std::string> found;
        for (const fs::path& f : JournalFiles())
            if (FileText(f).find(secret) != std::string::npos) found.push_back(f.string());
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(till.OutputDir(), ec)) {
            const std::string ext = f.path().extension().string();
            const bool log = ext == ".log" || ext == ".err" || ext == ".out";
            if (log && FileText(f.path()).find(secret) != std::string::npos) found.push_back(f.path().string());
        }
        if (till.StatementLog().find(secret) != std::string::npos) found.push_back("the statement log");
        return found;
    }
    void ExpectNoCardInFiles(const std::string& when) {
        for (const char* secret : kTypedCardSecrets) {
            const std::vector<std::string> found = FilesHolding(secret);
            std::string names;
            for (const std::string& n : found) names += " " + n;
            EXPECT_TRUE(found.empty()) << secret << " " << when << " in" << names;
        }
    }
    // Scans the demo water and pays it with `card` through the payment dialog.
    unsigned long PayByCard(const std::string& card) {
        const unsigned long sale = till.WaitWindow(kSale);
        till.Focus(sale);
        const size_t lookups = till.StatementCount("select G.G_Code");
        till.TypeText(kWater);
        till.Key("Return");
        till.WaitFor("the goods lookup", [&] { return till.StatementCount("select G.G_Code") > lookups; });
        return OpenAndPay(card);
    }
    // The payment dialog opened on the sale on screen, `card` typed, OK pressed.
    unsigned long OpenAndPay(const std::string& card) {
        till.Focus(till.WaitWindow(kSale));
        till.Key("F7");
        const unsigned long pay = till.WaitWindow(kCardDialog);
        if (!pay) return 0;
        till.Focus(pay);
        till.TypeText(card);
        till.ClickAt(pay, kPayOkX, kPayOkY);
        return pay;
    }
    // The approvals the host granted and has not seen cancelled.
    std::vector<std::string> LiveCharges() {
        std::vector<std::string> live;
        std::smatch m;
        for (const std::string& g : HostLines("1100"))
            if (std::regex_search(g, m, std::regex("-> approved ([0-9]+)"))) live.push_back(m[1].str());
        for (const std::string& c : HostLines("1102"))
            if (std::regex_search(c, m, std::regex("\\(matches approval ([0-9]+),")))
                live.erase(std::remove(live.begin(), live.end(), m[1].str()), live.end());
        return live;
    }
    std::vector<std::string> HostLines(const std::string& kind) { return till.CardHostLines("request " + kind + " "); }

};

TEST_F(TillJournal, AGrantLeftOpenIsOnDiskWithoutTheCardAndCancelledAtTheNextStart) {
    till.StopTill();
    till.StartTill({"MORIQ_FAULT_POINT=card-before-commit"}, kSale);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(PayByCard(kCardNo), 0UL);
    ASSERT_EQ(till.WaitTillExit(), 70);
    const std::vector<std::string> granted = HostLines("1100");
    ASSERT_EQ(granted.size(), 1U) << till.CardHostLog();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(granted[0], m, std::regex("-> approved ([0-9]+)"))) << granted[0];
    const std::string authNo = m[1].str();

    // The grant is on disk, the card is not.
    std::string all;
    for (const fs::path& f : JournalFiles()) all += FileText(f);
    EXPECT_NE(all.find(authNo), std::string::npos) << "the open grant is journalled";
    for (const char* clear : {"9410123412341234", "28121010000"})
        EXPECT_EQ(all.find(clear), std::string::npos) << clear << " on disk";

    till.StartTill({}, kRecoveryBox);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(till.WaitFor("the host's cancel of approval " + authNo, [&] { return !HostLines("1102").empty(); }));
    EXPECT_NE(HostLines("1102")[0].find("(matches approval " + authNo + ", card "), std::string::npos)
        << till.CardHostLog();
    till.Shot("journal_01_grant_cancelled_at_start");
    const unsigned long box = till.WaitWindow(kRecoveryBox);
    till.Focus(box);
    till.KeyAfterPause("Return");
    till.WaitWindowGone(kRecoveryBox);
    ASSERT_NE(till.WaitWindow(kSale), 0UL);
    all.clear();
    for (const fs::path& f : JournalFiles()) all += FileText(f);
    EXPECT_EQ(all.find(authNo), std::string::npos) << all;
}

}  // namespace

namespace {

// A till killed at each point of a card request, from its line on disk to the
// posting's commit: the next start leaves no approval live at the host (the
// sale is not in the books), and no file holds the typed card's number or its
// tail, neither while the grant is open nor once it is settled.
TEST_F(TillJournal, AKillAtAnyPointOfARequestLeavesNoLiveChargeAfterTheNextStart) {
    struct Point {
        const char* name;
        bool reachesHost;
    };
    const Point points[] = {
        {"card-request-journalled", false},
        {"card-grant-journalled", true},
        {"card-before-commit", true},
    };
    const long long sales = till.Count("select count(*) from Sale_MeaChulM");
    for (const Point& p : points) {
        SCOPED_TRACE(p.name);
        const size_t asked = HostLines("1100").size();
        till.StopTill();
        till.StartTill({std::string("MORIQ_FAULT_POINT=") + p.name}, kSale);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(PayByCard(kTypedCard), 0UL) << "the till ended with " << till.WaitTillExit();
        ASSERT_EQ(till.WaitTillExit(), 70);
        EXPECT_EQ(HostLines("1100").size(), asked + (p.reachesHost ? 1 : 0)) << till.CardHostLog();
        ExpectNoCardInFiles(std::string("while open after ") + p.name);

        till.StartTill({}, kRecoveryBox);
        ASSERT_FALSE(HasFatalFailure());
        if (p.reachesHost) {
            EXPECT_TRUE(till.WaitFor("the host's cancel", [&] { return LiveCharges().empty(); }));
        }
        const unsigned long box = till.WaitWindow(kRecoveryBox);
        till.Focus(box);
        till.KeyAfterPause("Return");
        till.WaitWindowGone(kRecoveryBox);
        ASSERT_NE(till.WaitWindow(kSale), 0UL);
        EXPECT_TRUE(LiveCharges().empty()) << till.CardHostLog();
        EXPECT_EQ(till.Count("select count(*) from Sale_MeaChulM"), sales);
        ExpectNoCardInFiles(std::string("once settled after ") + p.name);
    }
}

// The shop: the data folder (sandbox and journal) on a small tmpfs.
class TillOnSmallDisk : public TillJournal {
protected:
    void SetUp() override {
        data = std::getenv("XDG_DATA_HOME");
        fs::create_directories(data);
        if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=8m,mode=0700") != 0)
            GTEST_SKIP() << "no tmpfs may be mounted here (" << std::strerror(errno)
                         << "); test_pos_payment's JournalDisk refuses the journal through a file size limit";
        mounted = true;
        TillJournal::SetUp();
    }
    void TearDown() override {
        if (!mounted) return;
        till.StopTill();
        std::error_code ec;
        fs::copy_file(data / "moriq_pos" / "erp-sandbox" / "statements.log", till.OutputDir() / "statements.log",
                      fs::copy_options::overwrite_existing, ec);
        ::umount2(data.c_str(), MNT_DETACH);
    }
    // Writes into the data disk until it is full.
    void Fill() { FillDisk(data / "filler"); }
    fs::path data;
    bool mounted = false;
};

TEST_F(TillOnSmallDisk, AFullDiskSendsNoRequestAndSaysWhyAndTheNextPaymentWorksOnceFreed) {
    const unsigned long sale = till.WaitWindow(kSale);
    till.Focus(sale);
    const size_t lookups = till.StatementCount("select G.G_Code");
    till.TypeText(kWater);
    till.Key("Return");
    till.WaitFor("the goods lookup", [&] { return till.StatementCount("select G.G_Code") > lookups; });
    till.Key("F7");
    const unsigned long pay = till.WaitWindow(kCardDialog);
    ASSERT_NE(pay, 0UL);
    till.Focus(pay);
    till.TypeText(kTypedCard);
    Fill();
    ASSERT_FALSE(HasFatalFailure());
    till.ClickAt(pay, kPayOkX, kPayOkY);
    const unsigned long box = till.WaitWindow(kJournalFailedBox);
    ASSERT_NE(box, 0UL) << "no box told the cashier";
    till.Shot("journal_02_disk_full");
    EXPECT_TRUE(HostLines("1100").empty()) << till.CardHostLog();
    till.Focus(box);
    till.KeyAfterPause("Return");
    till.WaitWindowGone(kJournalFailedBox);
    EXPECT_TRUE(HostLines("1100").empty()) << till.CardHostLog();
    EXPECT_EQ(till.Count("select count(*) from Sale_MeaChulM"), 0);

    // The disk freed: the dialog closed and opened again, the same sale paid.
    fs::remove(data / "filler");
    till.Focus(pay);
    till.Key("alt+x");
    ASSERT_TRUE(till.WaitWindowGone(kCardDialog));
    ASSERT_NE(OpenAndPay(kTypedCard), 0UL);
    ASSERT_TRUE(till.WaitFor("the sale stored", [&] { return till.Count("select count(*) from Sale_MeaChulM") == 1; }));
    EXPECT_EQ(HostLines("1100").size(), 1U) << till.CardHostLog();
    EXPECT_TRUE(HostLines("1102").empty()) << till.CardHostLog();
    ExpectNoCardInFiles("after the sale");
}

}  // namespace
