#pragma once
// Memory for the long arrays of a grid (a column's cells, the rows' looks):
// an array of a few megabytes or more is taken in whole 2 MB pages where the
// system offers them (transparent huge pages, asked for with madvise), so a
// list of 100,000 rows is made with a few dozen page faults, not tens of
// thousands, and given back to the system whole when it goes. Its pages are
// made before it is handed out, a slice each from up to four threads: in a
// virtual machine whose host takes back the memory its guest frees, making
// them again is most of the time of filling a long list. Smaller arrays come
// from the heap as usual.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace forms {

namespace large_arrays {
// Arrays from this size on are mapped in whole large pages.
inline constexpr std::size_t kLargeBytes = std::size_t{2} << 20;
// Memory for `bytes` (at least kLargeBytes), zeros with every page made;
// throws std::bad_alloc.
void* Map(std::size_t bytes);
// Gives back what Map(bytes) answered.
void Unmap(void* p, std::size_t bytes) noexcept;
}  // namespace large_arrays

template <class T>
struct LargeArrayAllocator {
    using value_type = T;
    using is_always_equal = std::true_type;
    LargeArrayAllocator() = default;
    template <class U>
    LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < large_arrays::kLargeBytes) return std::allocator<T>().allocate(n);
        return static_cast<T*>(large_arrays::Map(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < large_arrays::kLargeBytes)
            std::allocator<T>().deallocate(p, n);
        else
            large_arrays::Unmap(p, bytes);
    }
    template <class U>
    bool operator==(const LargeArrayAllocator<U>&) const noexcept {
        return true;
    }
};

// A vector whose room, once long, lies in large pages.
template <class T>
using LargeVector = std::vector<T, LargeArrayAllocator<T>>;

}  // namespace forms
