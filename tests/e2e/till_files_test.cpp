// What a day's sales leave on the disk, in a real window: the built till on a
// fresh sandbox sells for cash and by card (printing its receipt and slips),
// then every file and folder of the till, the sandbox and the printers is its
// user's alone, and no log, configuration or printout holds the card number
// or its track in clear (the books, the sandbox's databases, keep the card
// field as cancel mode needs it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/till_session.h"
#include "tests/support/open_files.h"

namespace {

using e2e::kWater;
using e2e::kSale;
using e2e::kPayOkX;
using e2e::kPayOkY;

namespace fs = std::filesystem;

constexpr const char* kCardNumber = "9410123412341234";
constexpr const char* kTrack = "28121010000";

class TillFiles : public e2e::TillTest {
protected:

    static fs::path Env(const char* name) {
        const char* v = std::getenv(name);
        return v ? fs::path(v) : fs::path();
    }
    long long Slips() { return till.Count("select count(*) from Sale_MeaChulM"); }
    size_t Lookups() {
        const std::string log = till.StatementLog();
        size_t n = 0;
        for (size_t at = log.find("select G.G_Code"); at != std::string::npos; at = log.find("select G.G_Code", at + 1))
            ++n;
        return n;
    }

    // A scan of the water, then the payment dialog by its key, OK pressed.
    void Sell(const char* key, const char* dialog, const std::string& typed) {
        const unsigned long sale = till.WaitWindow(kSale);
        till.Focus(sale);
        const size_t lookups = Lookups();
        till.TypeText(kWater);
        till.Key("Return");
        till.WaitFor("the goods lookup", [&] { return Lookups() > lookups; });
        const long long before = Slips();
        till.Focus(sale);
        till.Key(key);
        const unsigned long w = till.WaitWindow(dialog);
        ASSERT_NE(w, 0UL);
        till.Focus(w);
        if (!typed.empty()) till.TypeText(typed);
        till.ClickAt(w, kPayOkX, kPayOkY);
        till.WaitWindowGone(dialog);
        ASSERT_TRUE(till.WaitFor("the sale stored", [&] { return Slips() > before; }));
    }

    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

};

TEST_F(TillFiles, ADayOfSalesLeavesNothingOpenToOthersAndNoCardNumberOutsideTheBooks) {
    Sell("F8", "현금결제", "");
    const bool cards = till.PaymentLibraryMissing().empty();
    if (cards)
        Sell("F7", "카드결제", std::string(kCardNumber) + "=" + kTrack);
    else
        std::printf("note: card sale not run: %s\n", till.PaymentLibraryMissing().c_str());
    if (!till.PrintFolders().empty())
        till.WaitFor("the receipt and slips printed", [&] { return till.PrintedFiles().size() >= (cards ? 2U : 1U); });
    till.Shot("files_day_done");
    till.StopTill();

    const fs::path data = Env("XDG_DATA_HOME") / "moriq_pos";
    const fs::path settings = Env("XDG_CONFIG_HOME") / "moriq_pos";
    const fs::path configFolder = Env("MORIQ_CONFIG").parent_path();
    ASSERT_TRUE(fs::exists(data / "erp-sandbox" / "statements.log"));
    for (const fs::path& printed : till.PrintedFiles())
        EXPECT_TRUE(printed.string().starts_with(data.string())) << printed << ": printed outside the sandbox folder";
    for (const fs::path& root : {data, settings, configFolder})
        if (fs::exists(root)) {
            EXPECT_EQ(test_support::OpenToOthers(root), std::vector<std::string>{}) << root;
        }

    // Every file but the books (the databases) and the card-grant journal,
    // which keeps what a cancel of an unsettled grant needs.
    for (const fs::path& root : {data, settings, configFolder}) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (!it->is_regular_file() || name.find(".sqlite") != std::string::npos ||
                name.starts_with("card_grants"))
                continue;
            const std::string bytes = Read(it->path());
            EXPECT_EQ(bytes.find(kCardNumber), std::string::npos) << it->path();
            EXPECT_EQ(bytes.find(kTrack), std::string::npos) << it->path();
        }
    }
    if (cards) {
        EXPECT_NE(till.StatementLog().find("'************1234'"), std::string::npos);
    }
}

}  // namespace
