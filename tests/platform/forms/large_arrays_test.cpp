// The long arrays of a grid (a column's cells, the rows' looks): memory that
// reads as zeros, starts on a large page's boundary, has every page made
// before it is handed out (filling a list of 100,000 rows then takes no page
// faults), and goes back to the system whole when freed.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/forms/large_arrays.h"

namespace {

// The pages of [p, p + bytes) the system holds in memory; -1 when some part
// of the range is not mapped.
long ResidentPages(void* p, std::size_t bytes) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in((bytes + page - 1) / page);
    if (::mincore(p, bytes, in.data()) != 0) return errno == ENOMEM ? -1 : -2;
    long n = 0;
    for (unsigned char c : in) n += c & 1;
    return n;
}

TEST(LargeArraysTest, ALongArrayIsZeroAlignedMadeAtOnceAndGivenBackWhole) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    struct Case {
        const char* what;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"exactly one large page", forms::large_arrays::kLargeBytes},
        {"a column of 100,000 cells", std::size_t{100'000} * 48},
        {"not a whole number of large pages", forms::large_arrays::kLargeBytes * 5 + 12'345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forms::LargeArrayAllocator<char> alloc;
        char* p = alloc.allocate(c.bytes);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % forms::large_arrays::kLargeBytes, 0u);
        const long pages = static_cast<long>((c.bytes + page - 1) / page);
        EXPECT_EQ(ResidentPages(p, c.bytes), pages) << "every page made before the array is handed out";
        bool zero = true;
        for (std::size_t i = 0; i < c.bytes; i += 509) zero = zero && p[i] == 0;
        EXPECT_TRUE(zero && p[c.bytes - 1] == 0);
        p[0] = 'a';
        p[c.bytes - 1] = 'z';
        alloc.deallocate(p, c.bytes);
        EXPECT_EQ(ResidentPages(p, c.bytes), -1) << "the range is no longer mapped";
    }
}

TEST(LargeArraysTest, AVectorOfCellsGrowsAcrossTheLargeSizeKeepingItsElements) {
    forms::LargeVector<std::uint64_t> v;
    const std::size_t n = forms::large_arrays::kLargeBytes / sizeof(std::uint64_t) * 3;
    for (std::size_t i = 0; i < n; ++i) v.push_back(i * 7);
    bool same = true;
    for (std::size_t i = 0; i < n; ++i) same = same && v[i] == i * 7;
    EXPECT_TRUE(same);
    v.resize(10);
    v.shrink_to_fit();
    EXPECT_EQ(v.back(), 63u);
}

}  // namespace
