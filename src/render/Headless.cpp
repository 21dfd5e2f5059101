// Placeholder until headless rendering is built.
#include "render/Headless.h"

#include <cstdio>

int RunHeadlessRender(int, char**) {
    std::fprintf(stderr, "--render: not available yet\n");
    return 1;
}
