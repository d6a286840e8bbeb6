// Two tills of one user on one machine, each in its own process, pointed at
// the same journal file: neither's start-up, ids or rewrites may touch a grant
// the other still holds, and a grant of a till that died is settled by the
// next start-up exactly once.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "card_host_fixture.h"
#include "pos/card/card_messages.h"
#include "pos/card/grant_journal.h"
#include "pos/card/grant_recovery.h"

extern char** environ;

namespace card_test {
namespace {

// The other till: a process of its own with its own journal object.
class OtherTill {
public:
    explicit OtherTill(const std::filesystem::path& journal) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::string program = JOURNAL_PEER_PATH, file = journal.string();
        char* argv[] = {program.data(), file.data(), nullptr};
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~OtherTill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        ::close(in_);
        ::close(out_);
    }
    OtherTill(const OtherTill&) = delete;
    OtherTill& operator=(const OtherTill&) = delete;

    // Its answer to `command` (waits for the line; "" when it ended).
    std::string Ask(const std::string& command) {
        const std::string line = command + "\n";
        if (::write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "";
        return Line();
    }
    std::string Line() {
        std::string line;
        char c;
        while (::read(out_, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }
    // Ends it dead and waits until it is gone.
    void Crash() {
        Ask("crash");
        Wait();
    }

private:
    void Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
};

class JournalOwners : public CardHostTest {
protected:
    void SetUp() override {
        CardHostTest::SetUp();
        ui->AutoAnswerOk(true);
        PutLibraryBeside();
        // Nothing the other till grants reaches the books.
        fake.On("From card_infoM Where admin_code").Rows({"cnt"}, {{0}});
    }
    void TearDown() override {
        dlg().Replies.clear();
        CardHostTest::TearDown();
    }
    // A cash receipt the host grants, as the other till got it (this till
    // lets it go from its own journal); its approval number.
    std::string GrantedAtTheHost(double amount, const std::string& identity) {
        PutLines({{"사과", 1, amount}});
        Frm_Card& d = Open(CashRequest(amount));
        d.ChkCashReceipt.SetValue(forms::vbChecked);
        d.TxtCardKeyin.SetText(identity);
        EXPECT_TRUE(d.VanApprovalSend("2"));
        card::Journal().Settle(d.LastGrant);
        const std::string authNo = vb::Trim(d.CashRecvData.AuthNo);
        d.Unload();
        ForgetEarlierSales();
        return authNo;
    }
    // The requests and boxes since the case began.
    void Begin() {
        requests = host.Requests().size();
        boxes = ui->Boxes().size();
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (std::size_t i = requests; i < host.Requests().size(); ++i) out.push_back(host.Requests()[i].kind);
        return out;
    }
    std::string Told() const {
        std::string all;
        for (std::size_t i = boxes; i < ui->Boxes().size(); ++i) all += ui->Boxes()[i].prompt + "\n";
        return all;
    }
    std::size_t requests = 0, boxes = 0;
};

// What this till does while the other holds a fresh, unposted cash receipt.
struct WhileTheOtherHoldsAGrant {
    const char* name;
    std::function<void()> step;
};

TEST_F(JournalOwners, AGrantOfALiveTillIsLeftAloneAndSettledOnceAfterItDies) {
    const WhileTheOtherHoldsAGrant cases[] = {
        {"this till starts", [] { card::RecoverGrants(); }},
        {"this till grants and settles its own",
         [] {
             card::JournalEntry e;
             e.kind = "7100", e.termId = "T0001", e.txType = "10", e.authNo = "40000001", e.insMon = "0";
             e.amount = "5000", e.taxAmt = "455", e.otxDt = "261212", e.cardText = "01099998888";
             card::Journal().Settle(card::Journal().Add(e));
         }},
        {"this till rewrites its journal after the other appended",
         [] { card::Journal().Compact(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir home;
        const std::filesystem::path file = home.path() / "card_grants.journal";
        card::Journal().SetFile(file);
        const std::string authNo = GrantedAtTheHost(12000, "01012345678");
        Begin();
        OtherTill other(file);
        ASSERT_EQ(other.Line(), "ready");
        card::Journal().Load();  // this till's start-up reads its journal first
        ASSERT_FALSE(other.Ask("add 7100 " + authNo + " 12000 01012345678").empty());
        c.step();
        EXPECT_TRUE(Kinds().empty()) << "the other till's grant was cancelled under it";
        EXPECT_EQ(other.Ask("open"), "1");

        other.Crash();
        card::RecoverGrants();
        EXPECT_EQ(Kinds(), std::vector<std::string>{"7102"});
        EXPECT_NE(Told().find(card_text::kRecoveredCancelled), std::string::npos) << Told();
        EXPECT_NE(Told().find(authNo), std::string::npos) << Told();
        card::RecoverGrants();
        EXPECT_EQ(Kinds(), std::vector<std::string>{"7102"}) << "settled once";
    }
}

}  // namespace
}  // namespace card_test
