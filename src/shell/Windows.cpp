// Windows.cpp: the windows, the menu bar and its check marks, the side windows' closing.
#include "shell/ReliefCommand.h"
#include "shell/Windows.h"

#include "common/Numbers.h"
#include "render/Render.h"
#include "shell/EditCommands.h"
#include "shell/RecentFiles.h"
#include "state/Resources.h"
#include "state/Settings.h"
#include "shell/PictureCommands.h"
#include "shell/Texts.h"
#include "view/Texts.h"
#include "panel/Toolbox.h"
#include "panel/Panel.h"
#include "view/Canvas.h"
#include "tools/Tools.h"
#include "view/KnotView.h"
#include "view/View.h"

namespace {
// Shared by the information and parameter windows, so that they keep the same grey.
constexpr Colour kSideBackground = Rgb(210, 210, 210);
}

// --- Windows ----------------------------------------------------------------------------------

void CreateMainWindow() {
    // The owner is 0 since this window comes first; the side windows name kMainWindow as theirs
    // and so have to be created after it.
    Plat().CreateWindow(kMainWindow, 0, ViewTexts::kMainCaption, Rgb(0, 0, 0));
    Plat().SetVisible(kMainWindow, true);
}

// Works in two passes: a provisional 200 by 200 size, then the final one measured from the font.
// The window is shown only at the end, so the change of size is not seen.
void CreateInformationWindow() {
    Plat().CreateWindow(kInfoWindow, kMainWindow, ShellTexts::kInfoCaption, kSideBackground);
    Plat().SetClientSize(kInfoWindow, 200, 200);
    Plat().SetCursor(kInfoWindow, Resources.ArrowCursor);
    // Has to come before the two measurements below, which would otherwise be those of another
    // font.
    Plat().SetWindowFont(kInfoWindow, WindowFont::FixedPitch8);
    // Room for 40 characters and 10 lines, plus 8 pixels each way. Spaces can stand for any text
    // because the font has a fixed pitch. With characters 6 wide and 12 high this gives 248 by
    // 128.
    Windows.infoWidth = Plat().TextWidth(kInfoWindow, std::string(40, ' ')) + 8;
    Windows.infoHeight = 10 * Plat().TextHeight(kInfoWindow, "T") + 8;
    Plat().SetClientSize(kInfoWindow, Windows.infoWidth, Windows.infoHeight);
    Plat().SetVisible(kInfoWindow, true);
}

// Creates the panel hidden but with its timer already running, so the timer's handler has to cope
// with a window that is not on show.
void CreateParameterWindow() {
    Plat().CreateWindow(kPanelWindow, kMainWindow, ShellTexts::kPanelCaption, kSideBackground);
    Plat().SetClientSize(kPanelWindow, 200, 200);
    Plat().SetCursor(kPanelWindow, Resources.ArrowCursor);
    Plat().StartTimer(kPanelWindow, TimerId::ParamOutilsTimer, 50);
    Windows.panelTextHeight = Plat().TextHeight(kPanelWindow, "Texte");
    Plat().SetVisible(kPanelWindow, false);
}

// Lines the side windows up along the right edge with gaps of 8 pixels: toolbox on top, panel
// beneath it, information at the bottom. Needs the windows created and their widths known, and the
// menu attached, since the menu changes the client height.
void PlaceSideWindows() {
    const IntSize client = Plat().ClientSize(kMainWindow);
    const IntRect main = Plat().OuterRect(kMainWindow);
    // The outer height less the client height is what the frame, caption and menu take: with a top
    // of 0, 1000 outside and 940 inside, the toolbox goes at 60.
    const int menuTop = main.top + main.height - client.height;   // below frame, caption, menu
    Plat().MoveWindow(kToolboxWindow, client.width - Toolbox.contentWidth - 8, menuTop);
    // Read after the move above, because the panel is placed from the toolbox's new bottom edge.
    const IntRect toolbox = Plat().OuterRect(kToolboxWindow);
    Plat().MoveWindow(kPanelWindow, client.width - Panel.panelWidth - 8, toolbox.top + toolbox.height + 8);
    const IntRect info = Plat().OuterRect(kInfoWindow);
    // Measured up from the main window's outer bottom: with a top of 0, a height of 1000 and an
    // information window 160 high, its top is at 832.
    Plat().MoveWindow(kInfoWindow, client.width - Windows.infoWidth - 8,
                      main.top + main.height - info.height - 8);
}

// --- Menu ---------------------------------------------------------------------------------------

void BuildMenu() {
    using namespace ShellTexts;
    // Each popup is filled first and then hung on its parent, and the finished bar is attached to
    // the window last. Enabling, checking and shortcuts go by item number alone, so a number must
    // belong to one item of the whole bar and the item must be appended before it is changed.
    Platform& p = Plat();
    const MenuId bar = p.CreateMenuBar();
    Windows.menuBar = bar;

    const MenuId file = p.CreatePopupMenu();
    p.AppendMenuItem(file, kItemNouveau, kNouveau);
    p.AppendMenuItem(file, kItemNouveauMotif, kNouveauMotif);
    p.AppendMenuSeparator(file);
    p.AppendMenuItem(file, kItemOuvrir, kOuvrir);
    const MenuId recent = p.CreatePopupMenu();
    // Kept because the popup is still empty here; its entries depend on the recent files and come
    // with BuildRecentFilesMenu at the end.
    Windows.recentMenu = recent;
    p.AppendSubmenu(file, recent, kFichiersRecents);
    p.AppendMenuItem(file, kItemImporterKnotter, kImporterKnotter);
    p.AppendMenuItem(file, kItemImageFond, kImageFond);
    p.AppendMenuItem(file, kItemMasquerImageFond, kMasquerImageFond);
    p.EnableMenuItem(kItemMasquerImageFond, false);
    p.AppendMenuItem(file, kItemSauver, kSauver);
    p.AppendMenuItem(file, kItemSauverSous, kSauverSous);
    p.AppendMenuSeparator(file);
    p.AppendMenuItem(file, kItemQuitter, kQuitter);
    p.AppendSubmenu(bar, file, kMenuFichier);
    // The keys of the file commands. S alone stays the quick save (Win_1_KeyPress).
    static const struct {
        int item;
        const char* keys;
    } kShortcuts[] = {{kItemNouveau, "Ctrl+N"},
                      {kItemOuvrir, "Ctrl+O"},
                      {kItemSauver, "Ctrl+S"},
                      {kItemSauverSous, "Ctrl+Shift+S"},
                      {kItemQuitter, "Ctrl+Q"}};
    for (const auto& s : kShortcuts) p.SetMenuShortcut(s.item, s.keys);

    AppendEditMenu(bar);

    const MenuId duplication = p.CreatePopupMenu();
    // Kept in the shared state for use after this function returns; StartUp sets the duplication
    // marks only once the menu exists.
    Windows.duplicationMenu = duplication;
    p.AppendMenuItem(duplication, kItemAucune, kAucune);
    const MenuId mirror = p.CreatePopupMenu();
    p.AppendMenuItem(mirror, kItemHorizontal, kHorizontal);
    p.AppendMenuItem(mirror, kItemVertical, kVertical);
    p.AppendMenuItem(mirror, kItemHorizontalVertical, kHorizontalVertical);
    p.AppendMenuItem(mirror, kItemDiagonale, kDiagonale);
    p.AppendSubmenu(duplication, mirror, kMenuMiroir);
    const MenuId kaleidoscope = p.CreatePopupMenu();
    // Item numbers and texts advance together: k = 0 is kItemKaleidoscope3 with "x 3", k = 6 is
    // six numbers further with "x 16". The bound is the array's length.
    for (int k = 0; k < 7; ++k)
        p.AppendMenuItem(kaleidoscope, kItemKaleidoscope3 + k, kKaleidoscopeItems[k]);
    p.AppendMenuItem(kaleidoscope, kItemAutreValeur, kAutreValeur);
    p.AppendSubmenu(duplication, kaleidoscope, kMenuKaleidoscope);
    p.AppendSubmenu(bar, duplication, kMenuDuplication);

    const MenuId tools = p.CreatePopupMenu();
    p.AppendMenuItem(tools, kItemCreerPoint, kCreerPoint);
    p.AppendMenuItem(tools, kItemDeplacerPoint, kDeplacerPoint);
    p.AppendMenuItem(tools, kItemFusionnerPoints, kFusionnerPoints);
    p.AppendMenuItem(tools, kItemSupprimerPoints, kSupprimerPoints);
    p.AppendMenuSeparator(tools);
    p.AppendMenuItem(tools, kItemCreerLigne, kCreerLigne);
    p.AppendMenuItem(tools, kItemDeplacerLigne, kDeplacerLigne);
    p.AppendMenuItem(tools, kItemSupprimerLignes, kSupprimerLignes);
    p.AppendMenuSeparator(tools);
    // Made once: the offsets at the time the menu is built, "(0,0)" at start.
    const std::string view = std::string(kDeplacerVue) + "(" +
                             Trim(NumberText(Nearest(ViewTransform.offsetX))) + "," +
                             Trim(NumberText(Nearest(ViewTransform.offsetY))) + ")";
    p.AppendMenuItem(tools, kItemDeplacerVue, view);
    p.AppendMenuItem(tools, kItemZoom, kZoom);
    p.AppendMenuSeparator(tools);
    p.AppendMenuItem(tools, kItemFuseClosePoints, kFusionnerProches);
    p.AppendSubmenu(bar, tools, kMenuOutils);

    const MenuId windows = p.CreatePopupMenu();
    p.AppendMenuItem(windows, kItemToolboxWindow, kOutilsItem);
    p.AppendMenuItem(windows, kItemGrid, kAfficherGrilleStart);
    p.AppendMenuItem(windows, kItemInformation, kAfficherInformations);
    p.AppendMenuSeparator(windows);
    p.AppendMenuItem(windows, kItemFitView, kAjusterLaVue);
    p.SetMenuShortcut(kItemFitView, "Home");
    p.AppendSubmenu(bar, windows, kMenuFenetres);
    // Checked from the start because StartUp shows the toolbox before it builds the menu.
    p.CheckMenuItem(kItemToolboxWindow, true);

    const MenuId render = p.CreatePopupMenu();
    p.AppendMenuItem(render, kItemRenduSimple, kRenduSimple);
    // Adds its items at this point of the popup, between the simple rendering and the separator,
    // so moving the call moves them in the menu.
    AppendPictureMenuItems(render);
    p.AppendMenuSeparator(render);
    p.AppendMenuItem(render, kItemVueTressee, kVueTressee);
    p.SetMenuShortcut(kItemVueTressee, "T");
    p.CheckMenuItem(kItemVueTressee, KnotView.on);
    p.AppendMenuItem(render, kItemMasquerGraphe, kMasquerGraphe);
    p.SetMenuShortcut(kItemMasquerGraphe, "G");
    // Needs both flags: with the view off and graphHidden still set, the item is unchecked as well
    // as greyed, since the graph is not hidden then.
    p.CheckMenuItem(kItemMasquerGraphe, KnotView.on && KnotView.graphHidden);
    p.EnableMenuItem(kItemMasquerGraphe, KnotView.on);
    p.AppendMenuItem(render, kItemCouleurCordon, kCouleurCordon);
    p.CheckMenuItem(kItemCouleurCordon, Tools.CordColourMode);
    p.AppendSubmenu(bar, render, kMenuRendu);

    p.AttachMenuBar(kMainWindow, bar);
    BuildRecentFilesMenu();
}

// --- Closing --------------------------------------------------------------------------------------

void Win_1_Load() {}

// Clears the render flag, stops both workers, then frees the rendered picture and closes the other
// windows. The jobs must stop before the loop, and StopRenderJob before RenderBitmap is emptied.
// Assigning a new vector gives the memory back, which clear() need not do.
void Win_1_Close() {
    CanvasBitmap.pixels = std::vector<uint8_t>();
    CanvasBitmap.width = 0;
    CanvasBitmap.height = 0;
    Render.RenderActive = 0;
    StopRenderJob();   // the program ends: no worker may outlive the windows
    StopReliefJob();
    Render.RenderBitmap = std::vector<uint8_t>();
    // Leaves out the main window, which is the one being closed already. The loop relies on the
    // side windows' numbers being consecutive.
    for (int id = kToolboxWindow; id <= kRenderWindow; ++id) Plat().CloseWindow(id);
}

void Win_2_Close(bool* cancel) {
    *cancel = true;   // the toolbox is hidden, never destroyed before the main window
    // A second close of a hidden toolbox ends here, still cancelled, and leaves the menu item
    // alone.
    if (!Plat().IsVisible(kToolboxWindow)) return;
    Plat().ModifyMenuItem(kItemToolboxWindow, false, ShellTexts::kAfficherBoiteAOutils);
    Plat().SetVisible(kToolboxWindow, false);
}

// Refuses the close and does nothing else: unlike windows 2 and 4, this one is not hidden either.
void Win_3_Close(bool* cancel) { *cancel = true; }

// Follows Win_2_Close for the information window: cancel first, so the early return refuses the
// close too, then change the menu text and hide. The window and its contents remain for the next
// showing.
void Win_4_Close(bool* cancel) {
    *cancel = true;
    if (!Plat().IsVisible(kInfoWindow)) return;
    Plat().ModifyMenuItem(kItemInformation, false, ShellTexts::kAfficherInfos);
    Plat().SetVisible(kInfoWindow, false);
}

void Win_2_ReSize() {}
