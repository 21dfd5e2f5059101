// RenderBench.cpp: the render on square lattices of about 1k, 10k and 100k lines, on a
// 1920 × 1080 screen: the editor's whole render (StartRender until its job is done and the
// render window's timer has taken the picture in, with the windows of the fake platform,
// nothing shown), the pure render as the command line runs it (RenderKnotwork, no stop check;
// also with the CPU time of the whole process and its memory, as the whole-process table
// counts them), each phase, the links and segments of the literal scans against the indexed
// ones, and a click of the render window's enlarge button at several zoom levels (until its
// redraw job is done). The phases run with a stop check and progress as the render job has
// them.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "Generators.h"
#include "support/RenderLiteral.h"
#include "render/Render.h"
#include "render/RenderWindow.h"
#include "shell/EditorState.h"
#include "support/FakePlatform.h"

namespace {

FakePlatform& Fake() {
    static FakePlatform fake;
    static bool ready = [] {
        SetPlatform(&fake);
        ResetEditorState();
        fake.screen = {1920, 1080};
        fake.CreateWindow(1, 0, "Tressalor", 0);
        fake.CreateWindow(5, 1, "Fenêtre de rendu", 0);
        return true;
    }();
    (void)ready;
    return fake;
}

void Load(int lines) {
    Fake();
    static int loaded = -1;
    if (loaded == lines) return;
    LoadIntoTables(SquareLatticeOfAbout(lines));
    loaded = lines;
}

// One rendered lattice: the render's state once its job is done, to start each phase from.
struct Prepared {
    RenderDrawing copy;   // linked
    RenderFrame frame;    // fitted
    double fittedScale = 0;
    std::shared_ptr<const PieceTable> pieces;
    int32_t pieceCount = 0;
    int32_t lines = 0;
};

// The render's state as the prepared render left it.
void Use(const Prepared& p) {
    Render = RenderState{};
    Render.RenderActive = 255;
    Render.RenderFinished = 255;
    Render.RenderWidth = p.frame.width;
    Render.RenderHeight = p.frame.height;
    Render.RenderScale = p.frame.scale;
    Render.RenderOffsetX = p.frame.offsetX;
    Render.RenderOffsetY = p.frame.offsetY;
    Render.fittedScale = p.fittedScale;
    Render.SegmentTable = p.pieces;
    Render.SegmentCount = p.pieceCount;
    Render.renderedLines = p.lines;
    Render.RenderBitmap.assign(size_t(p.frame.width) * size_t(p.frame.height) * 4, 0);
}

const Prepared& Prepare(int lines) {
    static std::map<int, std::unique_ptr<Prepared>> cache;
    auto& slot = cache[lines];
    if (slot) return *slot;
    Load(lines);
    Render = RenderState{};
    StartRender();
    Fake().FinishRenderJob();
    slot = std::make_unique<Prepared>();
    slot->copy = TakeRenderCopy();   // the tables hold the render's link fields
    slot->frame = CurrentRenderFrame();
    slot->fittedScale = Render.fittedScale;
    slot->pieces = Render.SegmentTable;
    slot->pieceCount = Render.SegmentCount;
    slot->lines = Render.renderedLines;
    return *slot;
}

// A stop check and progress as the render job has them.
RenderControl JobControl() {
    RenderControl control;
    control.keepGoing = [] { return true; };
    control.progress = [](RenderPhase, double) {};
    return control;
}

void BM_FullRender(benchmark::State& state) {
    Load(int(state.range(0)));
    for (auto _ : state) {
        Render.RenderActive = 0;
        StartRender();
        Fake().FinishRenderJob();
        if (Render.RenderFinished != 255) state.SkipWithError("the render did not finish");
    }
    state.counters["lines"] = Tables.lineCount;
    state.counters["segments"] = Render.SegmentCount;
}

// The pure render on its own copy, as `--render` runs it: no events, no window.
void BM_PureRender(benchmark::State& state) {
    Load(int(state.range(0)));
    const RenderDrawing drawing = TakeRenderCopy();
    int32_t segments = 0;
    for (auto _ : state) {
        const KnotworkPicture picture = RenderKnotwork(drawing, {1920, 1080});
        if (picture.outcome != RenderOutcome::Finished) state.SkipWithError("not finished");
        segments = picture.geometry.segmentCount;
    }
    state.counters["lines"] = drawing.lineCount;
    state.counters["segments"] = segments;
}

// The pure render as the whole-process table counts it: wall time, the CPU time of the process
// (both painters), and memory: what the render's result holds (picture, pieces, its copy of
// the drawing) and the peak resident size of the benchmark process so far (which also holds
// the editor's tables and the lattices loaded before).
void BM_PureRenderTable(benchmark::State& state) {
    Load(int(state.range(0)));
    const RenderDrawing drawing = TakeRenderCopy();
    double held = 0;
    for (auto _ : state) {
        const KnotworkPicture picture = RenderKnotwork(drawing, {1920, 1080});
        if (picture.outcome != RenderOutcome::Finished) state.SkipWithError("not finished");
        const KnotGeometry& g = picture.geometry;
        held = double(picture.bitmap.capacity() + g.segments.capacity() * sizeof(StrandSegment) +
                      g.drawing.L.capacity() * sizeof(LineRecord) +
                      g.drawing.P.capacity() * sizeof(PointRecord));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["lines"] = drawing.lineCount;
    state.counters["heldMB"] = held / (1 << 20);
    state.counters["peakMB"] = double(usage.ru_maxrss) / 1024;
}

// The geometry alone (normalising, links, segments), as a caller without a picture runs it.
void BM_PureGeometry(benchmark::State& state) {
    Load(int(state.range(0)));
    const RenderDrawing drawing = TakeRenderCopy();
    for (auto _ : state) benchmark::DoNotOptimize(BuildKnotGeometry(drawing).segmentCount);
}

void BM_NormaliseLines(benchmark::State& state) {   // the tables' step before the render
    Load(int(state.range(0)));
    for (auto _ : state) NormaliseLines();
}

void BM_LinkPhase(benchmark::State& state) {
    const Prepared& p = Prepare(int(state.range(0)));
    RenderDrawing copy = p.copy;
    const RenderControl control = JobControl();
    for (auto _ : state) benchmark::DoNotOptimize(LinkLines(copy, control));
    state.counters["lines"] = copy.lineCount;
}

void BM_SegmentPhase(benchmark::State& state) {
    const Prepared& p = Prepare(int(state.range(0)));
    const RenderControl control = JobControl();
    PieceTable table;
    int32_t count = 0;
    for (auto _ : state) benchmark::DoNotOptimize(BuildSegments(p.copy, control, table, count));
    state.counters["segments"] = count;
}

// Links then segments, as the render runs them, indexed or literal.
void BM_LinksSegments(benchmark::State& state) {
    const Prepared& p = Prepare(int(state.range(0)));
    const RenderControl control = JobControl();
    PieceTable table;
    int32_t count = 0;
    for (auto _ : state) {
        RenderDrawing copy = p.copy;
        LinkLines(copy, control);
        benchmark::DoNotOptimize(BuildSegments(copy, control, table, count));
    }
}

void BM_LinksSegmentsLiteral(benchmark::State& state) {
    const Prepared& p = Prepare(int(state.range(0)));
    std::vector<StrandSegment> table;
    int32_t count = 0;
    for (auto _ : state) {
        RenderDrawing copy = p.copy;
        literal::RunLinkPhase(copy);
        literal::RunSegmentPhase(copy, table, count);
        benchmark::DoNotOptimize(count);
    }
}

// Both passes of the painter; range(1) threads (0: as the render chooses).
void BM_Bands(benchmark::State& state) {
    const Prepared& p = Prepare(int(state.range(0)));
    Use(p);
    const int threads = int(state.range(1));
    const StrandTable strands{p.pieces->data(), p.pieceCount, p.lines};
    const RenderControl control = JobControl();
    for (auto _ : state) {
        FillRenderBitmap(0);
        const RenderTarget target{p.frame, Render.RenderBitmap.data(), Render.RenderBitmap.size()};
        benchmark::DoNotOptimize(PaintBands(strands, target, control, threads));
    }
    state.counters["segments"] = Render.SegmentCount;
    state.counters["pixels"] = double(Render.RenderWidth) * Render.RenderHeight;
}

void BM_BandsLiteral(benchmark::State& state) {
    const Prepared& p = Prepare(int(state.range(0)));
    Use(p);
    literal::Picture picture{Render.RenderBitmap, Render.RenderWidth, Render.RenderHeight};
    for (auto _ : state) {
        FillRenderBitmap(0);
        literal::DrawAllSegments(picture, CurrentRenderFrame(), *Render.SegmentTable,
                                 Render.SegmentCount);
    }
}

// A click of "Agrandir" that brings the picture to zoom level range(1), about the middle of
// the picture: the redraw of the finished picture at that scale, until its job is done and
// the timer has taken the picture in.
void BM_EnlargeClick(benchmark::State& state) {
    const Prepared& p = Prepare(int(state.range(0)));
    Use(p);
    const int32_t level = int32_t(state.range(1));
    for (auto _ : state) {
        Render.zoomLevel = level - 1;
        Render.RenderScale = ZoomScale(Render.fittedScale, level - 1);
        Render.RenderOffsetX = p.frame.offsetX * Render.RenderScale / Render.fittedScale;
        Render.RenderOffsetY = p.frame.offsetY * Render.RenderScale / Render.fittedScale;
        cmdAgrandir_MouseUp();
        Fake().FinishRenderJob();
        if (Render.zoomLevel != level) state.SkipWithError("the zoom did not change");
    }
    state.counters["segments"] = Render.SegmentCount;
}

BENCHMARK(BM_FullRender)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PureRender)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PureRenderTable)
    ->Arg(10000)
    ->Arg(100000)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PureGeometry)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormaliseLines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkPhase)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SegmentPhase)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinksSegments)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinksSegmentsLiteral)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bands)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"lines", "threads"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandsLiteral)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnlargeClick)
    ->ArgsProduct({{10000, 100000}, {kSmallestZoomLevel + 1, 1, 10, kLargestZoomLevel}})
    ->ArgNames({"lines", "level"})
    ->Unit(benchmark::kMillisecond);

// `--write-lattice LINES FILE`: writes the lattice as a drawing file (for timing the
// command-line render and its memory as whole processes, `tressalor --render FILE out.png`).
bool WriteLattice(int lines, const char* path) {
    if (!LoadIntoTables(SquareLatticeOfAbout(lines))) return false;
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const int32_t header[4] = {Tables.lineCount, int32_t(sizeof(LineRecord)), Tables.pointCount,
                               int32_t(sizeof(PointRecord))};
    bool ok = std::fwrite(header, sizeof header, 1, f) == 1 &&
              std::fwrite(&Tables.L[1], sizeof(LineRecord), size_t(Tables.lineCount), f) ==
                  size_t(Tables.lineCount) &&
              std::fwrite(&Tables.P[1], sizeof(PointRecord), size_t(Tables.pointCount), f) ==
                  size_t(Tables.pointCount);
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--write-lattice") == 0) {
        Fake();
        return WriteLattice(std::atoi(argv[2]), argv[3]) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
