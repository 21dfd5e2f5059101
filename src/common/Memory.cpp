#include "common/Memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

void BackPages(void* p, size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr size_t kWorthIt = size_t(1) << 20;
    if (!p || bytes < kWorthIt) return;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return;
    const uintptr_t page = uintptr_t(pageSize);
    const uintptr_t from = (uintptr_t(p) + page - 1) / page * page;
    const uintptr_t to = (uintptr_t(p) + bytes) / page * page;
    if (to <= from) return;
    // Only whole pages inside the buffer; an older system refuses either request, harmlessly.
    // Large pages first, where the system gives them on request (transparent huge pages in
    // "madvise" mode): a 2 MiB page costs one fault where small ones cost 512, and on a
    // virtual machine each small one costs again at its first write even once backed.
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)bytes;
#endif
}

void* MapZeroPages(size_t bytes) {
    if (bytes == 0) bytes = 1;
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    return block;
}

void UnmapZeroPages(void* block, size_t bytes) {
    if (block) ::munmap(block, bytes == 0 ? 1 : bytes);
}

namespace {

constexpr size_t kLargePage = size_t(2) << 20;

// Under AddressSanitizer the blocks come from the allocator it watches, so that a write past
// the end of a picture is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kWatchedBlocks = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kWatchedBlocks = true;
#else
constexpr bool kWatchedBlocks = false;
#endif
#else
constexpr bool kWatchedBlocks = false;
#endif

// A large page backs only a whole aligned stretch of 2 MiB of the mapping: the block's length
// is rounded up to a whole number of them (the system gives the last one whole at its first
// write anyway).
size_t WholeLargePages(size_t bytes) {
    if (bytes > SIZE_MAX - kLargePage) throw std::bad_alloc();
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

}  // namespace

void* MapLargePages(size_t bytes) {
    if (kWatchedBlocks) {
        void* block = std::calloc(std::max<size_t>(bytes, 1), 1);
        if (!block) throw std::bad_alloc();
        return block;
    }
    if (bytes < kLargePagesFrom) return MapZeroPages(bytes);
    const size_t length = WholeLargePages(bytes);
    if (length > SIZE_MAX - kLargePage) throw std::bad_alloc();
    // The block is cut out of a mapping longer by a large page, at its first aligned address,
    // and the rest handed back.
    void* mapping = ::mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = uintptr_t(mapping);
    const uintptr_t block = (start + kLargePage - 1) / kLargePage * kLargePage;
    if (block > start) ::munmap(mapping, block - start);
    const uintptr_t end = start + length + kLargePage;
    if (end > block + length) ::munmap(reinterpret_cast<void*>(block + length), end - block - length);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    ::madvise(reinterpret_cast<void*>(block), length, MADV_HUGEPAGE);   // refused harmlessly
#endif
    return reinterpret_cast<void*>(block);
}

void UnmapLargePages(void* block, size_t bytes) {
    if (!block) return;
    if (kWatchedBlocks) return std::free(block);
    if (bytes < kLargePagesFrom) return UnmapZeroPages(block, bytes);
    ::munmap(block, WholeLargePages(bytes));
}
