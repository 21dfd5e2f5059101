// KnotterImport.cpp: importing a Knotter drawing.
//
// ImportKnotterCommand → OfferToSave → open dialog ("*.knot") → ImportKnotterFile:
// ReadKnotterFile → (refused: box) → SnapshotBeforeChange → ReplaceDrawing → StopRenderJob →
// unnamed, unsaved →
// ResetTransientToolState → FitViewToDrawing → the skipped styles said once.
#include "shell/ReliefCommand.h"
#include "shell/KnotterImport.h"

#include <filesystem>
#include <system_error>

#include "model/DrawingFile.h"
#include "model/KnotterFile.h"
#include "model/Undo.h"
#include "platform/Platform.h"
#include "render/Render.h"
#include "shell/FileCommands.h"
#include "shell/Texts.h"
#include "tools/Tools.h"
#include "view/Information.h"
#include "view/Redraw.h"
#include "view/View.h"

bool ImportKnotterFile(const std::string& path, bool snapshotFirst) {
    KnotterDrawing knotter;
    const std::string refusal = ReadKnotterFile(path, knotter);
    if (!refusal.empty()) {
        Plat().MessageBox(refusal + path, "", MessageButtons::Ok);
        RedrawMainWindow();
        return false;
    }
    // Once the file is known to be good, Ctrl+Z can bring back the drawing it replaces.
    if (snapshotFirst) SnapshotBeforeChange();
    ReplaceDrawing(knotter.records);
    StopRenderJob();   // its picture is of the drawing that went
    StopReliefJob();
    // Not a drawing of ours yet: no name, and quitting asks first.
    UnsavedChanges = true;
    BeginNewDocument();   // an undo back across the import shows the drawing before it whole
    SetCurrentFileName("");
    ResetTransientToolState();
    FitViewToDrawing();
    if (knotter.skippedStyle) ShowInformationNotice(KnotterTexts::kStylesSkipped, path);
    return true;
}

void ImportKnotterCommand() {
    if (!OfferToSave(ShellTexts::kSaveNow)) return;
    const Platform::FileFilters filters = {{ShellTexts::kKnotterFilterName, ShellTexts::kKnotterFilterPattern},
                                           {ShellTexts::kOtherFilesName, ShellTexts::kOtherFilesPattern}};
    const std::string name =
        Plat().OpenFileDialog(kMainWindow, ShellTexts::kImportKnotterTitle, filters, true, DrawingFolder());
    std::error_code ec;
    if (name.empty() || !std::filesystem::exists(name, ec)) return;
    ImportKnotterFile(name, /*snapshotFirst=*/true);
}
