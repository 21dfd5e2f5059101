// FuzzSupport.h: what every fuzz target shares: the fake platform installed once with the
// five windows, the tables allocated once, and a scratch file for the readers that take a path.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/Tables.h"
#include "shell/Startup.h"
#include "support/FakePlatform.h"

inline FakePlatform& FuzzPlatform() {
    static FakePlatform* fake = [] {
        auto* f = new FakePlatform;   // lives for the whole run: the core keeps pointing at it
        SetPlatform(f);
        ResetSharedState();
        f->CreateWindow(1, 0, "Tressalor", Rgb(0, 0, 0));
        f->CreateWindow(4, 1, "Infos", Rgb(210, 210, 210));
        f->CreateWindow(2, 1, "Outils", Rgb(210, 210, 210));
        f->CreateWindow(3, 1, "Parametres d'outils", Rgb(210, 210, 210));
        f->CreateWindow(5, 1, "Fenêtre de rendu", Rgb(0, 0, 0));
        f->SetClientSize(1, 320, 240);
        f->SetVisible(1, true);
        f->screen = IntSize{320, 240};   // keeps every render bitmap small
        return f;
    }();
    return *fake;
}

// A folder of this process under $TMPDIR (or /tmp), created on first use.
inline const std::string& FuzzFolder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string f = std::string(tmp && *tmp ? tmp : "/tmp") + "/tressalor-fuzz-" +
                        std::to_string(::getpid());
        std::string command = "mkdir -p '" + f + "'";
        if (std::system(command.c_str()) != 0) std::abort();
        return f;
    }();
    return folder;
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
}

#define FUZZ_CHECK(condition)                                                        \
    do {                                                                             \
        if (!(condition)) {                                                          \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                            \
        }                                                                            \
    } while (0)
