// The customer-display double: what the display shows from the bytes the till
// sends (in any pieces), and the pseudo-terminal behind its link, with every
// frame written into its file.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/cp949.h"
#include "tools/customer_display_double/customer_display_double.h"
#include "tools/customer_display_double/pole_display.h"

namespace {

namespace fs = std::filesystem;
using customerdisplay::PoleDisplay;
using Frames = std::vector<std::string>;

// The hex escape ends at '{', which is no hex digit, so this is four bytes: 1B, '{', '2', 'J'.
const std::string kClear = "\x1b{2J";

// The bytes the till sends for a total: the clear code, then 25 characters.
std::string TotalBytes(const std::string& total) {
    // The 25 characters are 3 spaces, 4 Hangul and a field of 18 with the total at its right:
    // "12,500" gets 12 spaces before it. The total must have at most 18 characters, as the
    // subtraction is unsigned. In code page 949 each Hangul takes two bytes, so 29 bytes follow
    // the clear code.
    return kClear + "   " + text::ToCp949("합계금액") + std::string(18 - total.size(), ' ') + total;
}
std::string TotalShown(const std::string& total) { return "   합계금액" + std::string(18 - total.size(), ' ') + total; }

TEST(PoleDisplay, FramesFromTheTillsBytesInAnyPieces) {
    const std::string a = TotalBytes("12,500"), b = TotalBytes("9,700");
    struct Case {
        const char* what;
        std::vector<std::string> pieces;  // a "" piece: the line goes quiet
        Frames frames;
    };
    // Cutting at 2 falls inside the clear code. Cutting at 8 falls after its 4 bytes, the 3 spaces
    // and the first byte of a two-byte Hangul character. In {a + b} no quiet follows, so the
    // second total is still pending and only the first counts as a frame.
    const Case cases[] = {
        {"one write", {a, ""}, {TotalShown("12,500")}},
        {"the clear code split", {a.substr(0, 2), a.substr(2), ""}, {TotalShown("12,500")}},
        {"a Hangul character split", {a.substr(0, 8), a.substr(8), ""}, {TotalShown("12,500")}},
        {"the next clear code completes a frame", {a + b}, {TotalShown("12,500")}},
        {"two frames", {a, "", b, ""}, {TotalShown("12,500"), TotalShown("9,700")}},
        {"the clear code alone blanks the display", {a, "", kClear, ""}, {TotalShown("12,500"), ""}},
        {"quiet again records nothing new", {a, "", "", ""}, {TotalShown("12,500")}},
        {"an empty write shows nothing", {"", ""}, {}},
        {"line ends are not shown", {kClear + "AB\r\n", ""}, {"AB"}},
    };
    for (const Case& c : cases) {
        PoleDisplay display;
        for (const std::string& piece : c.pieces) {
            if (piece.empty())
                display.Quiet();
            else
                display.Feed(piece);
        }
        EXPECT_EQ(display.TakeFrames(), c.frames) << c.what;
        // Taking the frames empties the list, so a second call has nothing to give.
        EXPECT_TRUE(display.TakeFrames().empty()) << c.what;
    }
}

class DisplayDouble : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "display_double_XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, hence the modifiable string.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // A missing file reads as "" just like an empty one.
    std::string ReadShows() const {
        std::ifstream in(dir / "customer-display.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Waits (at most 10 s) until `done` holds.
    static bool WaitUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    fs::path dir;
};

TEST_F(DisplayDouble, WhatTheTillWritesToTheLinkLandsInTheFile) {
    const fs::path link = dir / "customer-display.tty";
    {
        // The inner scope ends the double's life before the link is checked again below.
        customerdisplay::CustomerDisplayDouble display(link, dir / "customer-display.txt");
        ASSERT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), display.Device());
        EXPECT_EQ(ReadShows(), "");

        // The till opens its port through the link, writes and closes, twice.
        for (const std::string total : {"12,500", "0"}) {
            // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal.
            const int fd = open(link.c_str(), O_RDWR | O_NOCTTY);
            ASSERT_GE(fd, 0);
            const std::string bytes = TotalBytes(total);
            ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
            tcdrain(fd);
            close(fd);
            // The double takes the bytes in its own time, so the count is polled: 1 after
            // "12,500", 2 after "0". Waiting here also keeps the second total from being written
            // before the first is a frame.
            ASSERT_TRUE(WaitUntil([&] { return display.Frames().size() == (total == "0" ? 2u : 1u); })) << total;
        }
        EXPECT_EQ(display.Frames(), (Frames{TotalShown("12,500"), TotalShown("0")}));
        EXPECT_EQ(ReadShows(), TotalShown("12,500") + "\n" + TotalShown("0") + "\n");
    }
    // Gone with the double; a stale link of an earlier run is replaced.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    // The target need not exist to make a link. symlink_status above looks at the link itself, so
    // a dangling one would have counted as still there.
    fs::create_symlink("/dev/nonexistent-pts", link);
    customerdisplay::CustomerDisplayDouble again(link, dir / "customer-display.txt");
    EXPECT_EQ(fs::read_symlink(link), again.Device());
}

// What the display showed is the user's alone, whether the file is new or
// was left by an earlier run with wider rights.
TEST_F(DisplayDouble, ItsFileIsTheUsersAlone) {
    const fs::path shows = dir / "customer-display.txt";
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "an earlier run's file" : "a new file");
        if (earlier) {
            std::ofstream(shows) << "old\n";
            // Sets mode 0644 outright, whatever mask the test runs under, so the second round
            // starts from a file others can read.
            fs::permissions(
                shows, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
        }
        customerdisplay::CustomerDisplayDouble display(dir / "customer-display.tty", shows);
        // An exact comparison: a bit beyond 0600 fails it, and so does a missing one.
        EXPECT_EQ(fs::status(shows).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadShows(), "");
    }
}

TEST_F(DisplayDouble, AFileInThePlaceOfTheLinkIsLeftAloneAndRefused) {
    const fs::path link = dir / "customer-display.tty";
    std::ofstream(link) << "mine";
    EXPECT_THROW(customerdisplay::CustomerDisplayDouble(link, dir / "customer-display.txt"), std::runtime_error);
    // Still no link after the refusal, so the plain file was not swapped for one.
    EXPECT_FALSE(fs::is_symlink(link));
}

}  // namespace
