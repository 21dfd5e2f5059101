// FileCommands.cpp: "Ouvrir", "Sauver", "Sauver sous...", the drawing of the command line and
// the main window's title.
//
// OpenCommand: OfferToSave → dialog → OpenDrawingFile: ReadDrawingFile (or the refusal's box)
// → SnapshotBeforeChange → ReplaceDrawing → name, mark, title → NoteRecentFile →
// ResetTransientToolState → FitViewToDrawing (redraws).
// SaveAsCommand: dialog → ".Ent" added when the name has no extension → SaveDrawingTo:
// SaveDrawingAsking (overwrite question → SaveDrawing, or the failure's box) → name, mark.
// QuickSave: overwrite question → WriteDrawingFile → NoteRecentFile → ShowInformationNotice.
#include "shell/BackgroundCommands.h"
#include "shell/FileCommands.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "model/DrawingFile.h"
#include "model/KnotterFile.h"
#include "model/Texts.h"
#include "model/Undo.h"
#include "platform/Platform.h"
#include "render/Render.h"
#include "shell/KnotterImport.h"
#include "shell/RecentFiles.h"
#include "shell/Recovery.h"
#include "shell/Texts.h"
#include "tools/Tools.h"
#include "view/Information.h"
#include "view/Redraw.h"
#include "view/View.h"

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

namespace {

void ShowFileMessage(const std::string& text) { Plat().MessageBox(text, "", MessageButtons::Ok); }

// "Ecraser le fichier existant ?" when a file of that name exists, and the user said no. A
// folder of that name is not asked about: the save refuses it.
bool DeclinesOverwrite(const std::string& path) {
    std::error_code ec;
    return !fs::is_directory(path, ec) && fs::exists(path, ec) &&
           Plat().MessageBox(ModelTexts::kOverwriteQuestion, ModelTexts::kOverwriteCaption,
                             MessageButtons::YesNo) != MessageAnswer::Yes;
}

}  // namespace

bool SaveDrawingAsking(const std::string& path) {
    if (DeclinesOverwrite(path)) return false;
    const DrawingFileOutcome saved = SaveDrawing(path);
    if (!saved) ShowFileMessage(saved.message);
    return saved.done;
}

bool SaveDrawingTo(const std::string& path) {
    if (!SaveDrawingAsking(path)) return false;
    // Every other drawing of this name in the history now differs from the file.
    MarkHistoryUnsaved(path);
    UnsavedChanges = false;
    DropRecoveryCopy();
    BackgroundFollowsSave(path);
    SetCurrentFileName(path);
    NoteRecentFile(path);
    return true;
}

bool SaveCurrentDrawing() {
    if (CurrentFileName.empty()) return SaveAsDialog();
    return SaveDrawingTo(CurrentFileName);
}

std::string DrawingFolder() {
    return CurrentFileName.empty() ? std::string() : fs::path(CurrentFileName).parent_path().string();
}

bool SaveAsDialog() {
    std::string name =
        Plat().SaveFileDialog(kMainWindow, ShellTexts::kSaveTitle, DialogFilters(), DrawingFolder());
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

bool OpenDrawingFile(const std::string& path, bool snapshotFirst) {
    DrawingRecords drawing;
    if (const std::string refusal = ReadDrawingFile(path, drawing); !refusal.empty()) {
        ShowFileMessage(refusal + path);
        RedrawMainWindow();
        return false;
    }
    // Once the file is known to be good, Ctrl+Z can bring back the drawing it replaces.
    if (snapshotFirst) SnapshotBeforeChange();
    ReplaceDrawing(drawing);
    StopRenderJob();   // its picture is of the drawing that went
    UnsavedChanges = false;
    BeginNewDocument();
    SetCurrentFileName(path);
    NoteRecentFile(path);
    // A half-made line, a zone or a carried point belong to the drawing that is gone.
    ResetTransientToolState();
    FitViewToDrawing();
    return true;
}

void OpenCommand() {
    if (!OfferToSave(ShellTexts::kSaveNow)) return;
    const std::string name =
        Plat().OpenFileDialog(kMainWindow, ShellTexts::kOpenTitle, DialogFilters(), true, DrawingFolder());
    std::error_code ec;
    if (name.empty() || !fs::exists(name, ec)) return;
    OpenDrawingFile(name, /*snapshotFirst=*/true);
}

void SaveCommand() { SaveCurrentDrawing(); }

void SaveAsCommand() { SaveAsDialog(); }

bool OpenDrawingAtStart(const std::string& path) {
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    const std::string name = ec ? path : full.lexically_normal().string();
    if (IsKnotterPath(name)) return ImportKnotterFile(name, /*snapshotFirst=*/false);
    return OpenDrawingFile(name, /*snapshotFirst=*/false);
}

namespace {

// The information window's short form of a refusal, followed by the path.
const char* QuickSaveRefusal(SaveFailure failure) {
    switch (failure) {
        case SaveFailure::IsAFolder: return ShellTexts::kQuickSaveIsAFolder;
        case SaveFailure::ReadOnly: return ShellTexts::kQuickSaveReadOnly;
        case SaveFailure::FolderRefuses: return ShellTexts::kQuickSaveFolderRefuses;
        default: return ShellTexts::kQuickSaveWriteFailed;
    }
}

}  // namespace

bool QuickSave() {
    using namespace ShellTexts;
    std::error_code ec;
    const fs::path full = fs::absolute(kQuickSaveName, ec);
    const std::string path = ec ? std::string(kQuickSaveName) : full.lexically_normal().string();
    if (DeclinesOverwrite(path)) {
        ShowInformationNotice(kQuickSaveDeclined, path);
        return false;
    }
    const int32_t nL = std::max(0, Tables.lineCount), nP = std::max(0, Tables.pointCount);
    const SaveFailure failure =
        WriteDrawingFile(path, Tables.L.data() + 1, nL, Tables.P.data() + 1, nP);
    if (failure != SaveFailure::None) {
        // The line for the record, the box for whoever has the information window hidden.
        ShowInformationNotice(QuickSaveRefusal(failure), path);
        ShowFileMessage(SaveFailureText(failure) + path);
        return false;
    }
    NoteRecentFile(path);
    ShowInformationNotice(kQuickSaved, path);
    return true;
}
