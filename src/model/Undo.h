// Undo.h: the undo history, up to 1000 snapshots of both tables.
//
// Every change of the drawing is preceded by `PushSnapshot`; Ctrl+Z puts the newest snapshot
// back (`UndoStep`), and the drawing it replaced goes onto the redo list, which `RedoStep`
// takes back from; any new snapshot empties the redo list. A snapshot block holds nL, nP
// (32-bit little-endian), then the line records 1..nL and the point records 1..nP, byte for
// byte: 8 + 256 × nL + 64 × nP bytes. With the tables goes the document they belong to: its
// file name and its unsaved-changes mark, so that an undo across "Ouvrir" brings back the
// previous drawing under its own name.
//
// Memory: Linux overcommits, so a failed allocation is not something we would ever see; the
// history is instead held under a byte budget (a quarter of physical memory unless set) that
// the undo and redo blocks share, and treated as full when a new block would pass it. The redo
// list goes first, then the oldest snapshots; the newest snapshot is never dropped for memory.
//
// A snapshot that memory refuses is reported to the caller, which says so to the user
// (ModelTexts::kUndoMemoryFull; tools/Tools.h's SnapshotBeforeChange and BeginUndoStep).
// Depends on the tables and the platform (physical memory). The Ctrl+Z handler, which also
// resets the tools and redraws, is the shell's (shell/Keys.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int32_t kUndoCapacity = 1000;

struct UndoEntry {
    std::unique_ptr<uint8_t[]> block;   // 8 + 256 × nL + 64 × nP bytes; null when unused
    int64_t size = 0;                   // bytes of `block`
    std::string fileName;               // `CurrentFileName` of the drawing in the block
    bool unsaved = false;               // its `UnsavedChanges` mark
    uint64_t serial = 0;                // names a tentative snapshot (BeginTentativeSnapshot)
    uint64_t document = 0;              // `UndoHistoryState::document` of the drawing in the block
};

struct UndoHistoryState {
    // 1 = oldest .. snapshotCount = newest; 0 unused. A tentative snapshot may hold slot 1001
    // until its action ends.
    UndoEntry entries[kUndoCapacity + 2];
    int32_t snapshotCount = 0;              // 0..1000 (1001 during a tentative snapshot)
    uint64_t lastSerial = 0;                // the serial of the last tentative snapshot
    std::vector<UndoEntry> redo;            // what undo took away, the next redo last
    int64_t snapshotBytes = 0;              // sum of the held blocks' sizes, redo included
    int64_t budgetBytes = 0;                // most bytes the blocks may hold; 0: the default
    uint64_t document = 0;                  // which drawing the tables hold: a new number at
                                            // each "Ouvrir" and "Nouveau" (BeginNewDocument),
                                            // brought back with the drawing by undo and redo
    uint64_t lastDocument = 0;              // the last number given
};

extern UndoHistoryState UndoHistory;

// --- The history --------------------------------------------------------------------------
void ResetUndoHistory();   // frees every block; back to the start values (default budget)
int64_t UndoBudget();      // `budgetBytes`, or a quarter of physical memory when it is 0
void SetUndoBudget(int64_t bytes);   // 0: back to the default budget
int64_t SnapshotSize(int32_t lineCount, int32_t pointCount);   // 8 + 256 × nL + 64 × nP
void DropOldest();         // frees the oldest snapshot and shifts the others down
void ClearRedo();          // frees the redo list
// The current tables, file name and mark become the newest snapshot; the redo list empties,
// and the drawing is marked as changed (the caller is about to change it). False when memory
// refused the snapshot: the change goes ahead, but it cannot be undone.
bool PushSnapshot();
// The newest snapshot goes back (tables, file name, mark) and is freed; the drawing it
// replaces is dropped.
void PopSnapshot();
// Ctrl+Z: the drawing goes onto the redo list and the newest snapshot comes back. False when
// there is nothing to undo.
bool UndoStep();
// The undone drawing comes back from the redo list and the drawing it replaces becomes the
// newest snapshot again. False when there is nothing to redo.
bool RedoStep();
// --- Actions that may change nothing ---------------------------------------------------------
// Like PushSnapshot, for an action that may turn out to change nothing: the redo list, and at
// 1000 snapshots the oldest one, stay until EndTentativeSnapshot knows. Returns the snapshot's
// serial, 0 when memory refused it.
uint64_t BeginTentativeSnapshot();
// Called while that snapshot is the newest. When the tables hold exactly its bytes, it is given
// back: the history, the redo list, the file name and the mark are as they were. Otherwise it
// is an ordinary step (the redo list empties). Never more than 1000 snapshots after.
void EndTentativeSnapshot(uint64_t serial);

// The tables now hold another drawing than before (opened or new): a step of undo or redo
// across this point changes `document`.
void BeginNewDocument();

// After a save under `fileName`: every drawing of that name in the history differs from the
// file now, so each is marked as changed.
void MarkHistoryUnsaved(const std::string& fileName);
