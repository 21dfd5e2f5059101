// MenuCommands.cpp: the commands of the main window's menu, by item number.
//
// Win_1_MenuEvent → NewDrawing | file commands | Quit → AutoSaveBeforeClosing →
//   CloseMainWindow | duplication modes → Clear/SetDuplicationMarks | "Autre valeur..." →
//   Win_2_MouseUp on the duplication button | window items | FitViewToDrawing | recent files →
//   OpenRecentFile | fusion | render (nothing to draw: a message instead) | knot view and
//   the graph over it | "Édition" → EditMenuCommand.
#include "shell/ReliefCommand.h"
#include "shell/MenuCommands.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "common/Numbers.h"
#include "model/DrawingFile.h"
#include "shell/BackgroundCommands.h"
#include "shell/CordCommands.h"
#include "shell/EditCommands.h"
#include "shell/FileCommands.h"
#include "shell/KnotViewCommand.h"
#include "shell/KnotterImport.h"
#include "shell/PatternCommand.h"
#include "shell/PictureCommands.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "platform/Platform.h"
#include "render/Render.h"
#include "shell/RecentFiles.h"
#include "state/Settings.h"
#include "shell/Texts.h"
#include "view/Texts.h"
#include "panel/Selection.h"
#include "panel/Toolbox.h"
#include "shell/Windows.h"
#include "tools/Tools.h"
#include "view/Redraw.h"
#include "view/View.h"

MenuCommandsState MenuCommands;

namespace {


void NewDrawing() {
    if (!OfferToSave(ShellTexts::kSaveNow)) return;
    SnapshotBeforeChange();   // Ctrl+Z brings the old drawing back, with its name
    ClearDrawing();
    StopRenderJob();   // its picture is of the drawing that went
    StopReliefJob();
    UnsavedChanges = false;
    BeginNewDocument();
    SetCurrentFileName("");
    ResetTransientToolState();   // a half-made line, a zone, point numbers: all of the old drawing
    ResetViewState();
    Tools.DuplicationCentre = WorldPosition{0.0, 0.0};
    RedrawMainWindow();
}

void Quit() {
    if (MayCloseMainWindow()) CloseMainWindow();
}

void SetMirror(int32_t mode) {
    if (ToolSettings.DuplicationMode == mode) return;
    ClearDuplicationMarks();
    ToolSettings.DuplicationMode = mode;
    SetDuplicationMarks();
    Tools.FirstPointCount = 0;
}

void SetKaleidoscope(int32_t count) {
    if (ToolSettings.DuplicationMode == D_KALEIDOSCOPE && ToolSettings.KN == count) return;
    ClearDuplicationMarks();
    ToolSettings.DuplicationMode = D_KALEIDOSCOPE;
    ToolSettings.KN = count;
    SetDuplicationMarks();
    Tools.FirstPointCount = 0;
}

// "Autre valeur...": the kaleidoscope with its count as it is, and the duplication panel
// opened by clicking the toolbox's duplication button on the user's behalf.
void OtherKaleidoscopeCount() {
    Platform& p = Plat();
    ClearDuplicationMarks();
    ToolSettings.DuplicationMode = D_KALEIDOSCOPE;
    SetDuplicationMarks();
    const int32_t item = Toolbox.CmdDuplication;
    if (item >= 1 && item <= Toolbox.itemCount) {
        const ToolboxButton& b = Toolbox.items[item];
        const int32_t x = Nearest(b.left + b.width / 2.0);
        const int32_t y = Nearest(b.top + b.height / 2.0);
        const bool hidden = !p.IsVisible(kToolboxWindow);
        if (hidden) p.SetVisible(kToolboxWindow, true);
        Win_2_MouseUp(kLeftButton, 0, x, y);
        if (hidden) p.SetVisible(kToolboxWindow, false);
    }
    Tools.FirstPointCount = 0;
}

void ToggleSideWindow(int window, int item, const char* shownText, const char* hiddenText) {
    Platform& p = Plat();
    if (p.IsVisible(window)) {
        p.ModifyMenuItem(item, false, hiddenText);
        p.SetVisible(window, false);
    } else {
        p.ModifyMenuItem(item, true, shownText);
        p.SetVisible(window, true);
    }
}

// Whether some line joins two different places: otherwise the render has nothing to draw.
bool HasLineOfLength() {
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        const LineRecord& line = Tables.L[i];
        if (line.startPoint < 1 || line.startPoint > Tables.pointCount || line.endPoint < 1 ||
            line.endPoint > Tables.pointCount)
            continue;
        const PointRecord& a = Tables.P[line.startPoint];
        const PointRecord& b = Tables.P[line.endPoint];
        if (std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y) &&
            (a.x != b.x || a.y != b.y))
            return true;
    }
    return false;
}

// "Rendu simple" and "Rendu ruban": say so when there is nothing to draw, before any question
// about the render on show (which stays as it is).
void RenderCommand(void (*start)()) {
    const char* nothing = Tables.lineCount <= 0   ? ShellTexts::kNoLineToRender
                          : !HasLineOfLength() ? ShellTexts::kOnlyEmptyLines
                                               : nullptr;
    if (nothing) {
        Plat().MessageBox(nothing, ShellTexts::kRenderCaption, MessageButtons::Ok);
        return;
    }
    start();
}

void ToggleGrid() {
    const bool shown = !IsOn(ToolSettings.GridVisible);
    SetToolboxButtonState(Toolbox.CmdGrilleCalage, shown ? 1 : 0);
    ShowGrid(shown);
}

}  // namespace

void Win_1_MenuEvent(int item) {
    static const int32_t kKaleidoscopeCounts[] = {3, 4, 5, 6, 7, 8, 16};
    switch (item) {
        case kItemNouveau: NewDrawing(); break;
        case kItemOuvrir: OpenCommand(); break;
        case kItemImporterKnotter: ImportKnotterCommand(); break;
        case kItemNouveauMotif: NewPatternCommand(); break;
        case kItemImageFond: BackgroundCommand(); break;
        case kItemMasquerImageFond: ToggleBackgroundHidden(); break;
        case kItemSauver: SaveCommand(); break;
        case kItemSauverSous: SaveAsCommand(); break;
        case kItemQuitter: Quit(); break;
        case kItemAucune:
            if (ToolSettings.DuplicationMode != D_NONE) {
                ClearDuplicationMarks();
                Plat().CheckMenuItem(kItemAucune, true);
                ToolSettings.DuplicationMode = D_NONE;   // the line being drawn is kept
            }
            break;
        case kItemHorizontal: case kItemVertical: case kItemHorizontalVertical:
        case kItemDiagonale: SetMirror(item - kItemAucune); break;
        case kItemKaleidoscope3: case 201: case 202: case 203: case 204: case 205:
        case kItemKaleidoscope16:
            SetKaleidoscope(kKaleidoscopeCounts[item - kItemKaleidoscope3]);
            break;
        case kItemAutreValeur: OtherKaleidoscopeCount(); break;
        case kItemFuseClosePoints: FuseClosePointsCommand(); break;
        case kItemToolboxWindow:
            ToggleSideWindow(kToolboxWindow, kItemToolboxWindow, ShellTexts::kBoiteAOutils,
                             ShellTexts::kAfficherBoiteAOutils);
            break;
        case kItemGrid: ToggleGrid(); break;
        case kItemInformation:
            ToggleSideWindow(kInfoWindow, kItemInformation, ShellTexts::kInfosItem, ShellTexts::kAfficherInfos);
            break;
        case kItemFitView:
            HideCursorMarkUntilMouseMoves();   // it would stay where the view put it
            FitViewToDrawing();
            break;
        case kItemRenduSimple: RenderCommand(RenderSimpleCommand); break;
        case kItemRenduRuban: RenderCommand(RenderRibbonCommand); break;
        case kItemVueTressee: ToggleKnotViewCommand(); break;
        case kItemMasquerGraphe: ToggleGraphHiddenCommand(); break;
        case kItemCouleurCordon: ToggleCordColourCommand(); break;
        default:
            if (item >= kItemRecentFirst && item < kItemRecentFirst + kRecentFileLimit)
                OpenRecentFile(item - kItemRecentFirst);
            else if (EditMenuCommand(item))
                break;
            else
                PictureMenuCommand(item);   // the tool items only show the current tool
            break;
    }
}

std::string AutoSaveFileName(const std::string& date, const std::string& time, double seconds) {
    // The tail: the hundredths of the clock in their shortest form, the last three characters.
    // The clock counts milliseconds; as a double, 36000.53 keeps a binary remainder
    // (0.52999999999884...) whose digits would make the tail, so the fraction is taken back
    // to whole milliseconds first: 530 ms gives 53, 537 ms gives 53.7.
    const double fraction = std::isfinite(seconds) ? seconds - std::floor(seconds) : 0.0;
    const int64_t ms = std::llround(fraction * 1000.0) % 1000;
    std::string hundredths = "00" + std::to_string(ms / 10);
    if (ms % 10 != 0) hundredths += "." + std::to_string(ms % 10);
    const std::string tail = hundredths.substr(hundredths.size() - 3);
    std::string name = std::string(ShellTexts::kAutoSavePrefix) + date + "_" + time + "_" + tail;
    // Only digits and "_" between the prefix and the extension: the date and time separators
    // (and anything a platform puts there) become "_".
    const size_t prefixEnd = std::string(ShellTexts::kAutoSavePrefix).size();
    for (size_t i = prefixEnd - 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') name[i] = '_';
    return name + ShellTexts::kAutoSaveExtension;
}

bool AutoSaveBeforeClosing() {
    if (MenuCommands.closingDecided || !CurrentFileName.empty() || !UnsavedChanges) return true;
    if (Tables.pointCount == 0 && Tables.lineCount == 0) return true;
    Platform& p = Plat();
    // In the user's data folder, where the next start finds it and offers to open it.
    const std::string name = AutoSaveFileName(p.DateText(), p.TimeText(), p.SecondsSinceMidnight());
    const std::string path = p.UserDataFolder() + "/" + name;
    if (SaveDrawingAsking(path)) return true;
    const std::string text = std::string(ShellTexts::kAutoSaveFailed) + path + ShellTexts::kCloseAnyway;
    return p.MessageBox(text, ShellTexts::kAutoSaveCaption, MessageButtons::YesNo) == MessageAnswer::Yes;
}

bool MayCloseMainWindow() {
    if (MenuCommands.closingDecided || !UnsavedChanges) return true;
    if (CurrentFileName.empty()) return AutoSaveBeforeClosing();
    return OfferToSave(ShellTexts::kSaveBeforeQuitting);
}

void CloseMainWindow() {
    MenuCommands.closingDecided = true;
    Win_1_Close();
    Plat().CloseWindow(kMainWindow);
    MenuCommands.closingDecided = false;
}
