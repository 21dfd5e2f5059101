// Placeholder until the undo history is built.
#include "model/Undo.h"

UndoHistoryState UndoHistory;

void ResetUndoHistory() { for (auto& e : UndoHistory.entries) e = UndoEntry{};
    UndoHistory.snapshotCount = 0;
    UndoHistory.snapshotBytes = 0; }
void DropOldest() {}
void PushSnapshot() {}
void PopSnapshot() {}
void Win_1_KeyDown(int, int) {}
