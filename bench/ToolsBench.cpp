// ToolsBench.cpp: the editing tools on square lattices of about 1k, 10k and 100k lines: a mouse
// move of the point tool (snapping, distance test, redraw of the main window), one line drawn
// across the lattice with intersections on, the fusion of close points with a tenth of the
// points in close pairs, an undo snapshot pushed and popped, the drawing saved and loaded, and
// the recovery copy's share of the interface thread. Event processing is the fake platform's
// (a counter), so the figures are the tools' own work; the drawing is put back between runs
// outside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "model/DrawingFile.h"
#include "shell/FileCommands.h"
#include "shell/Recovery.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "state/Settings.h"
#include "BenchDesktop.h"
#include "support/FakePlatform.h"
#include "support/GeneratedDrawings.h"
#include "tools/Fusion.h"
#include "tools/Lines.h"
#include "tools/Tools.h"
#include "view/Canvas.h"
#include "view/View.h"

namespace {

constexpr double kSpacing = 20;

// Every benchmark starts from the start-up state on its own fake platform, 1920 × 1080.
FakePlatform& Desktop() { return BenchDesktop(); }

// A copy of the tables' used records, to put a drawing back between runs.
struct SavedDrawing {
    std::vector<PointRecord> P;
    std::vector<LineRecord> L;
    void Take() {
        P.assign(Tables.P.begin() + 1, Tables.P.begin() + Tables.pointCount + 1);
        L.assign(Tables.L.begin() + 1, Tables.L.begin() + Tables.lineCount + 1);
    }
    void Put() const {
        ReplaceDrawing(L.data(), int32_t(L.size()), P.data(), int32_t(P.size()));
    }
};

// The lattice of about `lines` lines; with close pairs, a tenth of its points get a partner
// closer than the fusion threshold.
const SavedDrawing& Lattice(int32_t lines, bool closePairs) {
    static std::map<std::pair<int32_t, bool>, SavedDrawing> cache;
    SavedDrawing& d = cache[{lines, closePairs}];
    if (d.L.empty()) {
        MakeLatticeOfLines(lines, kSpacing);
        if (closePairs) AddClosePairs(7, 0.1, ToolSettings.SDF);
        d.Take();
    }
    return d;
}

// The side of the lattice in drawing units.
double Side() {
    return Tables.P[Tables.pointCount].x;
}

void BM_PointToolMouseMove(benchmark::State& state) {
    FakePlatform& fake = Desktop();
    Lattice(int32_t(state.range(0)), false).Put();
    Tools = ToolState{};
    Tools.CurrentTool = kToolCreatePoint;
    ToolSettings.SnapTargets = PDJ | LDG | PDLG | LDLG;
    EnsureCanvasSize();
    const double side = Side();
    int step = 0;
    for (auto _ : state) {
        // Wandering over the middle of the drawing, a little off the lines.
        const double x = side / 2 + (step % 37) * 1.3 + 3.1, y = side / 2 + (step % 23) * 0.9 + 2.7;
        ++step;
        fake.mouse[1] = {WorldToScreenX(x), WorldToScreenY(y)};
        Win_1_MouseMove(0, 0, fake.mouse[1].x, fake.mouse[1].y);   // snaps, tests, redraws
    }
    state.counters["lines"] = Tables.lineCount;
}

void BM_LineAcrossWithIntersections(benchmark::State& state) {
    Desktop();
    // Room in the line table for the pieces: the largest lattice holds 99 904 lines.
    const SavedDrawing& d = Lattice(std::min(int32_t(state.range(0)), kTableCapacity - 1000), false);
    d.Put();
    const double side = Side();
    ToolSettings.IA = kOn;
    ToolSettings.FADPP = kOff;
    int32_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.Put();
        Tools = ToolState{};
        Tools.FirstPoints[1] = {-kSpacing / 2, side / 2 + kSpacing / 2};
        Tools.EndPoints[1] = {side + kSpacing / 2, side / 2 + kSpacing / 2};
        Tools.FirstPointCount = Tools.EndPointCount = 1;
        state.ResumeTiming();
        CreatePendingLines();
        lines = Tables.lineCount;
    }
    state.counters["lines"] = double(d.L.size());
    state.counters["linesAfter"] = lines;
}

void BM_FuseClosePoints(benchmark::State& state) {
    Desktop();
    const SavedDrawing& d = Lattice(int32_t(state.range(0)), true);
    int32_t points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.Put();
        state.ResumeTiming();
        FuseClosePoints();
        points = Tables.pointCount;
    }
    state.counters["points"] = double(d.P.size());
    state.counters["pointsAfter"] = points;
}

void BM_SnapshotPushPop(benchmark::State& state) {
    Desktop();
    Lattice(int32_t(state.range(0)), false).Put();
    ResetUndoHistory();
    for (auto _ : state) {
        PushSnapshot();
        PopSnapshot();
    }
    state.counters["lines"] = Tables.lineCount;
}

// A drawing file beside the other temporary files, removed at the end.
struct BenchFile {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("tressalor-tools-bench-" + std::to_string(::getpid()) + ".Ent")).string();
    ~BenchFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

void BM_SaveDrawing(benchmark::State& state) {
    Desktop();
    Lattice(int32_t(state.range(0)), false).Put();
    BenchFile file;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        std::filesystem::remove(file.path, ec);   // no question about replacing it
        state.ResumeTiming();
        if (!SaveDrawing(file.path)) state.SkipWithError("the drawing was not saved");
    }
    state.counters["lines"] = Tables.lineCount;
}

void BM_LoadDrawing(benchmark::State& state) {
    Desktop();
    Lattice(int32_t(state.range(0)), false).Put();
    BenchFile file;
    if (!SaveDrawing(file.path)) state.SkipWithError("the drawing was not saved");
    for (auto _ : state) {
        if (!LoadDrawing(file.path)) state.SkipWithError("the drawing was not loaded");
    }
    state.counters["lines"] = Tables.lineCount;
}

// What the interface thread pays for the recovery copy when the drawing has changed: the copy
// of the tables and the start of the writer (the write itself runs on the worker thread and
// is waited for outside the timing).
void BM_RecoveryCopyOnTheInterfaceThread(benchmark::State& state) {
    FakePlatform& fake = Desktop();
    Lattice(int32_t(state.range(0)), false).Put();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tressalor-recovery-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    fake.userDataFolder = folder.string();
    StartRecovery();
    UnsavedChanges = true;
    for (auto _ : state) {
        ++Tables.revision;   // a change since the last copy
        RecoveryTimer_Timer();
        state.PauseTiming();
        WaitForRecoveryWrite();
        state.ResumeTiming();
    }
    EndRecovery();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    state.counters["lines"] = Tables.lineCount;
}

}  // namespace

#define TOOLS_SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_PointToolMouseMove) TOOLS_SIZES;
BENCHMARK(BM_LineAcrossWithIntersections) TOOLS_SIZES;
BENCHMARK(BM_FuseClosePoints) TOOLS_SIZES;
BENCHMARK(BM_SnapshotPushPop) TOOLS_SIZES;
BENCHMARK(BM_SaveDrawing) TOOLS_SIZES;
BENCHMARK(BM_LoadDrawing) TOOLS_SIZES;
BENCHMARK(BM_RecoveryCopyOnTheInterfaceThread) TOOLS_SIZES;
