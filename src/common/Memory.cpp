#include "common/Memory.h"

#include <cstdint>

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
    // Only whole pages inside the buffer; an older system refuses the request, harmlessly.
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)bytes;
#endif
}
