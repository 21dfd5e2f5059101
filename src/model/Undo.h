// Undo.h: the undo history, up to 1000 snapshots of both tables.
//
// Every change of the drawing is preceded by `PushSnapshot`; Ctrl+Z puts the newest snapshot
// back. A snapshot block holds nL, nP (32-bit little-endian), then the line records 1..nL and
// the point records 1..nP, byte for byte: 8 + 256 × nL + 64 × nP bytes. There is no redo.
//
// Memory: Linux overcommits, so a failed allocation is not something we would ever see; the
// history is instead held under a byte budget (a quarter of physical memory unless set) and
// treated as full when a new block would pass it. The oldest snapshots go first; the newest
// is never dropped for memory.
//
// Depends on the tables and the platform (message box, physical memory). The Ctrl+Z handler,
// which also resets the tools and redraws, is the shell's (shell/Keys.h).
#pragma once

#include <cstdint>
#include <memory>

constexpr int32_t kUndoCapacity = 1000;

struct UndoEntry {
    std::unique_ptr<uint8_t[]> block;   // 8 + 256 × nL + 64 × nP bytes; null when unused
    int64_t size = 0;                   // bytes of `block`
};

struct UndoHistoryState {
    UndoEntry entries[kUndoCapacity + 1];   // 1 = oldest .. snapshotCount = newest; 0 unused
    int32_t snapshotCount = 0;              // 0..1000
    int64_t snapshotBytes = 0;              // sum of the held blocks' sizes
    int64_t budgetBytes = 0;                // most bytes the blocks may hold; 0: the default
};

extern UndoHistoryState UndoHistory;

// --- The history --------------------------------------------------------------------------
void ResetUndoHistory();   // frees every block; back to the start values (default budget)
int64_t UndoBudget();      // `budgetBytes`, or a quarter of physical memory when it is 0
void SetUndoBudget(int64_t bytes);   // 0: back to the default budget
int64_t SnapshotSize(int32_t lineCount, int32_t pointCount);   // 8 + 256 × nL + 64 × nP
void DropOldest();         // frees the oldest snapshot and shifts the others down
void PushSnapshot();       // the current tables become the newest snapshot
void PopSnapshot();        // the newest snapshot goes back into the tables and is freed
