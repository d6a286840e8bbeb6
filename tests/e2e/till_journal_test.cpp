// The card-grant journal as the built till leaves it on disk: a till that ends
// between the card host's grant and the sale's posting leaves the grant open
// in its journal, and no file of the till's user data holds the card number or
// track; the next start-up cancels the grant at the host from what the journal
// kept, and the journal then holds nothing of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/till_session.h"

namespace {

using e2e::kWater;
using e2e::kSale;
using e2e::kCardDialog;
using e2e::kPayOkX;
using e2e::kPayOkY;

namespace fs = std::filesystem;

constexpr const char* kCardNo = "9410123412341234=28121010000";
constexpr const char* kRecoveryBox = "미완료 승인 처리";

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
    std::vector<std::string> HostLines(const std::string& kind) {
        std::vector<std::string> lines;
        std::stringstream log(till.CardHostLog());
        for (std::string line; std::getline(log, line);)
            if (line.find("request " + kind + " ") != std::string::npos) lines.push_back(line);
        return lines;
    }

};

TEST_F(TillJournal, AGrantLeftOpenIsOnDiskWithoutTheCardAndCancelledAtTheNextStart) {
    till.StopTill();
    till.StartTill({"MORIQ_FAULT_POINT=card-before-commit"}, kSale);
    ASSERT_FALSE(HasFatalFailure());
    const unsigned long sale = till.WaitWindow(kSale);
    till.Focus(sale);
    const size_t lookups = till.StatementCount("select G.G_Code");
    till.TypeText(kWater);
    till.Key("Return");
    till.WaitFor("the goods lookup", [&] { return till.StatementCount("select G.G_Code") > lookups; });
    till.Focus(sale);
    till.Key("F7");
    const unsigned long pay = till.WaitWindow(kCardDialog);
    ASSERT_NE(pay, 0UL);
    till.Focus(pay);
    till.TypeText(kCardNo);
    till.ClickAt(pay, kPayOkX, kPayOkY);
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
    till.Key("Return");
    till.WaitWindowGone(kRecoveryBox);
    ASSERT_NE(till.WaitWindow(kSale), 0UL);
    all.clear();
    for (const fs::path& f : JournalFiles()) all += FileText(f);
    EXPECT_EQ(all.find(authNo), std::string::npos) << all;
}

}  // namespace
