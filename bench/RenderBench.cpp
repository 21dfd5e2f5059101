// RenderBench.cpp: the three phases of a render (links, segments, bands) on square lattices of
// about 1k and 10k lines, drawn on a 1920 × 1080 screen. Event processing is the fake
// platform's (a counter), so the figures are the renderer's own work.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "Generators.h"
#include "render/Render.h"
#include "shell/Startup.h"
#include "support/FakePlatform.h"

namespace {

// One rendered lattice: the render's state right after StartRender, to start each phase from.
struct Prepared {
    RenderDrawing copy;           // linked
    RenderState render;           // fitted, with the segment table
};

FakePlatform& Fake() {
    static FakePlatform fake;
    static bool ready = [] {
        SetPlatform(&fake);
        ResetSharedState();
        fake.screen = {1920, 1080};
        fake.CreateWindow(1, 0, "Tressalor", 0);
        fake.CreateWindow(5, 1, "Fenêtre de rendu", 0);
        return true;
    }();
    (void)ready;
    return fake;
}

const Prepared& Prepare(int lines) {
    static std::map<int, std::unique_ptr<Prepared>> cache;
    auto& slot = cache[lines];
    if (slot) return *slot;
    Fake();
    LoadIntoTables(SquareLatticeOfAbout(lines));
    Render = RenderState{};
    StartRender();
    slot = std::make_unique<Prepared>();
    slot->copy = TakeRenderCopy();   // the tables hold the render's link fields
    slot->render = Render;
    return *slot;
}

void BM_LinkPhase(benchmark::State& state) {
    const Prepared& p = Prepare(int(state.range(0)));
    RenderDrawing copy = p.copy;
    Render = p.render;
    for (auto _ : state) benchmark::DoNotOptimize(RunLinkPhase(copy, Render.generation));
    state.counters["lines"] = copy.lineCount;
}

void BM_SegmentPhase(benchmark::State& state) {
    const Prepared& p = Prepare(int(state.range(0)));
    Render = p.render;
    for (auto _ : state) benchmark::DoNotOptimize(RunSegmentPhase(p.copy, Render.generation));
    state.counters["segments"] = Render.SegmentCount;
}

void BM_Bands(benchmark::State& state) {
    const Prepared& p = Prepare(int(state.range(0)));
    Render = p.render;
    const int callsBefore = Fake().processEventsCalls;
    for (auto _ : state) {
        FillRenderBitmap(0);
        benchmark::DoNotOptimize(DrawAllSegments(Render.generation));
    }
    state.counters["segments"] = Render.SegmentCount;
    state.counters["eventsPerDrawing"] =
        double(Fake().processEventsCalls - callsBefore) / double(state.iterations());
    state.counters["pixels"] = double(Render.RenderWidth) * Render.RenderHeight;
}

BENCHMARK(BM_LinkPhase)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SegmentPhase)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bands)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
