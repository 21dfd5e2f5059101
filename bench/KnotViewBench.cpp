// KnotViewBench.cpp: the knot view's latency, from an edit to the painted main window, on square
// lattices of about 1k, 10k and 100k lines (20 units apart, the grid as fine, zoom 1, the
// view centred on the lattice, a 1280 × 800 main window). Each timed step is what one event
// does: the handler edits the tables, RedrawMainWindow brings the knot up to date, repaints
// its layer where it changed, lays it under the graph, and presents the canvas (the fake
// platform's copy of it into its window).
//
//   KnotViewCarryPoint     a mouse move of the move tool carrying the middle point
//   KnotViewUndoRedo       Ctrl+Z then Ctrl+Y of such a move, each a step
//   KnotViewDrawLine       a diagonal drawn across one cell with the line tool (taken back by
//                          an undo outside the timing)
//   KnotViewHiddenCarryPoint   the carry with the view hidden: the redraw's own share
//   KnotViewPan            not an edit: the view dragged a pixel, the layer moved and the
//                          strip that came in painted
//   KnotViewShow           the view shown on the drawing: the knot built and painted whole
#include <benchmark/benchmark.h>

#include "model/Tables.h"
#include "model/Undo.h"
#include "shell/Keys.h"
#include "shell/EditorState.h"
#include "state/Settings.h"
#include "support/FakePlatform.h"
#include "support/GeneratedDrawings.h"
#include "tools/Tools.h"
#include "view/Canvas.h"
#include "view/KnotView.h"
#include "view/Redraw.h"
#include "view/View.h"

namespace {

constexpr double kKnotViewSpacing = 20;

FakePlatform& KnotViewDesktop() {
    static FakePlatform fake;
    static bool ready = [] {
        fake.screen = {1920, 1080};
        fake.CreateWindow(1, 0, "Tressalor", 0);
        fake.CreateWindow(4, 1, "Infos", 0);
        fake.CreateWindow(2, 1, "Outils", 0);
        fake.CreateWindow(3, 1, "Parametres d'outils", 0);
        fake.CreateWindow(5, 1, "Fenêtre de rendu", 0);
        fake.SetClientSize(1, 1280, 800);
        fake.SetVisible(1, true);
        return true;
    }();
    (void)ready;
    SetPlatform(&fake);
    return fake;
}

// The lattice of about `lines` lines in the tables, the view centred on its middle point at
// zoom 1, free moves (no snapping), the knot view shown or not and drawn once. Returns the
// middle point's number.
int32_t Prepare(int32_t lines, bool shown) {
    KnotViewDesktop();
    ResetEditorState();
    ToolSettings.TDLGDC = int32_t(kKnotViewSpacing);
    ToolSettings.SnapTargets = 0;
    MakeLatticeOfLines(lines, kKnotViewSpacing);
    const int32_t middle = Tables.pointCount / 2 + 1;
    ViewTransform.offsetX = -Tables.P[middle].x;
    ViewTransform.offsetY = -Tables.P[middle].y;
    SetKnotViewShown(shown);
    RedrawMainWindow();
    return middle;
}

void PutMouse(double worldX, double worldY) {
    auto& fake = static_cast<FakePlatform&>(Plat());
    fake.mouse[1] = {WorldToScreenX(worldX), WorldToScreenY(worldY)};
}

void CarryPoint(benchmark::State& state, bool shown) {
    const int32_t middle = Prepare(int32_t(state.range(0)), shown);
    const double x = Tables.P[middle].x, y = Tables.P[middle].y;
    Tools.CurrentTool = kToolMovePoint;
    Tools.CarriedPoint = middle;
    Tools.CarryStepTaken = true;   // the carry's undo step was taken at its first move
    int step = 0;
    for (auto _ : state) {
        // Wandering a few units about its place, as a hand does.
        PutMouse(x + (step % 7) * 0.9 - 2.7, y + (step % 5) * 1.1 - 2.2);
        ++step;
        Win_1_MouseMove(0, 0, 0, 0);
    }
    state.counters["lines"] = Tables.lineCount;
    state.counters["pixels"] = double(KnotView.last.pixelsPainted);
    state.counters["relinked"] = KnotView.last.update.relinked;
    state.counters["renormalised"] = KnotView.last.update.renormalised;
}

void BM_KnotViewCarryPoint(benchmark::State& state) { CarryPoint(state, true); }
void BM_KnotViewHiddenCarryPoint(benchmark::State& state) { CarryPoint(state, false); }

void BM_KnotViewUndoRedo(benchmark::State& state) {
    const int32_t middle = Prepare(int32_t(state.range(0)), true);
    PushSnapshot();
    Tables.P[middle].x += 3.3;
    Tables.P[middle].y -= 2.1;
    RedrawMainWindow();
    bool undo = true;
    for (auto _ : state) {
        Win_1_KeyDown(undo ? 'Z' : 'Y', kCtrlBit);
        undo = !undo;
    }
    state.counters["lines"] = Tables.lineCount;
    state.counters["pixels"] = double(KnotView.last.pixelsPainted);
}

void BM_KnotViewDrawLine(benchmark::State& state) {
    const int32_t middle = Prepare(int32_t(state.range(0)), true);
    const double x = Tables.P[middle].x, y = Tables.P[middle].y;
    Tools.CurrentTool = kToolCreateLine;
    for (auto _ : state) {
        state.PauseTiming();
        PutMouse(x, y);
        Win_1_MouseDown(kLeftButton, 0, 0, 0);   // the first end, nothing drawn yet
        PutMouse(x + kKnotViewSpacing, y + kKnotViewSpacing);
        state.ResumeTiming();
        Win_1_MouseDown(kLeftButton, 0, 0, 0);   // the line made, the window redrawn
        state.PauseTiming();
        Win_1_KeyDown('Z', kCtrlBit);
        ClearRedo();
        state.ResumeTiming();
    }
    state.counters["lines"] = Tables.lineCount;
    state.counters["pixels"] = double(KnotView.last.pixelsPainted);
}

// Not an edit: the view dragged by the move-view tool, a pixel a step to the left (and 39
// back every 40 steps); the layer is moved and what came in painted. Leftwards, the strip
// that comes in lies over the knot (the middle point of an even lattice is on its left side,
// so that the left half of the window is empty).
void BM_KnotViewPan(benchmark::State& state) {
    Prepare(int32_t(state.range(0)), true);
    StartViewDrag(600, 400);
    int step = 0;
    for (auto _ : state) {
        ++step;
        DragViewTo(600 - step % 40, 400);
    }
    state.counters["lines"] = Tables.lineCount;
    state.counters["pieces"] = KnotView.last.piecesPainted;
}

void BM_KnotViewShow(benchmark::State& state) {
    Prepare(int32_t(state.range(0)), false);
    for (auto _ : state) {
        SetKnotViewShown(true);
        RedrawMainWindow();
        state.PauseTiming();
        SetKnotViewShown(false);
        state.ResumeTiming();
    }
    state.counters["lines"] = Tables.lineCount;
}

}  // namespace

#define KNOT_VIEW_SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_KnotViewCarryPoint) KNOT_VIEW_SIZES;
BENCHMARK(BM_KnotViewUndoRedo) KNOT_VIEW_SIZES;
BENCHMARK(BM_KnotViewDrawLine) KNOT_VIEW_SIZES;
BENCHMARK(BM_KnotViewHiddenCarryPoint) KNOT_VIEW_SIZES;
BENCHMARK(BM_KnotViewPan) KNOT_VIEW_SIZES;
BENCHMARK(BM_KnotViewShow) KNOT_VIEW_SIZES;
