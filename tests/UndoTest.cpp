#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <cstring>
#include <vector>

#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "model/Texts.h"
#include "model/Undo.h"
#include "shell/FileCommands.h"
#include "shell/Keys.h"
#include "shell/MenuCommands.h"
#include "state/Windows.h"
#include "support/EditorFixture.h"
#include "tools/Tools.h"

namespace {

class UndoTest : public EditorTest {};

int64_t SumOfBlocks() {
    int64_t sum = 0;
    for (int k = 1; k <= UndoHistory.snapshotCount; ++k) {
        int32_t nL, nP;
        std::memcpy(&nL, UndoHistory.entries[k].block.get(), 4);
        std::memcpy(&nP, UndoHistory.entries[k].block.get() + 4, 4);
        EXPECT_EQ(UndoHistory.entries[k].size, 8 + 256 * int64_t(nL) + 64 * int64_t(nP));
        sum += UndoHistory.entries[k].size;
    }
    return sum;
}

}  // namespace

TEST_F(UndoTest, UndoPutsBackEveryByteAndClearsSurplusRecords) {
    MakeDrawing({{0, 0}, {10, 0}, {10, 10}}, {{1, 2}, {2, 3}});
    Tables.P[2].unused[5] = 0xAB;
    Tables.L[1].crossing1X = 12.5;
    Tables.L[2].unused[35] = 0x7F;
    std::vector<PointRecord> points(Tables.P.begin() + 1, Tables.P.begin() + 4);
    std::vector<LineRecord> lines(Tables.L.begin() + 1, Tables.L.begin() + 3);

    PushSnapshot();
    EXPECT_EQ(UndoHistory.snapshotCount, 1);
    EXPECT_EQ(UndoHistory.snapshotBytes, 8 + 2 * 256 + 3 * 64);
    // A change that adds records and rewrites old ones.
    MakeDrawing({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}});

    PopSnapshot();
    EXPECT_EQ(UndoHistory.snapshotCount, 0);
    EXPECT_EQ(UndoHistory.snapshotBytes, 0);
    ASSERT_EQ(Tables.pointCount, 3);
    ASSERT_EQ(Tables.lineCount, 2);
    EXPECT_EQ(std::memcmp(&Tables.P[1], points.data(), 3 * sizeof(PointRecord)), 0);
    EXPECT_EQ(std::memcmp(&Tables.L[1], lines.data(), 2 * sizeof(LineRecord)), 0);
    // No stale record above the restored counts.
    const PointRecord zeroPoint{};
    const LineRecord zeroLine{};
    for (int i = 4; i <= 5; ++i)
        EXPECT_EQ(std::memcmp(&Tables.P[i], &zeroPoint, sizeof zeroPoint), 0) << "point " << i;
    for (int i = 3; i <= 4; ++i)
        EXPECT_EQ(std::memcmp(&Tables.L[i], &zeroLine, sizeof zeroLine), 0) << "line " << i;
}

TEST_F(UndoTest, EmptyDrawingSnapshotIsEightBytesAndEmptiesTheTables) {
    PushSnapshot();
    EXPECT_EQ(UndoHistory.entries[1].size, 8);
    MakeDrawing({{0, 0}, {5, 5}}, {{1, 2}});
    PopSnapshot();
    EXPECT_EQ(Tables.pointCount, 0);
    EXPECT_EQ(Tables.lineCount, 0);
    EXPECT_EQ(Tables.P[1].x, 0);
    EXPECT_EQ(Tables.L[1].endPoint, 0);
}

TEST_F(UndoTest, ThousandAndFirstSnapshotDropsTheOldest) {
    // Change k (1..1001) adds point k; its snapshot holds the k − 1 points before it.
    for (int k = 1; k <= 1001; ++k) {
        PushSnapshot();
        AppendPoint(k, 0);
    }
    EXPECT_EQ(UndoHistory.snapshotCount, 1000);
    EXPECT_EQ(UndoHistory.snapshotBytes, SumOfBlocks());
    fake.SetClientSize(1, 8, 8);   // a thousand redraws: keep them small
    for (int k = 0; k < 1000; ++k) Win_1_KeyDown(90, kCtrlBit);
    // Back to the state after the first change, not before it; every undone drawing waits on
    // the redo list, and its blocks are the only ones left.
    EXPECT_EQ(UndoHistory.snapshotCount, 0);
    ASSERT_EQ(UndoHistory.redo.size(), 1000u);
    int64_t redoBytes = 0;
    for (const UndoEntry& e : UndoHistory.redo) redoBytes += e.size;
    EXPECT_EQ(UndoHistory.snapshotBytes, redoBytes);
    ASSERT_EQ(Tables.pointCount, 1);
    EXPECT_EQ(Tables.P[1].x, 1);
}

TEST_F(UndoTest, BudgetDropsOldestFirstAndNeverTheNewest) {
    MakeDrawing({{0, 0}, {1, 0}}, {{1, 2}});   // every snapshot: 8 + 256 + 128 = 392 bytes
    SetUndoBudget(3 * 392);
    for (int k = 0; k < 5; ++k) {
        Tables.P[1].x = k;
        PushSnapshot();
    }
    EXPECT_EQ(UndoHistory.snapshotCount, 3);
    EXPECT_EQ(UndoHistory.snapshotBytes, 3 * 392);
    EXPECT_EQ(UndoHistory.snapshotBytes, SumOfBlocks());
    EXPECT_TRUE(fake.messages.empty());
    PopSnapshot();
    EXPECT_EQ(Tables.P[1].x, 4);   // the newest survived
    PopSnapshot();
    PopSnapshot();
    EXPECT_EQ(Tables.P[1].x, 2);   // 0 and 1 were given up

    // A history of one that leaves no room: no snapshot for this change, which the model
    // reports and does not show (the actions show it: below).
    SetUndoBudget(392 + 391);
    EXPECT_TRUE(PushSnapshot());
    EXPECT_FALSE(PushSnapshot());
    EXPECT_EQ(UndoHistory.snapshotCount, 1);
    EXPECT_EQ(BeginTentativeSnapshot(), 0u);
    EXPECT_EQ(UndoHistory.snapshotCount, 1);
    EXPECT_TRUE(fake.messages.empty());
}

// "Nouveau" and "Ouvrir" with no room for the snapshot of the drawing they replace: they go
// ahead, and say once each that the step cannot be undone.
TEST_F(UndoTest, ReplacingTheDrawingWithoutRoomSaysItCannotBeUndone) {
    const std::string path = std::string(TRESSALOR_TEST_DATA) + "/treillis.Ent";
    const std::function<void()> commands[] = {
        [] { Win_1_MenuEvent(kItemNouveau); },
        [&] { ASSERT_TRUE(OpenDrawingFile(path, /*snapshotFirst=*/true)); },
    };
    for (const auto& command : commands) {
        MakeDrawing({{0, 0}, {1, 0}}, {{1, 2}});
        UnsavedChanges = false;   // "Nouveau" asks nothing
        SetUndoBudget(1);
        fake.messages.clear();
        command();
        EXPECT_EQ(UndoHistory.snapshotCount, 0);
        EXPECT_NE(Tables.lineCount, 1) << "the drawing was not replaced";
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].text, ModelTexts::kUndoMemoryFull);
        EXPECT_EQ(fake.messages[0].caption, "");
        EXPECT_EQ(fake.messages[0].buttons, MessageButtons::Ok);
    }
}

TEST_F(UndoTest, DefaultBudgetIsAQuarterOfPhysicalMemory) {
    fake.physicalMemory = 8000000000ull;
    EXPECT_EQ(UndoBudget(), 2000000000);
    SetUndoBudget(1000);
    EXPECT_EQ(UndoBudget(), 1000);
    SetUndoBudget(0);
    EXPECT_EQ(UndoBudget(), 2000000000);
}

// Ctrl+Z undoes step by step, Ctrl+Y and Ctrl+Shift+Z redo what it took; each key that acts
// redraws, one that has nothing to do (or lacks Ctrl) leaves everything alone.
TEST_F(UndoTest, UndoAndRedoKeysStepThroughTheHistory) {
    MakeDrawing({{0, 0}}, {});
    for (double x : {5.0, 10.0}) {   // two changes: 1 → 2 → 3 points
        PushSnapshot();
        AppendPoint(x, x);
    }
    const struct {
        int key, shift;
        int32_t points;   // after the key
        bool redrawn;
    } steps[] = {
        {90, 0, 3, false},                     // Z alone
        {89, 0, 3, false},                     // Y alone
        {89, kCtrlBit, 3, false},              // Ctrl+Y: nothing undone yet
        {90, kCtrlBit, 2, true},               // Ctrl+Z
        {90, kCtrlBit, 1, true},               // Ctrl+Z
        {90, kCtrlBit, 1, false},              // empty history
        {89, kCtrlBit, 2, true},               // Ctrl+Y
        {90, kCtrlBit | kShiftBit, 3, true},   // Ctrl+Shift+Z
        {89, kCtrlBit, 3, false},              // nothing left to redo
        {90, kCtrlBit, 2, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "key " << step.key << " shift " << step.shift);
        const int presents = fake.windows[1].presents;
        Win_1_KeyDown(step.key, step.shift);
        EXPECT_EQ(Tables.pointCount, step.points);
        EXPECT_EQ(fake.windows[1].presents, presents + (step.redrawn ? 1 : 0));
    }
    EXPECT_EQ(Tables.P[2].x, 5.0);
    // A new change empties the redo list.
    PushSnapshot();
    AppendPoint(20, 20);
    EXPECT_TRUE(UndoHistory.redo.empty());
    Win_1_KeyDown(89, kCtrlBit);
    EXPECT_EQ(Tables.pointCount, 3);
    EXPECT_EQ(Tables.P[3].x, 20.0);
    EXPECT_EQ(UndoHistory.snapshotBytes, SumOfBlocks());
    EXPECT_TRUE(fake.messages.empty());
}

// Undo and redo carry the drawing's file name and unsaved mark with its tables; redo blocks
// count in the budget until a new snapshot frees them.
TEST_F(UndoTest, RedoCarriesTheNameAndSharesTheBudget) {
    MakeDrawing({{0, 0}}, {});
    CurrentFileName = "/a.Ent";
    UnsavedChanges = false;
    PushSnapshot();
    EXPECT_TRUE(UnsavedChanges);
    AppendPoint(1, 1);
    CurrentFileName = "/b.Ent";   // as if another file had been opened
    UnsavedChanges = false;

    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(CurrentFileName, "/a.Ent");
    EXPECT_FALSE(UnsavedChanges);
    EXPECT_EQ(Tables.pointCount, 1);
    ASSERT_TRUE(RedoStep());
    EXPECT_EQ(CurrentFileName, "/b.Ent");
    EXPECT_EQ(Tables.pointCount, 2);
    ASSERT_TRUE(UndoStep());
    MarkHistoryUnsaved("/b.Ent");   // /b.Ent saved meanwhile: its redo state differs from it
    ASSERT_TRUE(RedoStep());
    EXPECT_TRUE(UnsavedChanges);

    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(UndoHistory.redo.size(), 1u);
    EXPECT_EQ(UndoHistory.snapshotBytes, SnapshotSize(0, 2));   // the redo block
    PushSnapshot();
    EXPECT_TRUE(UndoHistory.redo.empty());
    EXPECT_EQ(UndoHistory.snapshotCount, 1);
    EXPECT_EQ(UndoHistory.snapshotBytes, SnapshotSize(0, 1));
}

// An action that changed nothing gives its own snapshot back, and never another: not an older
// one when its own was refused.
TEST_F(UndoTest, AnActionThatChangesNothingGivesBackOnlyItsOwnStep) {
    MakeDrawing({{0, 0}, {100, 0}}, {});
    PushSnapshot();   // an earlier step: it holds the drawing as it is
    ActionStep step = BeginUndoStep();
    EXPECT_EQ(UndoHistory.snapshotCount, 2);
    EndUndoStep(step);
    EXPECT_EQ(UndoHistory.snapshotCount, 1);

    step = BeginUndoStep();
    AppendPoint(50, 50);
    EndUndoStep(step);   // a change: the step stays
    EXPECT_EQ(UndoHistory.snapshotCount, 2);
    Win_1_KeyDown(90, kCtrlBit);

    SetUndoBudget(1);    // no room: the snapshot is refused
    step = BeginUndoStep();
    EndUndoStep(step);
    EXPECT_EQ(UndoHistory.snapshotCount, 1);
    SetUndoBudget(0);

    // An action that changed nothing keeps the redo list, and a full history its oldest step.
    MakeDrawing({{0, 0}, {100, 0}}, {});
    ResetUndoHistory();
    for (int k = 0; k < kUndoCapacity; ++k) {
        PushSnapshot();
        AppendPoint(200 + k, 0);
    }
    const std::vector<uint8_t> oldest(UndoHistory.entries[1].block.get(),
                                      UndoHistory.entries[1].block.get() + UndoHistory.entries[1].size);
    Win_1_KeyDown(90, kCtrlBit);
    step = BeginUndoStep();
    EndUndoStep(step);
    EXPECT_EQ(UndoHistory.redo.size(), 1u);
    EXPECT_EQ(UndoHistory.snapshotCount, kUndoCapacity - 1);
    Win_1_KeyDown(89, kCtrlBit);
    step = BeginUndoStep();
    EXPECT_EQ(UndoHistory.snapshotCount, kUndoCapacity + 1);   // pending
    EndUndoStep(step);
    ASSERT_EQ(UndoHistory.snapshotCount, kUndoCapacity);
    EXPECT_TRUE(std::equal(oldest.begin(), oldest.end(), UndoHistory.entries[1].block.get()));
    EXPECT_EQ(UndoHistory.snapshotBytes, SumOfBlocks());

}
