// Windows.cpp: the windows, the menu bar and its check marks, the side windows' closing.
#include "shell/Windows.h"

#include "common/Numbers.h"
#include "render/Render.h"
#include "shell/Resources.h"
#include "shell/Settings.h"
#include "shell/Texts.h"
#include "shell/Toolbox.h"
#include "panel/Panel.h"
#include "view/Canvas.h"
#include "view/View.h"

WindowsState Windows;

namespace {
constexpr Colour kSideBackground = Rgb(210, 210, 210);
}

// --- Windows ----------------------------------------------------------------------------------

void CreateMainWindow() {
    Plat().CreateWindow(1, 0, ShellText::MainCaption, Rgb(0, 0, 0));
    Plat().SetVisible(1, true);
}

void CreateInformationWindow() {
    Plat().CreateWindow(4, 1, ShellText::InfoCaption, kSideBackground);
    Plat().SetClientSize(4, 200, 200);
    Plat().SetCursor(4, Resources.ArrowCursor);
    Plat().SetWindowFont(4, WindowFont::FixedPitch8);
    Windows.infoWidth = Plat().TextWidth(4, std::string(40, ' ')) + 8;
    Windows.infoHeight = 10 * Plat().TextHeight(4, "T") + 8;
    Plat().SetClientSize(4, Windows.infoWidth, Windows.infoHeight);
    Plat().SetVisible(4, true);
}

void CreateParameterWindow() {
    Plat().CreateWindow(3, 1, ShellText::PanelCaption, kSideBackground);
    Plat().SetClientSize(3, 200, 200);
    Plat().SetCursor(3, Resources.ArrowCursor);
    Plat().StartTimer(3, TimerId::ParamOutilsTimer, 50);
    Windows.panelTextHeight = Plat().TextHeight(3, "Texte");
    Plat().SetVisible(3, false);
}

void PlaceSideWindows() {
    const IntSize client = Plat().ClientSize(1);
    const IntRect main = Plat().OuterRect(1);
    const int menuTop = main.top + main.height - client.height;   // below frame, caption, menu
    Plat().MoveWindow(2, client.width - Toolbox.contentWidth - 8, menuTop);
    const IntRect toolbox = Plat().OuterRect(2);
    Plat().MoveWindow(3, client.width - Panel.panelWidth - 8, toolbox.top + toolbox.height + 8);
    const IntRect info = Plat().OuterRect(4);
    Plat().MoveWindow(4, client.width - Windows.infoWidth - 8,
                      main.top + main.height - info.height - 8);
}

// --- Menu ---------------------------------------------------------------------------------------

void BuildMenu() {
    using namespace ShellText;
    Platform& p = Plat();
    const MenuId bar = p.CreateMenuBar();
    Windows.menuBar = bar;

    const MenuId file = p.CreatePopupMenu();
    p.AppendMenuItem(file, kItemNouveau, Nouveau);
    p.AppendMenuSeparator(file);
    p.AppendMenuItem(file, kItemOuvrir, Ouvrir);
    p.AppendMenuItem(file, kItemSauver, Sauver);
    p.AppendMenuItem(file, kItemSauverSous, SauverSous);
    p.AppendMenuSeparator(file);
    p.AppendMenuItem(file, kItemQuitter, Quitter);
    p.AppendSubmenu(bar, file, MenuFichier);

    const MenuId duplication = p.CreatePopupMenu();
    Windows.duplicationMenu = duplication;
    p.AppendMenuItem(duplication, kItemAucune, Aucune);
    const MenuId mirror = p.CreatePopupMenu();
    p.AppendMenuItem(mirror, 101, Horizontal);
    p.AppendMenuItem(mirror, 102, Vertical);
    p.AppendMenuItem(mirror, 103, HorizontalVertical);
    p.AppendMenuItem(mirror, 104, Diagonale);
    p.AppendSubmenu(duplication, mirror, MenuMiroir);
    const MenuId kaleidoscope = p.CreatePopupMenu();
    for (int k = 0; k < 7; ++k)
        p.AppendMenuItem(kaleidoscope, kItemKaleidoscope3 + k, KaleidoscopeItems[k]);
    p.AppendMenuItem(kaleidoscope, kItemAutreValeur, AutreValeur);
    p.AppendSubmenu(duplication, kaleidoscope, MenuKaleidoscope);
    p.AppendSubmenu(bar, duplication, MenuDuplication);

    const MenuId tools = p.CreatePopupMenu();
    p.AppendMenuItem(tools, 300, CreerPoint);
    p.AppendMenuItem(tools, 301, DeplacerPoint);
    p.AppendMenuItem(tools, 302, FusionnerPoints);
    p.AppendMenuItem(tools, 303, SupprimerPoints);
    p.AppendMenuSeparator(tools);
    p.AppendMenuItem(tools, 310, CreerLigne);
    p.AppendMenuItem(tools, 311, DeplacerLigne);
    p.AppendMenuItem(tools, 312, SupprimerLignes);
    p.AppendMenuSeparator(tools);
    // Made once: the offsets at the time the menu is built, "(0,0)" at start.
    const std::string view = std::string(DeplacerVue) + "(" +
                             Trim(NumberText(Nearest(ViewTransform.offsetX))) + "," +
                             Trim(NumberText(Nearest(ViewTransform.offsetY))) + ")";
    p.AppendMenuItem(tools, 320, view);
    p.AppendMenuItem(tools, 321, Zoom);
    p.AppendMenuSeparator(tools);
    p.AppendMenuItem(tools, kItemFuseClosePoints, FusionnerProches);
    p.AppendSubmenu(bar, tools, MenuOutils);

    const MenuId windows = p.CreatePopupMenu();
    p.AppendMenuItem(windows, kItemToolboxWindow, OutilsItem);
    p.AppendMenuItem(windows, kItemGrid, AfficherGrilleStart);
    p.AppendMenuItem(windows, kItemInformation, AfficherInformations);
    p.AppendSubmenu(bar, windows, MenuFenetres);
    p.CheckMenuItem(kItemToolboxWindow, true);

    const MenuId render = p.CreatePopupMenu();
    p.AppendMenuItem(render, kItemRenduSimple, RenduSimple);
    p.AppendSubmenu(bar, render, MenuRendu);

    p.AttachMenuBar(1, bar);
}

// The marks that stand for the current mode and count, set or removed.
static void MarkDuplication(bool checked) {
    const int32_t mode = ToolSettings.DuplicationMode;
    const int32_t kn = ToolSettings.KN;
    if (mode == D_NONE) {
        Plat().CheckMenuItem(kItemAucune, checked);
    } else if (mode >= D_H && mode <= D_DIAGO) {
        Plat().CheckMenuItem(kItemAucune + mode, checked);
        Plat().CheckMenuPosition(Windows.duplicationMenu, 1, checked);
    } else if (mode == D_KALEIDOSCOPE) {
        Plat().CheckMenuPosition(Windows.duplicationMenu, 2, checked);
        const int item = kn >= 3 && kn <= 8 ? 197 + kn
                         : kn == 16         ? kItemKaleidoscope16
                                            : kItemAutreValeur;
        Plat().CheckMenuItem(item, checked);
    }
}

void ClearDuplicationMarks() { MarkDuplication(false); }
void SetDuplicationMarks() { MarkDuplication(true); }

// --- Closing --------------------------------------------------------------------------------------

void Win_1_Load() {}

void Win_1_Close() {
    CanvasBitmap.pixels = std::vector<uint8_t>();
    CanvasBitmap.width = 0;
    CanvasBitmap.height = 0;
    Render.RenderActive = 0;   // a render still running stops at its next check
    Render.RenderBitmap = std::vector<uint8_t>();
    for (int id = 2; id <= 5; ++id) Plat().CloseWindow(id);
}

void Win_2_Close(bool* cancel) {
    *cancel = true;   // the toolbox is hidden, never destroyed before the main window
    if (!Plat().IsVisible(2)) return;
    Plat().ModifyMenuItem(kItemToolboxWindow, false, ShellText::AfficherBoiteAOutils);
    Plat().SetVisible(2, false);
}

void Win_3_Close(bool* cancel) { *cancel = true; }

void Win_4_Close(bool* cancel) {
    *cancel = true;
    if (!Plat().IsVisible(4)) return;
    Plat().ModifyMenuItem(kItemInformation, false, ShellText::AfficherInfos);
    Plat().SetVisible(4, false);
}

void Win_2_ReSize() {}
