// Keys.cpp: the main window's keys: Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, Home shows
// the whole drawing, S saves quickly.
//
// Win_1_KeyDown → UndoStep | RedoStep → (StopRenderJob) → ResetTransientToolState →
//   RedrawMainWindow (or FitViewToDrawing when another drawing comes back);
//   Home → FitViewToDrawing. Win_1_KeyPress → QuickSave.
#include "shell/Keys.h"

#include <string>

#include "model/DrawingFile.h"
#include "model/Undo.h"
#include "platform/Platform.h"
#include "render/Render.h"
#include "shell/FileCommands.h"
#include "tools/Tools.h"
#include "view/Redraw.h"
#include "view/View.h"

void Win_1_KeyDown(int keyCode, int shift) {
    if (keyCode == kKeyEscape) {
        if (CancelGesture()) RedrawMainWindow();
        return;
    }
    constexpr int kKeyY = 89, kKeyZ = 90;
    if (keyCode == kKeyHome && (shift & (kCtrlBit | kAltBit)) == 0) {
        HideCursorMarkUntilMouseMoves();   // it would stay where the view put it
        FitViewToDrawing();
        return;
    }
    if ((shift & kCtrlBit) == 0) return;
    const bool redo = keyCode == kKeyY || (keyCode == kKeyZ && (shift & kShiftBit) != 0);
    const bool undo = keyCode == kKeyZ && (shift & kShiftBit) == 0;
    const uint64_t document = UndoHistory.document;
    if (!(undo ? UndoStep() : redo ? RedoStep() : false)) return;
    // Back or forward across "Ouvrir", a recent file or "Nouveau": another drawing is back,
    // and a render of the one that went stops.
    if (UndoHistory.document != document) StopRenderJob();
    // A half-made line, a zone or a carried point refer to the drawing that is now gone.
    ResetTransientToolState();
    // The picture and the title (name, unsaved mark) of the drawing back; another drawing
    // than the one on show (across "Ouvrir" or "Nouveau") is shown whole, as when opened.
    if (UndoHistory.document != document) FitViewToDrawing();
    else RedrawMainWindow();
}

void Win_1_KeyPress(int ascii) {
    if (ascii == 'S' || ascii == 's') QuickSave();
}
