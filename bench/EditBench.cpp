// EditBench.cpp: the "Édition" commands on square lattices of about 1k, 10k and 100k lines:
// a copy of every point (the drawing's bytes; the ribbon pictures are made only when a
// program asks, measured apart: built, the fake platform encoding nothing), a drop of a pasted
// lattice half a cell off another, so that every line of it crosses the lattice's lines (the
// two lattices hold a fifth of the size each; the cuts bring the drawing to about the size), a
// quarter turn of every point, the deletion of every second point, and a drop of 10k lines
// onto 10k lines. Each command runs through its menu item with its undo step; the drawing is
// put back between runs outside the timing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/DrawingBytes.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "shell/EditCommands.h"
#include "shell/MenuCommands.h"
#include "shell/Startup.h"
#include "state/Settings.h"
#include "state/Windows.h"
#include "BenchDesktop.h"
#include "support/FakePlatform.h"
#include "support/GeneratedDrawings.h"
#include "tools/Marks.h"
#include "tools/Placement.h"
#include "tools/Tools.h"
#include "view/Canvas.h"
#include "view/View.h"

namespace {

constexpr double kSpacing = 20;

FakePlatform& Desktop() {
    FakePlatform& fake = BenchDesktop();
    static bool sized = [&fake] {
        fake.SetClientSize(1, 1280, 800);
        EnsureCanvasSize();
        return true;
    }();
    (void)sized;
    ResetUndoHistory();
    Tools = ToolState{};
    Tools.CurrentTool = kToolMovePoint;
    ToolSettings.SnapTargets = 0;
    return fake;
}

// The tables' drawing as records of its own.
DrawingRecords Take() {
    DrawingRecords d;
    d.lineCount = Tables.lineCount;
    d.pointCount = Tables.pointCount;
    d.L.assign(Tables.L.begin(), Tables.L.begin() + d.lineCount + 1);
    d.P.assign(Tables.P.begin(), Tables.P.begin() + d.pointCount + 1);
    return d;
}

void Put(const DrawingRecords& d) { ReplaceDrawing(d.L.data() + 1, d.lineCount, d.P.data() + 1, d.pointCount); }

void MarkAll() {
    for (int32_t k = 1; k <= Tables.pointCount; ++k) MarkPoint(k);
}

void BM_CopyEveryPoint(benchmark::State& state) {
    FakePlatform& fake = Desktop();
    MakeLatticeOfLines(int32_t(state.range(0)), kSpacing);
    MarkAll();
    for (auto _ : state) {
        Win_1_MenuEvent(kItemCopier);
        benchmark::DoNotOptimize(fake.clipboardItems.data());
    }
    state.counters["lines"] = Tables.lineCount;
}

// What a program asking the clipboard for the PNG of that copy costs: the knot's ribbons.
void BM_CopiedPictureAsked(benchmark::State& state) {
    FakePlatform& fake = Desktop();
    MakeLatticeOfLines(int32_t(state.range(0)), kSpacing);
    MarkAll();
    std::vector<uint8_t> png;
    for (auto _ : state) {
        state.PauseTiming();
        Win_1_MenuEvent(kItemCopier);
        state.ResumeTiming();
        fake.ClipboardBytes("image/png", png);
    }
    state.counters["lines"] = Tables.lineCount;
}

// A lattice of `lines` lines, and on the clipboard the same lattice; the drop puts it half a
// cell off, every line crossing lines of the other.
void DropCrossing(benchmark::State& state, int32_t lines) {
    FakePlatform& fake = Desktop();
    ToolSettings.IA = kOn;
    MakeLatticeOfLines(lines, kSpacing);
    const DrawingRecords lattice = Take();
    MarkAll();
    Win_1_MenuEvent(kItemCopier);
    ClearMarks();
    DrawingRecords part;
    ClipboardDrawing(part);
    const WorldPosition r = PartReference(part);
    const double x = r.x + kSpacing / 2, y = r.y + kSpacing / 2;
    int32_t result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Put(lattice);
        ResetUndoHistory();
        fake.mouse[1] = {WorldToScreenX(x), WorldToScreenY(y)};
        Win_1_MenuEvent(kItemColler);   // the part follows the mouse
        state.ResumeTiming();
        Win_1_MouseDown(kLeftButton, 0, fake.mouse[1].x, fake.mouse[1].y);   // the drop
        state.PauseTiming();
        result = Tables.lineCount;
        Win_1_MouseUp(kLeftButton, 0, fake.mouse[1].x, fake.mouse[1].y);
        state.ResumeTiming();
    }
    state.counters["lines"] = result;
}

void BM_PasteDropWithIntersections(benchmark::State& state) {
    DropCrossing(state, int32_t(state.range(0) / 5));
}

void BM_Drop10kOnto10k(benchmark::State& state) { DropCrossing(state, 10000); }

void BM_RotateEveryPoint(benchmark::State& state) {
    FakePlatform& fake = Desktop();
    MakeLatticeOfLines(int32_t(state.range(0)), kSpacing);
    MarkAll();
    std::vector<FormField> answer(2);
    answer[0].number = 90;
    answer[1].kind = FormFieldKind::Choice;
    for (auto _ : state) {
        state.PauseTiming();
        fake.formAnswers.push_back(answer);
        ResetUndoHistory();
        state.ResumeTiming();
        Win_1_MenuEvent(kItemFairePivoter);
    }
    state.counters["lines"] = Tables.lineCount;
}

void BM_DeleteEverySecondPoint(benchmark::State& state) {
    Desktop();
    MakeLatticeOfLines(int32_t(state.range(0)), kSpacing);
    for (int32_t k = 1; k <= Tables.pointCount; k += 2) MarkPoint(k);
    const DrawingRecords lattice = Take();
    for (auto _ : state) {
        state.PauseTiming();
        Put(lattice);
        ResetUndoHistory();
        state.ResumeTiming();
        Win_1_MenuEvent(kItemSupprimer);
    }
    state.counters["lines"] = lattice.lineCount;
}

}  // namespace

#define EDIT_SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_CopyEveryPoint) EDIT_SIZES;
BENCHMARK(BM_CopiedPictureAsked) EDIT_SIZES;
BENCHMARK(BM_PasteDropWithIntersections) EDIT_SIZES;
BENCHMARK(BM_RotateEveryPoint) EDIT_SIZES;
BENCHMARK(BM_DeleteEverySecondPoint) EDIT_SIZES;
BENCHMARK(BM_Drop10kOnto10k)->Unit(benchmark::kMillisecond);
