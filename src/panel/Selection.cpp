// Selection.cpp: a toolbox button becomes the active tool (cursor, menu mark, panel).
//
// Win_2_MouseUp → ApplyToolButton → ClearToolPanel → SetCursor → MarkToolMenuItem →
//   AddCatalogueSection → DrawToolPanel → RedrawMainWindow (move view, zoom, duplication)
#include "panel/Selection.h"

#include <iterator>

#include "panel/Panel.h"
#include "panel/Texts.h"
#include "platform/Platform.h"
#include "state/Resources.h"
#include "state/Settings.h"
#include "panel/Toolbox.h"
#include "state/Windows.h"
#include "tools/Tools.h"
#include "view/Redraw.h"

namespace {

struct ToolButton {
    int32_t ToolboxState::*item;   // the button's item number in the toolbox
    int32_t tool;
    CursorId ResourcesState::*cursor;
    bool panel;                    // the tool has a catalogue section
    bool redraw;                   // the main window shows something of the tool
};

const ToolButton kToolButtons[] = {
    {&ToolboxState::CmdCreatePoint, kToolCreatePoint, &ResourcesState::ArrowCursor, true, false},
    {&ToolboxState::CmdMovePoint, kToolMovePoint, &ResourcesState::MovePointCursor, false, false},
    {&ToolboxState::CmdFusionPoint, kToolFusePoints, &ResourcesState::ArrowCursor, true, false},
    {&ToolboxState::CmdDeletePoint, kToolDeletePoints, &ResourcesState::DeleteCursor, true, false},
    {&ToolboxState::CmdCreateLine, kToolCreateLine, &ResourcesState::ArrowCursor, true, false},
    {&ToolboxState::CmdMoveView, kToolMoveView, &ResourcesState::MoveViewCursor, false, true},
    {&ToolboxState::CmdZoom, kToolZoom, &ResourcesState::ZoomCursor, false, true},
    {&ToolboxState::CmdDuplication, kToolDuplicationCentre, &ResourcesState::ArrowCursor, true,
     true},
    {&ToolboxState::CmdLineKind, kToolLineKind, &ResourcesState::LineKindCursor, true, false},
};

// Tools-menu item of each tool (index = CurrentTool); the duplication and line-kind tools have
// none.
constexpr int kToolMenuItems[] = {0, kItemCreerPoint, kItemDeplacerPoint, kItemFusionnerPoints,
                                   kItemSupprimerPoints, kItemDeplacerVue, kItemZoom,
                                   kItemCreerLigne, 0, 0};

}  // namespace

void ApplyToolButton(int32_t item, int32_t pressed) {
    Platform& p = Plat();
    if (item != 0 && item == Toolbox.CmdGrilleCalage) {
        ShowGrid(pressed == 1);
        return;
    }
    ClearToolPanel();
    const ToolButton* button = nullptr;
    for (const ToolButton& b : kToolButtons)
        if (item != 0 && Toolbox.*b.item == item) button = &b;
    if (!button) {
        p.SetCursor(kMainWindow, Resources.ArrowCursor);
        return;
    }
    p.SetCursor(kMainWindow, Resources.*button->cursor);
    MarkToolMenuItem(false);
    Tools.CurrentTool = button->tool;
    MarkToolMenuItem(true);
    if (button->panel && AddCatalogueSection(button->tool)) DrawToolPanel();
    if (button->redraw) RedrawMainWindow();
}

void MarkToolMenuItem(bool checked) {
    const int32_t tool = Tools.CurrentTool;
    if (tool < 0 || tool >= int32_t(std::size(kToolMenuItems))) return;
    if (kToolMenuItems[tool] != 0) Plat().CheckMenuItem(kToolMenuItems[tool], checked);
}

void ShowGrid(bool shown) {
    Plat().ModifyMenuItem(kItemGrid, shown, shown ? PanelTexts::kGrilleDeCalage
                                                   : PanelTexts::kAfficherGrille);
    ToolSettings.GridVisible = Switch(shown);
    RedrawMainWindow();
}
