// Keys.cpp: the main window's keys: Ctrl+Z undoes, S saves quickly.
//
// Win_1_KeyDown → PopSnapshot → ResetTransientToolState → RedrawMainWindow.
#include "shell/Keys.h"

#include "model/DrawingFile.h"
#include "shell/FileCommands.h"
#include "model/Undo.h"
#include "platform/Platform.h"
#include "shell/Texts.h"
#include "tools/Tools.h"
#include "view/Redraw.h"

void Win_1_KeyDown(int keyCode, int shift) {
    constexpr int kKeyZ = 90;
    if (keyCode != kKeyZ || (shift & kCtrlBit) == 0) return;
    if (UndoHistory.snapshotCount <= 0) return;
    PopSnapshot();
    // A half-made line, a zone or a carried point refer to the drawing that is now gone.
    ResetTransientToolState();
    RedrawMainWindow();
}

void Win_1_KeyPress(int ascii) {
    if (ascii == 'S' || ascii == 's') SaveDrawing(ShellTexts::kQuickSaveName);
}
