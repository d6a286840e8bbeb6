// The till's windows keep the memory a closed list freed for the next list:
// the second list of the same size takes no page anew from the system.
#include <sys/resource.h>

#include <cstddef>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/forms/qt/qt_fixture.h"

namespace {

long MinorFaultsOfThisThread() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

constexpr std::size_t kPageBytes = 4096;

// The address sanitizer's allocator is its own: glibc's settings do not
// reach it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif

struct Held {
    const char* what;
    std::size_t blocks;
    std::size_t blockBytes;
};

// Holds `held`, every page written, and frees it; answers the pages the
// kernel had to make for it.
long FaultsHolding(const Held& held) {
    const long before = MinorFaultsOfThisThread();
    {
        std::vector<std::unique_ptr<char[]>> blocks;
        blocks.reserve(held.blocks);
        for (std::size_t i = 0; i < held.blocks; ++i) {
            blocks.push_back(std::make_unique<char[]>(held.blockBytes));
            for (std::size_t at = 0; at < held.blockBytes; at += 512) blocks.back()[at] = 1;
        }
    }
    return MinorFaultsOfThisThread() - before;
}

}  // namespace

namespace qttest {

TEST_F(QtTest, AListClosedLeavesItsMemoryForTheNextList) {
    if (kOwnAllocator) GTEST_SKIP() << "the address sanitizer has its own allocator";
    const Held cases[] = {
        {"a list's texts, block by block", 30000, 100},
        {"a column's cells in one block", 1, std::size_t{1} << 20},
        {"a few columns of a longer list", 6, std::size_t{1} << 20},
    };
    for (const Held& held : cases) {
        SCOPED_TRACE(held.what);
        (void)FaultsHolding(held);  // the first list takes its pages
        const long pages = static_cast<long>(held.blocks * held.blockBytes / kPageBytes);
        EXPECT_LT(FaultsHolding(held), pages / 20) << "of " << pages << " pages";
    }
}

}  // namespace qttest
