#include "platform/forms/large_arrays.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace forms::large_arrays {

namespace {
constexpr std::size_t kPage = kLargeBytes;
std::size_t Rounded(std::size_t bytes) { return (bytes + kPage - 1) & ~(kPage - 1); }
// The pages of [from, to) made: one write to each. The memory reads as
// zeros before and after.
void Touch(char* from, char* to) {
    constexpr std::size_t kSmallPage = 4096;
    for (volatile char* q = from; q < to; q += kSmallPage) *q = 0;
}

// The system makes a new page (zeroes it) as it is first written, which for
// a long array is most of the time spent filling it: the pages are made
// beforehand, slices of whole large pages at once from a few threads.
void MakePages(char* start, std::size_t size) {
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    const std::size_t slices = std::max<std::size_t>(std::min<std::size_t>(cores, size / kPage), 1);
    const std::size_t each = Rounded(size / slices);
    std::vector<std::thread> helpers;
    char* from = start + each;
    try {
        for (; from < start + size; from += each)
            helpers.emplace_back(Touch, from, std::min(from + each, start + size));
    } catch (const std::system_error&) {
        Touch(from, start + size);  // no thread to spare: the rest here
    }
    Touch(start, start + each);
    for (std::thread& t : helpers) t.join();
}
}  // namespace

void* Map(std::size_t bytes) {
    const std::size_t size = Rounded(bytes);
    // Mapped a page longer than needed, then cut to a range that starts on a
    // large page's boundary: only such a range can be backed by large pages.
    void* raw = ::mmap(nullptr, size + kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kPage - 1) & ~(std::uintptr_t{kPage} - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    if (const std::size_t tail = kPage - (aligned - start); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    // Without large pages (a system that turned them off) the range is
    // ordinary memory: the advice is only a wish.
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    MakePages(reinterpret_cast<char*>(aligned), size);
    return reinterpret_cast<void*>(aligned);
}

void Unmap(void* p, std::size_t bytes) noexcept {
    if (p) ::munmap(p, Rounded(bytes));
}

}  // namespace forms::large_arrays
