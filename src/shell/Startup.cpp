// Startup.cpp: start-up and the reset of every shared variable.
//
// StartUp → ResetSharedState → AllocateTables → LoadCursors → CreateMainWindow →
// OpenResourcePack → named bitmaps → PictureList → the side windows → CloseResourcePack →
// BuildMenu → EnsureCanvasSize → PlaceSideWindows → SetDuplicationMarks; then RunEventLoop.
#include "shell/Startup.h"

#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "panel/Panel.h"
#include "render/Render.h"
#include "shell/Resources.h"
#include "shell/Settings.h"
#include "shell/Toolbox.h"
#include "shell/Windows.h"
#include "tools/Tools.h"
#include "view/Canvas.h"
#include "view/Snapping.h"
#include "view/View.h"

void ResetSharedState() {
    CurrentFileName.clear();
    for (auto& slot : FileTypeFilters) slot.clear();
    ToolSettings = ToolSettingsState{};
    if (Tables.P.empty()) {
        AllocateTables();
    } else {
        ClearBytes(Tables.P.data(), Tables.P.size() * sizeof(PointRecord));
        ClearBytes(Tables.L.data(), Tables.L.size() * sizeof(LineRecord));
        Tables.pointCount = 0;
        Tables.lineCount = 0;
    }
    ResetUndoHistory();
    ResetToolState();
    ResetViewState();
    CanvasBitmap = CanvasBitmapState{};
    Snap = SnapState{};
    ResetRenderState();
    ResetToolboxState();
    ResetPanelState();
    ResetResources();
    Windows = WindowsState{};
}

bool StartUp() { return false; }
int RunProgram() { return 1; }
