// Sealed text and file locks: what the till keeps of a user's secrets on disk
// and how one process claims a file among others of the same user.
#include "platform/sys/sealed_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/sys/file_lock.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(SealedText, ComesBackOnlyWithTheUsersOwnUnchangedKeyAndText) {
    test_support::TempDir dir;
    const auto key = dir.path() / "user.key";
    // The folder is fresh, so this first Seal has to create user.key itself; the permission check
    // and the copy below rely on that file being there.
    const std::string sealed = sys::Seal(key, "01012345678");
    ASSERT_FALSE(sealed.empty());
    EXPECT_EQ(sealed.find("01012345678"), std::string::npos);
    EXPECT_EQ(sealed.find_first_of(" \t\r\n"), std::string::npos);
    EXPECT_EQ(sys::Unseal(key, sealed), "01012345678");
    EXPECT_NE(sys::Seal(key, "01012345678"), sealed) << "each sealing differs";
    EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    struct Case {
        const char* name;
        std::string text;
    };
    std::string changed = sealed;
    // Swaps the last character for one sure to differ: '0' becomes '1' and anything else becomes
    // '0', so the changed text can't equal the sealed one by chance.
    changed[changed.size() - 1] = changed.back() == '0' ? '1' : '0';
    const Case refused[] = {
        {"a changed text", changed},
        {"a cut text", sealed.substr(0, sealed.size() - 2)},
        {"a clear text", "01012345678"},
        {"nothing", ""},
    };
    for (const Case& c : refused) EXPECT_FALSE(sys::Unseal(key, c.text).has_value()) << c.name;

    // Another key (another user's, or a lost one) reads nothing.
    EXPECT_FALSE(sys::Unseal(dir.path() / "other.key", sealed).has_value());
    // The copy holds the same key bytes, so only its mode, 0644 in place of owner read and write,
    // can make Unseal refuse it.
    std::filesystem::copy_file(key, dir.path() / "open.key");
    ::chmod((dir.path() / "open.key").c_str(), 0644);
    EXPECT_FALSE(sys::Unseal(dir.path() / "open.key", sealed).has_value()) << "a key others may read";
}

TEST(FileLock, OneHolderAtATimeAndFreeOnceReleased) {
    test_support::TempDir dir;
    const auto file = dir.path() / "till.lock";
    sys::FileLock first = sys::FileLock::TryTake(file);
    ASSERT_TRUE(first.Held());
    // This second try comes from the same process, so the lock must also conflict between two
    // holders inside one process.
    EXPECT_FALSE(sys::FileLock::TryTake(file).Held());
    // The move hands the lock over without freeing it: a new try still fails until moved releases
    // it.
    sys::FileLock moved = std::move(first);
    EXPECT_FALSE(first.Held());
    EXPECT_FALSE(sys::FileLock::TryTake(file).Held());
    moved.Release();
    EXPECT_TRUE(sys::FileLock::TryTake(file).Held());
    EXPECT_FALSE(sys::FileLock::TryTake(dir.path() / "no folder" / "x.lock").Held());
}

}  // namespace
