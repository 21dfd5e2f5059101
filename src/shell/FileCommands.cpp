// FileCommands.cpp: "Ouvrir", "Sauver", "Sauver sous...", the drawing of the command line and
// the main window's title.
//
// OpenCommand: OfferToSave → dialog → LoadDrawing (snapshot first) → name, mark, title → redraw.
// SaveAsCommand: dialog → ".Ent" added when the name has no extension → SaveDrawingTo.
#include "shell/FileCommands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "model/DrawingFile.h"
#include "model/Undo.h"
#include "platform/Platform.h"
#include "shell/Recovery.h"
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
    RefreshMainTitle();
}

bool SaveDrawingTo(const std::string& path) {
    if (!SaveDrawing(path)) return false;
    // Every other drawing of this name in the history now differs from the file.
    MarkHistoryUnsaved(path);
    UnsavedChanges = false;
    DropRecoveryCopy();
    SetCurrentFileName(path);
    return true;
}

bool SaveCurrentDrawing() {
    if (CurrentFileName.empty()) return SaveAsDialog();
    return SaveDrawingTo(CurrentFileName);
}

bool SaveAsDialog() {
    // The dialog opens in the folder of the drawing's file, when it has one.
    const std::string folder =
        CurrentFileName.empty() ? std::string() : fs::path(CurrentFileName).parent_path().string();
    std::string name = Plat().SaveFileDialog(kMainWindow, ShellTexts::kSaveTitle, DialogFilters(), folder);
    if (name.empty()) return false;
    // A name typed without an extension gets the drawings' own.
    if (fs::path(name).extension().empty()) name += ShellTexts::kDrawingExtension;
    const bool saved = SaveDrawingTo(name);
    RedrawMainWindow();
    return saved;
}

bool OfferToSave(const char* question) {
    if (!UnsavedChanges) return true;
    switch (Plat().MessageBox(question, ShellTexts::kNotSavedCaption,
                              MessageButtons::YesNoCancel)) {
        case MessageAnswer::Yes: return SaveCurrentDrawing();
        case MessageAnswer::No: return true;
        default: return false;
    }
}

void OpenCommand() {
    if (!OfferToSave(ShellTexts::kSaveNow)) return;
    const std::string name =
        Plat().OpenFileDialog(kMainWindow, ShellTexts::kOpenTitle, DialogFilters(), true);
    std::error_code ec;
    if (name.empty() || !fs::exists(name, ec)) return;
    if (LoadDrawing(name, /*snapshotFirst=*/true)) {
        UnsavedChanges = false;
        SetCurrentFileName(name);
        ResetTransientToolState();   // the tools' point numbers named the drawing that went
    }
    RedrawMainWindow();
}

void SaveCommand() { SaveCurrentDrawing(); }

void SaveAsCommand() { SaveAsDialog(); }

bool OpenDrawingAtStart(const std::string& path) {
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    const std::string name = ec ? path : full.lexically_normal().string();
    const bool loaded = LoadDrawing(name);
    if (loaded) {
        UnsavedChanges = false;
        SetCurrentFileName(name);
        ResetTransientToolState();
    }
    RedrawMainWindow();
    return loaded;
}
