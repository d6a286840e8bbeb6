#include "platform/forms/large_arrays.h"

#include <sys/mman.h>

#include <cstdint>

namespace forms::large_arrays {

namespace {
constexpr std::size_t kPage = kLargeBytes;
std::size_t Rounded(std::size_t bytes) { return (bytes + kPage - 1) & ~(kPage - 1); }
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
    return reinterpret_cast<void*>(aligned);
}

void Unmap(void* p, std::size_t bytes) noexcept {
    if (p) ::munmap(p, Rounded(bytes));
}

}  // namespace forms::large_arrays
