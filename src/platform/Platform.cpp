/*
 * Keeps the one platform pointer, never deleted here; SetPlatform must run before Plat
 * dereferences it.
 */
#include "platform/Platform.h"

#include <cassert>

namespace {
Platform* gPlatform = nullptr;
}

Platform& Plat() {
    assert(gPlatform && "no platform: main() or the test fixture sets one before any handler runs");
    return *gPlatform;
}

void SetPlatform(Platform* platform) { gPlatform = platform; }
