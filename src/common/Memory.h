// Memory.h: a hint to the system about a large buffer about to be written whole. It changes
// no byte and nothing a caller can observe but time.
#pragma once

#include <cstddef>

// Asks the system to back the pages of [p, p + bytes) now, in one request, instead of one
// fault per page at its first write: a picture or a drawing of several megabytes otherwise
// takes over a thousand faults. Does nothing where the system has no such request, and for
// buffers too small to be worth one.
void BackPages(void* p, size_t bytes);
