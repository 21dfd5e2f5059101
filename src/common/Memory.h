// Memory.h: large buffers and the system's pages: a hint about a buffer about to be written
// whole, memory that costs nothing until it is written, and memory in large pages.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

// Asks the system to back the pages of [p, p + bytes) now, in one request, instead of one
// fault per page at its first write: a picture or a drawing of several megabytes otherwise
// takes over a thousand faults. Large pages where the system offers them. Does nothing where
// the system has no such request, and for buffers too small to be worth one.
void BackPages(void* p, size_t bytes);

// --- Zero pages ---------------------------------------------------------------------------
// Memory straight from the system, zero when it comes: its pages cost no memory until they
// are written, so a table allocated at its full capacity costs only what the drawing uses of
// it. `ZeroPagesAllocator` gives a std::vector such a block, and leaves the elements it makes
// without a value as the memory holds them (zero), where std::allocator writes every one.

// A block of `bytes` of zero pages; throws std::bad_alloc when the system refuses it.
void* MapZeroPages(size_t bytes);
void UnmapZeroPages(void* block, size_t bytes);

template <class T>
struct ZeroPagesAllocator {
    static_assert(std::is_trivially_copyable_v<T>, "elements whose zero bytes are their value");
    using value_type = T;

    ZeroPagesAllocator() = default;
    template <class U>
    ZeroPagesAllocator(const ZeroPagesAllocator<U>&) noexcept {}

    T* allocate(size_t n) { return static_cast<T*>(MapZeroPages(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { UnmapZeroPages(p, n * sizeof(T)); }

    // An element made without a value keeps the zero bytes it was given.
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const ZeroPagesAllocator<U>&) const noexcept { return true; }
};

// --- Large pages --------------------------------------------------------------------------
// Memory for a buffer that is about to be written nearly whole: straight from the system and,
// from kLargePagesFrom bytes on, aligned to and asked in large pages (2 MiB) where the system
// gives them on request. One fault then backs 2 MiB where small pages take 512; each small
// page also costs again at its first write on a virtual machine. A block shorter than a large
// page still takes one whole, so only buffers mostly written are worth it. Under
// AddressSanitizer the blocks come from its allocator instead, so that overruns stay caught.
// `LargePagesAllocator` gives a std::vector such a block.

constexpr size_t kLargePagesFrom = size_t(1) << 20;

// A block of `bytes`, zero when it comes; throws std::bad_alloc when the system refuses it.
void* MapLargePages(size_t bytes);
void UnmapLargePages(void* block, size_t bytes);

template <class T>
struct LargePagesAllocator {
    using value_type = T;

    LargePagesAllocator() = default;
    template <class U>
    LargePagesAllocator(const LargePagesAllocator<U>&) noexcept {}

    T* allocate(size_t n) { return static_cast<T*>(MapLargePages(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { UnmapLargePages(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const LargePagesAllocator<U>&) const noexcept { return true; }
};
