#include "common/Memory.h"

#include <cstdint>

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
