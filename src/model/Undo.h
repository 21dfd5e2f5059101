// Undo.h: the undo history, up to 1000 snapshots of both tables.
//
// Every change of the drawing is preceded by `PushSnapshot`; Ctrl+Z puts the newest snapshot
// back. A snapshot block holds nL, nP, then the line records 1..nL and the point records
// 1..nP, byte for byte. Depends on the tables and the platform (message, memory size).
#pragma once

#include <cstdint>
#include <memory>

constexpr int32_t kUndoCapacity = 1000;

struct UndoEntry {
    std::unique_ptr<uint8_t[]> block;   // 8 + 256 × nL + 64 × nP bytes
    int64_t size = 0;
};

struct UndoHistoryState {
    UndoEntry entries[kUndoCapacity + 1];   // 1 = oldest .. snapshotCount = newest
    int32_t snapshotCount = 0;
    int64_t snapshotBytes = 0;              // sum of the held blocks' sizes
    int64_t budgetBytes = 0;                // 0: a quarter of physical memory (set on first use)
};

extern UndoHistoryState UndoHistory;

void ResetUndoHistory();   // frees every block; back to the start values
void DropOldest();
void PushSnapshot();
void PopSnapshot();

// Handler: Ctrl+Z.
void Win_1_KeyDown(int keyCode, int shift);
