// FileCommands.cpp: "Ouvrir", "Sauver", "Sauver sous...", the drawing of the command line and
// the main window's title.
//
// OpenCommand / SaveAsCommand: dialog → LoadDrawing or SaveDrawing → title → redraw.
#include "shell/FileCommands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "model/DrawingFile.h"
#include "platform/Platform.h"
#include "shell/Texts.h"
#include "tools/Tools.h"
#include "view/Redraw.h"

namespace fs = std::filesystem;

std::string FileTypeFilters[12];

Platform::FileFilters DialogFilters() {
    Platform::FileFilters filters;
    for (int slot = 0; slot + 1 < 12; slot += 2) {
        if (FileTypeFilters[slot].empty() && FileTypeFilters[slot + 1].empty()) break;
        filters.emplace_back(FileTypeFilters[slot], FileTypeFilters[slot + 1]);
    }
    return filters;
}

void SetCurrentFileName(const std::string& path) {
    CurrentFileName = path;
    Plat().SetCaption(1, path.empty() ? std::string(ShellTexts::kMainCaption)
                                      : ShellTexts::kMainTitlePrefix + path);
}

void OpenCommand() {
    const std::string name =
        Plat().OpenFileDialog(1, ShellTexts::kOpenTitle, DialogFilters(), true);
    std::error_code ec;
    if (name.empty() || !fs::exists(name, ec)) return;
    if (LoadDrawing(name)) {
        SetCurrentFileName(name);
        ResetTransientToolState();   // the tools' point numbers named the drawing that went
    }
    RedrawMainWindow();
}

void SaveCommand() {
    if (CurrentFileName.empty()) {
        SaveAsCommand();
        return;
    }
    SaveDrawing(CurrentFileName);
}

void SaveAsCommand() {
    const std::string name = Plat().SaveFileDialog(1, ShellTexts::kSaveTitle, DialogFilters());
    if (name.empty()) return;
    if (SaveDrawing(name)) SetCurrentFileName(name);
    RedrawMainWindow();
}

bool OpenDrawingAtStart(const std::string& path) {
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    const std::string name = ec ? path : full.lexically_normal().string();
    const bool loaded = LoadDrawing(name);
    if (loaded) SetCurrentFileName(name);
    if (loaded) ResetTransientToolState();
    RedrawMainWindow();
    return loaded;
}
