// Startup.cpp: start-up and the reset of every shared variable.
//
// StartUp → ResetSharedState → AllocateTables → LoadCursors → CreateMainWindow →
// OpenResourcePack → named bitmaps → PictureList → the side windows → CloseResourcePack →
// BuildMenu → EnsureCanvasSize → PlaceSideWindows → SetDuplicationMarks; then RunEventLoop.
#include "shell/Startup.h"

#include "model/DrawingFile.h"
#include "render/RenderWindow.h"
#include "shell/Texts.h"
#include "view/Redraw.h"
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

static void LoadNamedBitmaps() {
    const char* arrows[] = {"Up.bmp", "Up2.bmp", "Up3.bmp", "Down.bmp", "Down2.bmp", "Down3.bmp"};
    for (int s = 1; s <= 3; ++s) Resources.Up[s] = LoadPackedBitmap(std::string("/Textures/") + arrows[s - 1]);
    for (int s = 1; s <= 3; ++s) Resources.Down[s] = LoadPackedBitmap(std::string("/Textures/") + arrows[s + 2]);
    Resources.Section = LoadPackedBitmap("/Textures/Section.bmp");
    Resources.RedPoint = LoadPackedBitmap("/Textures/RedPoint.bmp");
    Resources.Slider = LoadPackedBitmap("/Textures/Slider.bmp");
    const char* suffixes[] = {"", "_2", "_3"};
    for (int s = 1; s <= 3; ++s) {
        const std::string suffix = suffixes[s - 1];
        Resources.CopierRendu[s] = LoadPackedBitmap("/Textures/CopierRendu" + suffix + ".bmp");
        Resources.Agrandir[s] = LoadPackedBitmap("/Textures/Agrandir" + suffix + ".bmp");
        Resources.Retrecir[s] = LoadPackedBitmap("/Textures/Retrecir" + suffix + ".bmp");
    }
    for (const char* name : {"Check.bmp", "Check2.bmp", "Uncheck.bmp", "Uncheck2.bmp"})
        AddPicture(std::string("/Textures/") + name);
}

bool StartUp() {
    // 1-4: every setting and shared variable at its start value, the tables allocated.
    ResetSharedState();
    ToolSettings.SnapTargets = 0;   // set in step 12
    // 5: the file type filters.
    FileTypeFilters[0] = ShellText::FilterName;
    FileTypeFilters[1] = ShellText::FilterPattern;
    FileTypeFilters[2] = ShellText::OtherFilesName;
    FileTypeFilters[3] = ShellText::OtherFilesPattern;
    // 6-7: the cursors, then the main window.
    LoadCursors();
    CreateMainWindow();
    try {
        // 8-11: the pack's index, the named bitmaps, the check boxes.
        OpenResourcePack(Plat().ProgramFolder() + "/tressalor.res");
        LoadNamedBitmaps();
        // 12
        ToolSettings.SnapTargets = PDLG;
        // 13: the side windows in their order; the toolbox takes pack entries 23 to 49.
        CreateInformationWindow();
        BuildToolbox();
        Plat().SetVisible(2, true);
        CreateParameterWindow();
        CreateRenderWindow();
    } catch (const MissingBitmap& missing) {
        CloseResourcePack();
        Plat().MessageBox(ShellText::MissingBitmapText + missing.fileName,
                          ShellText::MissingBitmapCaption, MessageButtons::Ok);
        for (int id = 5; id >= 1; --id) Plat().CloseWindow(id);
        return false;
    }
    // 14-16
    CloseResourcePack();
    Plat().SetCaption(1, ShellText::MainCaption);
    Plat().SetBackground(1, Rgb(0, 0, 0));
    Plat().SetCursor(1, Resources.ArrowCursor);
    BuildMenu();
    EnsureCanvasSize();
    // 17-18
    PlaceSideWindows();
    SetDuplicationMarks();
    return true;
}

int RunProgram(const std::string& drawingAtStart) {
    if (!StartUp()) return 1;
    RedrawMainWindow();
    if (!drawingAtStart.empty()) OpenDrawingAtStart(drawingAtStart);
    Plat().RunEventLoop();
    return 0;
}
