// A card request and the disk of the grant journal: the request's line is on
// disk before the host sees the request; when the disk refuses the line (full,
// read-only, a file size limit, a folder that cannot be made again) nothing
// reaches the host, the cashier is told why, and the next payment goes out
// once the disk takes lines again.
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include "card_host_fixture.h"
#include "tests/support/fill_disk.h"
#include "platform/sys/sealed_text.h"
#include "pos/card/card_messages.h"
#include "pos/card/grant_journal.h"

namespace card_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kJournalTrack = "4111111111111111=28121015551234";

std::string JournalFileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}


// What the card host's double saw of the journal when a request reached it.
fs::path g_watched;
std::vector<std::string> g_onDiskWhenAsked;
void NoteJournal(const std::string&) { g_onDiskWhenAsked.push_back(JournalFileText(g_watched)); }

class JournalDisk : public CardHostTest {
protected:
    void SetUp() override {
        CardHostTest::SetUp();
        ui->AutoAnswerOk(true);
        PutLibraryBeside();
        host.SetMode(cardhost::Mode::Approve);
    }
    void TearDown() override {
        dlg().Replies.clear();
        card::Journal().SetFile(dir.path() / "card_grants.journal");
        if (!mounted.empty()) ::umount2(mounted.c_str(), MNT_DETACH);
        CardHostTest::TearDown();
    }
    // A tmpfs of its own at <scratch>/small; false (and why) where this
    // process may not mount one.
    bool MountSmallDisk(std::string& why) {
        const fs::path at = dir.path() / "small";
        fs::create_directories(at);
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=256k,mode=0700") != 0) {
            why = std::strerror(errno);
            return false;
        }
        mounted = at;
        return true;
    }
    // One card payment of 4,200 asked by this process's dialog: granted or not.
    bool Pay() {
        ForgetEarlierSales();
        PutLines({{"생수", 1, 4200}});
        Frm_Card& d = Open(CardRequest(4200));
        d.TxtCardNo.SetText(kJournalTrack);
        const bool granted = d.VanApprovalSend("1");
        told = d.TxtMsg.Text();
        d.Unload();
        return granted;
    }
    // A grant on a healthy disk, let go: the journal and its key exist.
    void GrantAndSettle() {
        ASSERT_TRUE(Pay());
        card::Journal().Settle(dlg().LastGrant);
        dlg().Replies.clear();
    }
    // The refusal as the cashier met it: no request, no grant, one box that
    // names `cause`.
    void ExpectRefused(std::size_t requests, std::size_t boxes, const char* cause) {
        EXPECT_EQ(host.Requests().size(), requests) << "a request went out without its line on disk";
        ASSERT_EQ(ui->Boxes().size(), boxes + 1);
        const forms::headless::BoxRecord& box = ui->Boxes().back();
        EXPECT_EQ(box.title, card_text::kJournalFailedTitle);
        EXPECT_NE(box.prompt.find(card_text::kJournalNotWritten), std::string::npos) << box.prompt;
        EXPECT_NE(box.prompt.find(cause), std::string::npos) << box.prompt;
        EXPECT_TRUE(card::Journal().Unsettled().empty());
        EXPECT_TRUE(card::Journal().Unknowns().empty());
        EXPECT_EQ(told, card_text::kJournalNotWritten);
    }
    fs::path mounted;
    std::string told;  // the result box after the last payment
};

TEST_F(JournalDisk, TheRequestsLineIsOnDiskBeforeTheHostSeesIt) {
    g_watched = card::Journal().File();
    g_onDiskWhenAsked.clear();
    host.SetLog(&NoteJournal);
    const bool granted = Pay();
    host.SetLog(nullptr);
    ASSERT_TRUE(granted);
    ASSERT_EQ(g_onDiskWhenAsked.size(), 1u);
    EXPECT_EQ(g_onDiskWhenAsked[0].rfind("U\t", 0), 0u) << g_onDiskWhenAsked[0];
    EXPECT_NE(g_onDiskWhenAsked[0].find("\t1100\t4200\t"), std::string::npos) << g_onDiskWhenAsked[0];
    // The grant takes the request's place: the next start finds no unknown outcome.
    card::Journal().Load();
    EXPECT_EQ(card::Journal().Unsettled().size(), 1u);
    EXPECT_TRUE(card::Journal().Unknowns().empty());
}

// A refused request, or one that never left the till, leaves nothing for the
// next start; a request never answered is its unknown outcome.
TEST_F(JournalDisk, ARequestLineEndsAsItsAnswerSays) {
    struct Case {
        const char* name;
        cardhost::Mode mode;
        bool unknown;
    };
    const Case cases[] = {
        {"refused", cardhost::Mode::Decline, false},
        {"garbled reply", cardhost::Mode::Garbled, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card::Journal().SetFile(dir.path() / (std::string("answers_") + c.name + ".journal"));
        host.SetMode(c.mode);
        EXPECT_FALSE(Pay());
        card::Journal().Load();  // the next start
        EXPECT_TRUE(card::Journal().Unsettled().empty());
        EXPECT_EQ(card::Journal().Unknowns().size(), c.unknown ? 1u : 0u);
    }
    // Not sent at all: no host listens.
    card::Journal().SetFile(dir.path() / "answers_unsent.journal");
    G_CardPort = "1";
    EXPECT_FALSE(Pay());
    card::Journal().Load();
    EXPECT_TRUE(card::Journal().Unknowns().empty());
}

// The journal's folder on a tmpfs of its own, made full or read-only.
TEST_F(JournalDisk, AFullOrReadOnlyDiskSendsNothingAndSaysWhy) {
    std::string why;
    if (!MountSmallDisk(why))
        GTEST_SKIP() << "no tmpfs may be mounted here (" << why
                     << "); the file size limit case of this suite still runs";
    struct Case {
        const char* name;
        std::function<void()> refuse, giveBack;
        const char* cause;
    };
    const fs::path filler = mounted / "filler";
    const auto remount = [&](unsigned long flags) {
        ASSERT_EQ(::mount("tmpfs", mounted.c_str(), "tmpfs", MS_REMOUNT | flags, "size=256k,mode=0700"), 0)
            << std::strerror(errno);
    };
    const Case cases[] = {
        {"full", [&] { FillDisk(filler); }, [&] { fs::remove(filler); }, card_text::kJournalDiskFull},
        {"read-only", [&] { remount(MS_RDONLY); }, [&] { remount(0); }, card_text::kJournalReadOnly},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A journal of its own, its key made while the disk was healthy; no
        // file of ours is open on the small disk while it changes.
        const std::string stem = "card_grants_" + std::to_string(++n);
        const fs::path journal = mounted / (stem + ".journal"), elsewhere = dir.path() / "elsewhere.journal";
        ASSERT_FALSE(sys::Seal(mounted / (stem + ".key"), "").empty());
        card::Journal().SetFile(elsewhere);
        c.refuse();
        ASSERT_FALSE(HasFatalFailure());
        card::Journal().SetFile(journal);
        const std::size_t requests = host.Requests().size(), boxes = ui->Boxes().size();
        EXPECT_FALSE(Pay());
        ExpectRefused(requests, boxes, c.cause);
        card::Journal().SetFile(elsewhere);
        c.giveBack();
        ASSERT_FALSE(HasFatalFailure());
        card::Journal().SetFile(journal);
        // The next payment, once the disk is back.
        EXPECT_TRUE(Pay());
        EXPECT_EQ(host.Requests().size(), requests + 1);
        card::Journal().Load();
        EXPECT_EQ(card::Journal().Unsettled().size(), 1u);
        card::Journal().Settle(dlg().LastGrant);
        dlg().Replies.clear();
    }
}

// The journal's folder removed while the till runs and a file in its place,
// so that it cannot be made again.
TEST_F(JournalDisk, AJournalFolderThatCannotBeMadeAgainSendsNothingAndSaysWhy) {
    const fs::path folder = dir.path() / "gone";
    card::Journal().SetFile(folder / "card_grants.journal");
    GrantAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    fs::remove_all(folder);
    std::ofstream(folder) << "not a folder";
    const std::size_t requests = host.Requests().size(), boxes = ui->Boxes().size();
    EXPECT_FALSE(Pay());
    ExpectRefused(requests, boxes, card_text::kJournalNoFolder);
    // The folder can be made again: the next payment goes out.
    fs::remove(folder);
    EXPECT_TRUE(Pay());
    EXPECT_EQ(host.Requests().size(), requests + 1);
    card::Journal().Load();
    EXPECT_EQ(card::Journal().Unsettled().size(), 1u);
}

// A journal that may not grow (a file size limit, in a process of its own so
// that no other file of the tests meets the limit).
TEST_F(JournalDisk, AFileSizeLimitSendsNothingAndSaysWhy) {
    GrantAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    const std::size_t requests = host.Requests().size(), boxes = ui->Boxes().size();
    const rlim_t size = static_cast<rlim_t>(fs::file_size(card::Journal().File()));
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child: the journal stays at its size; it answers the box it showed.
        ::close(pipe[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = size;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool granted = Pay();
        std::string said = granted ? "granted" : "";
        if (!granted && ui->Boxes().size() > boxes)
            said = ui->Boxes().back().title + "\n" + ui->Boxes().back().prompt;
        (void)!::write(pipe[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string said;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) said.append(buffer, got);
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(host.Requests().size(), requests) << "a request went out without its line on disk";
    EXPECT_EQ(said.rfind(card_text::kJournalFailedTitle, 0), 0u) << said;
    EXPECT_NE(said.find(card_text::kJournalTooLarge), std::string::npos) << said;
    // This process has no limit: its next payment goes out.
    EXPECT_TRUE(Pay());
    EXPECT_EQ(host.Requests().size(), requests + 1);
}

}  // namespace
}  // namespace card_test
