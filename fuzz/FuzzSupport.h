// FuzzSupport.h: what every fuzz target shares: the fake platform installed once with the
// five windows, the tables allocated once, and a scratch file for the readers that take a path.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "shell/Startup.h"
#include "support/FakePlatform.h"

// The editor started as the program starts it (windows, menu, toolbox, bitmaps of the build),
// on a small screen so that every render bitmap stays small.
inline FakePlatform& FuzzPlatform() {
    static FakePlatform* fake = [] {
        auto* f = new FakePlatform;   // lives for the whole run: the core keeps pointing at it
        SetPlatform(f);
        f->programFolder = FUZZ_PROGRAM_FOLDER;
        f->screen = IntSize{160, 120};
        if (!StartUp()) std::abort();
        f->SetClientSize(1, 160, 120);
        return f;
    }();
    return *fake;
}

// A folder of this process under the temporary folder ($TMPDIR, or /tmp), made on first use
// and removed with its files when the run ends.
inline const std::string& FuzzFolder() {
    struct Folder {
        std::string path;
        Folder() {
            std::error_code ec;
            const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
            if (ec) std::abort();
            const std::filesystem::path f = base / ("tressalor-fuzz-" + std::to_string(::getpid()));
            std::filesystem::create_directories(f, ec);
            if (ec) std::abort();
            path = f.string();
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

// Writes the input to a file of the scratch folder and returns its path.
inline std::string WriteScratch(const char* name, const uint8_t* data, size_t size) {
    const std::string path = FuzzFolder() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

// Drops what the fake keeps of every call, so that a long run does not grow.
inline void ForgetCalls(FakePlatform& fake) {
    fake.messages.clear();
    fake.texts.clear();
    fake.pictureDraws.clear();
    fake.dialogTitles.clear();
    fake.pictures.clear();
    for (FakePlatform::Window& w : fake.windows) w.captions.clear();
}

#define FUZZ_CHECK(condition)                                                        \
    do {                                                                             \
        if (!(condition)) {                                                          \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                            \
        }                                                                            \
    } while (0)

// The drawing on screen before every load: a triangle, saved, so that "Ouvrir" and the import
// go straight to their dialogs.
inline void PutTriangle() {
    ClearDrawing();
    AppendPoint(10, 10);
    AppendPoint(90, 10);
    AppendPoint(50, 80);
    AppendLine(1, 2);
    AppendLine(2, 3);
    AppendLine(3, 1);
    UnsavedChanges = false;
}
