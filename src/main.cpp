// main.cpp: the program `tressalor`. It renders "Rendu simple" pictures from the command line
// itself, without loading Qt or the mesh libraries: those take longer to load than a drawing
// of ten thousand lines takes to render. For everything else (the editor, ribbons, SVG, PDF
// and models in relief) it hands over to the Qt program installed beside it,
// tressalor-editor (EditorMain.cpp), with the same arguments; that one writes models without
// starting the toolkit's application either.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/PngPictures.h"
#include "platform/ProgramFolder.h"
#include "render/Headless.h"

namespace {

// The Qt program's command-line pictures fill large tables once (the ribbons' outlines, the
// image), and every page of memory the process touches first costs a fault (microseconds
// each, tens on a virtual machine). So malloc is asked to back its memory with transparent
// huge pages, to keep one heap for both threads, to grow it 64 MiB at a time and to keep what
// is freed for the next tables: about a thirteenth of the page faults at 100k lines (18,000 to
// 1,400) for some 8 MiB more at the peak. The editor keeps malloc's usual ways, for its resident
// memory. A setting of the user's own of the same name stays.
void SetBatchMalloc() {
    static const char* const kTunables[] = {
        "glibc.malloc.hugetlb=1",
        "glibc.malloc.arena_max=1",
        "glibc.malloc.top_pad=67108864",
        "glibc.malloc.mmap_threshold=1073741824",
        "glibc.malloc.trim_threshold=1073741824",
    };
    const char* old = std::getenv("GLIBC_TUNABLES");
    std::string tunables = old != nullptr ? old : "";
    for (const char* tunable : kTunables) {
        const std::string name(tunable, std::strchr(tunable, '=') + 1);
        if (tunables.find(name) != std::string::npos) continue;
        if (!tunables.empty()) tunables += ':';
        tunables += tunable;
    }
    setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--render") == 0 &&
        !HeadlessRenderNeedsFullService(argc, argv)) {
        PngPictures pictures;
        return RunHeadlessRender(argc, argv, pictures);
    }
    if (argc > 1 && std::strcmp(argv[1], "--pattern") == 0 &&
        !PatternCommandNeedsFullService(argc, argv)) {
        PngPictures pictures;
        return RunPatternCommand(argc, argv, pictures);
    }
    if (argc > 1 && (std::strcmp(argv[1], "--render") == 0 || std::strcmp(argv[1], "--pattern") == 0))
        SetBatchMalloc();
    const std::string editor = RunningProgramFolder() + "/tressalor-editor";
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    execv(editor.c_str(), args.data());
    std::fprintf(stderr, "Impossible de lancer %s : %s\n", editor.c_str(), std::strerror(errno));
    return 127;
}
