// Undo.cpp: snapshots of both tables, taken before each change and put back by Ctrl+Z.
//
// PushSnapshot → (DropOldest at 1000) → AllocateWithinBudget (DropOldest until it fits) →
// copy. PopSnapshot puts the tables back; what else an undo resets is the caller's.
#include "model/Undo.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <new>
#include <utility>

#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "platform/Platform.h"

static_assert(std::endian::native == std::endian::little,
              "snapshot counts are copied as they lie in memory: little-endian only");

UndoHistoryState UndoHistory;

namespace {

// Used when the platform cannot tell the physical memory.
constexpr int64_t kFallbackBudget = int64_t(1) << 30;

// A block for a new snapshot, or null when it would pass the budget or the allocator refuses.
std::unique_ptr<uint8_t[]> AllocateWithinBudget(int64_t size) {
    if (UndoHistory.snapshotBytes + size > UndoBudget()) return nullptr;
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size_t(size)]);
}

}  // namespace

void ResetUndoHistory() { UndoHistory = UndoHistoryState{}; }

int64_t UndoBudget() {
    if (UndoHistory.budgetBytes > 0) return UndoHistory.budgetBytes;
    const uint64_t physical = Plat().PhysicalMemoryBytes();
    if (physical == 0) return kFallbackBudget;
    const uint64_t quarter = physical / 4;
    return quarter > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(quarter);
}

void SetUndoBudget(int64_t bytes) { UndoHistory.budgetBytes = bytes > 0 ? bytes : 0; }

int64_t SnapshotSize(int32_t lineCount, int32_t pointCount) {
    return 8 + int64_t(sizeof(LineRecord)) * lineCount + int64_t(sizeof(PointRecord)) * pointCount;
}

void DropOldest() {
    UndoHistoryState& h = UndoHistory;
    if (h.snapshotCount <= 0) return;
    h.snapshotBytes -= h.entries[1].size;
    h.entries[1] = UndoEntry{};
    // Only the small entries move; the blocks stay where they are.
    for (int32_t k = 1; k < h.snapshotCount; ++k) h.entries[k] = std::move(h.entries[k + 1]);
    h.entries[h.snapshotCount] = UndoEntry{};
    --h.snapshotCount;
}

void ClearRedo() {
    for (const UndoEntry& e : UndoHistory.redo) UndoHistory.snapshotBytes -= e.size;
    UndoHistory.redo.clear();
}

namespace {

// The tables, the file name and the mark as one entry, within the budget: the redo list goes
// first, then the oldest snapshots, but never the newest `keep` snapshots. An empty entry when
// nothing more can go.
UndoEntry TakeEntry(int32_t keep) {
    UndoHistoryState& h = UndoHistory;
    const int32_t nL = Tables.lineCount;
    const int32_t nP = Tables.pointCount;
    const int64_t size = SnapshotSize(nL, nP);
    std::unique_ptr<uint8_t[]> block = AllocateWithinBudget(size);
    while (!block && !h.redo.empty()) {
        h.snapshotBytes -= h.redo.front().size;
        h.redo.erase(h.redo.begin());
        block = AllocateWithinBudget(size);
    }
    while (!block && h.snapshotCount > keep) {
        DropOldest();
        block = AllocateWithinBudget(size);
    }
    if (!block) return UndoEntry{};

    uint8_t* out = block.get();
    std::memcpy(out, &nL, 4);
    std::memcpy(out + 4, &nP, 4);
    const size_t lineBytes = size_t(nL) * sizeof(LineRecord);
    if (nL > 0) CopyBytes(out + 8, &Tables.L[1], lineBytes);
    if (nP > 0) CopyBytes(out + 8 + lineBytes, &Tables.P[1], size_t(nP) * sizeof(PointRecord));
    h.snapshotBytes += size;
    return UndoEntry{std::move(block), size, CurrentFileName, UnsavedChanges, 0, h.document};
}

// Puts an entry's drawing, name and mark back, and frees its block.
void RestoreEntry(UndoEntry& entry) {
    const uint8_t* in = entry.block.get();
    int32_t nL = 0, nP = 0;
    std::memcpy(&nL, in, 4);
    std::memcpy(&nP, in + 4, 4);
    const size_t lineBytes = size_t(nL) * sizeof(LineRecord);
    ReplaceDrawing(in + 8, nL, in + 8 + lineBytes, nP);
    CurrentFileName = std::move(entry.fileName);
    UnsavedChanges = entry.unsaved;
    UndoHistory.document = entry.document;
    UndoHistory.snapshotBytes -= entry.size;
    entry = UndoEntry{};
}

void PushEntry(UndoEntry entry, int32_t capacity = kUndoCapacity) {
    UndoHistoryState& h = UndoHistory;
    while (h.snapshotCount >= capacity) DropOldest();
    ++h.snapshotCount;
    h.entries[h.snapshotCount] = std::move(entry);
}

// The tables hold exactly the drawing of `entry`.
bool TablesHold(const UndoEntry& entry) {
    const uint8_t* in = entry.block.get();
    int32_t nL = 0, nP = 0;
    std::memcpy(&nL, in, 4);
    std::memcpy(&nP, in + 4, 4);
    if (nL != Tables.lineCount || nP != Tables.pointCount) return false;
    const size_t lineBytes = size_t(nL) * sizeof(LineRecord);
    const size_t pointBytes = size_t(nP) * sizeof(PointRecord);
    return (nL == 0 || std::memcmp(in + 8, &Tables.L[1], lineBytes) == 0) &&
           (nP == 0 || std::memcmp(in + 8 + lineBytes, &Tables.P[1], pointBytes) == 0);
}

}  // namespace

bool PushSnapshot() {
    UndoHistoryState& h = UndoHistory;
    ClearRedo();
    while (h.snapshotCount >= kUndoCapacity) DropOldest();
    UndoEntry entry = TakeEntry(1);   // the newest snapshot is never given up
    UnsavedChanges = true;
    ++Tables.revision;
    if (!entry.block) return false;   // the coming change goes ahead without a snapshot
    PushEntry(std::move(entry));
    return true;
}

void PopSnapshot() {
    UndoHistoryState& h = UndoHistory;
    if (h.snapshotCount == 0) return;
    RestoreEntry(h.entries[h.snapshotCount]);
    --h.snapshotCount;
}

bool UndoStep() {
    UndoHistoryState& h = UndoHistory;
    if (h.snapshotCount == 0) return false;
    // The drawing undone waits on the redo list; without room for it the undo still happens.
    UndoEntry undone = TakeEntry(h.snapshotCount);
    PopSnapshot();
    if (undone.block) h.redo.push_back(std::move(undone));
    return true;
}

bool RedoStep() {
    UndoHistoryState& h = UndoHistory;
    if (h.redo.empty()) return false;
    UndoEntry next = std::move(h.redo.back());
    h.redo.pop_back();
    UndoEntry current = TakeEntry(1);
    RestoreEntry(next);
    if (current.block) PushEntry(std::move(current));
    return true;
}

uint64_t BeginTentativeSnapshot() {
    UndoHistoryState& h = UndoHistory;
    while (h.snapshotCount > kUndoCapacity) DropOldest();   // an earlier one left pending
    UndoEntry entry = TakeEntry(1);
    UnsavedChanges = true;
    ++Tables.revision;
    if (!entry.block) return 0;
    entry.serial = ++h.lastSerial;
    const uint64_t serial = entry.serial;
    PushEntry(std::move(entry), kUndoCapacity + 1);
    return serial;
}

void EndTentativeSnapshot(uint64_t serial) {
    UndoHistoryState& h = UndoHistory;
    const bool newest = serial != 0 && h.snapshotCount > 0 &&
                        h.entries[h.snapshotCount].serial == serial;
    // Steps nest: an action ends its own step within its handler, before the step of a gesture
    // under way (a carry, the one step that spans events) ends or is given up.
    assert((serial == 0 || newest) && "a tentative snapshot ends while it is the newest");
    if (newest && TablesHold(h.entries[h.snapshotCount])) {
        PopSnapshot();   // the same bytes back, with the name and the mark from before
    } else {
        ClearRedo();     // the action changed the drawing
    }
    while (h.snapshotCount > kUndoCapacity) DropOldest();
}

void BeginNewDocument() { UndoHistory.document = ++UndoHistory.lastDocument; }

void MarkHistoryUnsaved(const std::string& fileName) {
    UndoHistoryState& h = UndoHistory;
    for (int32_t k = 1; k <= h.snapshotCount; ++k)
        if (h.entries[k].fileName == fileName) h.entries[k].unsaved = true;
    for (UndoEntry& e : h.redo)
        if (e.fileName == fileName) e.unsaved = true;
}
