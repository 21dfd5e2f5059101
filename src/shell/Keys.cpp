// Keys.cpp: the main window's keys: Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, Home shows
// the whole drawing, S saves quickly; Escape, Suppr, the arrows and the keys of "Édition"
// (shell/EditCommands.h).
//
// Win_1_KeyDown → UndoStep | RedoStep → (StopRenderJob) → ResetTransientToolState →
//   RedrawMainWindow (or FitViewToDrawing when another drawing comes back);
//   Home → FitViewToDrawing. Win_1_KeyPress → QuickSave.
#include "shell/ReliefCommand.h"
#include "shell/Keys.h"

#include <string>

#include "model/DrawingFile.h"
#include "model/Undo.h"
#include "platform/Platform.h"
#include "render/Render.h"
#include "shell/EditCommands.h"
#include "shell/FileCommands.h"
#include "tools/Placement.h"
#include "tools/Tools.h"
#include "view/Redraw.h"
#include "view/View.h"

namespace {

// A step of undo or redo taken: the tools and the picture follow.
void AfterHistoryStep(uint64_t document) {
    // Back or forward across "Ouvrir", a recent file or "Nouveau": another drawing is back,
    // and a render of the one that went stops.
    if (UndoHistory.document != document) {
        StopRenderJob();
        StopReliefJob();
    }
    // A half-made line, a zone or a carried point refer to the drawing that is now gone.
    ResetTransientToolState();
    // The picture and the title (name, unsaved mark) of the drawing back; another drawing
    // than the one on show (across "Ouvrir" or "Nouveau") is shown whole, as when opened.
    if (UndoHistory.document != document) FitViewToDrawing();
    else RedrawMainWindow();
}

}  // namespace

void UndoCommand() {
    const uint64_t document = UndoHistory.document;
    if (UndoStep()) AfterHistoryStep(document);
}

void RedoCommand() {
    const uint64_t document = UndoHistory.document;
    if (RedoStep()) AfterHistoryStep(document);
}

void Win_1_KeyDown(int keyCode, int shift) {
    if (keyCode == kKeyEscape) {
        // The innermost thing under way goes first: a part being placed, a gesture, then the
        // marks.
        if (CancelPlacement() || CancelGesture()) RedrawMainWindow();
        else ClearSelectionCommand();
        return;
    }
    constexpr int kKeyA = 65, kKeyC = 67, kKeyD = 68, kKeyV = 86, kKeyX = 88, kKeyY = 89,
                  kKeyZ = 90;
    if (keyCode == kKeyHome && (shift & (kCtrlBit | kAltBit)) == 0) {
        HideCursorMarkUntilMouseMoves();   // it would stay where the view put it
        FitViewToDrawing();
        return;
    }
    if ((shift & (kCtrlBit | kAltBit)) == 0) {
        const int steps = (shift & kShiftBit) != 0 ? 10 : 1;
        switch (keyCode) {
            case kKeyDelete: DeleteSelectionCommand(); break;
            case kKeyLeft: NudgeSelectionCommand(-steps, 0); break;
            case kKeyRight: NudgeSelectionCommand(steps, 0); break;
            case kKeyUp: NudgeSelectionCommand(0, -steps); break;
            case kKeyDown: NudgeSelectionCommand(0, steps); break;
            default: break;
        }
        return;
    }
    if ((shift & kCtrlBit) == 0 || (shift & kAltBit) != 0) return;
    // The keys of the "Édition" items, for when the menu does not take them itself.
    const bool shifted = (shift & kShiftBit) != 0;
    switch (keyCode) {
        case kKeyZ: shifted ? RedoCommand() : UndoCommand(); break;
        case kKeyY: RedoCommand(); break;
        case kKeyA: if (!shifted) SelectAllCommand(); break;
        case kKeyC: if (!shifted) CopyCommand(); break;
        case kKeyX: if (!shifted) CutCommand(); break;
        case kKeyV: if (!shifted) PasteCommand(); break;
        case kKeyD: if (!shifted) DuplicateCommand(); break;
        default: break;
    }
}

void Win_1_KeyPress(int ascii) {
    if (ascii == 'S' || ascii == 's') QuickSave();
}
