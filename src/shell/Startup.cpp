// Startup.cpp: start-up.
//
// StartUp → ResetEditorState → LoadCursors → CreateMainWindow →
// OpenResourcePack → named bitmaps → PictureList → the side windows → CloseResourcePack →
// RestoreKnotView → BuildMenu → EnsureCanvasSize → PlaceSideWindows → SetDuplicationMarks;
// then RunEventLoop.
#include "shell/ReliefCommand.h"
#include "shell/Startup.h"

#include "shell/EditorState.h"

#include "model/DrawingFile.h"
#include "shell/FileCommands.h"
#include "shell/KnotViewCommand.h"
#include "shell/RecentFiles.h"
#include "shell/PictureCommands.h"
#include "shell/Recovery.h"
#include "render/RenderWindow.h"
#include "shell/Texts.h"
#include "view/Texts.h"
#include "view/Redraw.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "panel/Panel.h"
#include "render/Render.h"
#include "state/Resources.h"
#include "state/Settings.h"
#include "panel/Toolbox.h"
#include "shell/Windows.h"
#include "tools/Tools.h"
#include "view/Canvas.h"
#include "view/Information.h"
#include "view/KnotView.h"
#include "tools/Snapping.h"
#include "view/View.h"


// The pack's entries before the toolbox's, asked for in the order of their list.
static void LoadNamedBitmaps() {
    for (int s = 1; s <= 3; ++s) Resources.Up[s] = LoadPackedBitmap(kPackEntries[kPackUp + s - 1]);
    for (int s = 1; s <= 3; ++s) Resources.Down[s] = LoadPackedBitmap(kPackEntries[kPackDown + s - 1]);
    Resources.Section = LoadPackedBitmap(kPackEntries[kPackSection]);
    Resources.RedPoint = LoadPackedBitmap(kPackEntries[kPackRedPoint]);
    Resources.Slider = LoadPackedBitmap(kPackEntries[kPackSlider]);
    for (int s = 1; s <= 3; ++s) {
        const int state = kPackRenderButtons + 3 * (s - 1);
        Resources.CopierRendu[s] = LoadPackedBitmap(kPackEntries[state]);
        Resources.Agrandir[s] = LoadPackedBitmap(kPackEntries[state + 1]);
        Resources.Retrecir[s] = LoadPackedBitmap(kPackEntries[state + 2]);
    }
    for (int k = 0; k < 4; ++k) AddPicture(kPackEntries[kPackCheckBoxes + k]);
}

bool StartUp() {
    // Every object of the editor's state at its start value, the tables allocated.
    ResetEditorState();
    ToolSettings.SnapTargets = 0;   // no snapping until the bitmaps are in
    // The file type filters of the dialogs.
    FileTypeFilters[0] = ShellTexts::kFilterName;
    FileTypeFilters[1] = ShellTexts::kFilterPattern;
    FileTypeFilters[2] = ShellTexts::kOtherFilesName;
    FileTypeFilters[3] = ShellTexts::kOtherFilesPattern;
    // The cursors, then the main window.
    LoadCursors();
    CreateMainWindow();
    try {
        // The pack's index, the named bitmaps, the check boxes.
        OpenResourcePack(ResourceFolder() + "/tressalor.res");
        LoadNamedBitmaps();
        ToolSettings.SnapTargets = PDLG;
        // The side windows in their order; the toolbox takes pack entries 23 to 49.
        CreateInformationWindow();
        BuildToolbox();
        Plat().SetVisible(kToolboxWindow, true);
        CreateParameterWindow();
        CreateRenderWindow();
    } catch (const MissingBitmap& missing) {
        CloseResourcePack();
        Plat().MessageBox(ShellTexts::kMissingBitmapText + missing.fileName,
                          ShellTexts::kMissingBitmapCaption, MessageButtons::Ok);
        for (int id = kRenderWindow; id >= kMainWindow; --id) Plat().CloseWindow(id);
        return false;
    }
    // The main window's title, background, cursor and menu.
    CloseResourcePack();
    Plat().SetCaption(kMainWindow, ViewTexts::kMainCaption);
    Plat().SetBackground(kMainWindow, Rgb(0, 0, 0));
    Plat().SetCursor(kMainWindow, Resources.ArrowCursor);
    RestoreKnotView();   // before the menu, which shows its check mark
    BuildMenu();
    EnsureCanvasSize();
    // The side windows placed around the main window; the duplication marks.
    PlaceSideWindows();
    SetDuplicationMarks();
    return true;
}

int RunProgram(const std::string& drawingAtStart) {
    if (!StartUp()) return 1;
    RedrawMainWindow();
    // What a crash or an automatic save left comes first; a drawing reopened that way wins
    // over the one of the command line.
    const bool recovered = OfferRecoveredDrawings();
    StartRecovery();
    if (!recovered && !drawingAtStart.empty()) OpenDrawingAtStart(drawingAtStart);
    Plat().RunEventLoop();
    StopRenderJob();   // its ribbon painter is the platform's, which goes with main()
    StopReliefJob();
    EndRecovery();
    return 0;
}
