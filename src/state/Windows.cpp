// Windows.cpp: the shared window state and the duplication check marks of the menu.
#include "state/Windows.h"

#include "state/Settings.h"

WindowsState Windows;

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
        const int item = kn >= 3 && kn <= 8 ? kItemKaleidoscope3 + (kn - 3)
                         : kn == 16         ? kItemKaleidoscope16
                                            : kItemAutreValeur;
        Plat().CheckMenuItem(item, checked);
    }
}

void ClearDuplicationMarks() { MarkDuplication(false); }
void SetDuplicationMarks() { MarkDuplication(true); }
