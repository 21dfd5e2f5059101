// ReliefBench.cpp: the knot in relief on square lattices of about 1k, 10k and 100k lines: the
// model built from the knot's pieces (BuildRelief), and the model written as a binary STL by
// assimp (WriteModelFile), with the file's size and the model's triangles as counters. The
// knot's geometry is built once per size, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "Generators.h"
#include "platform/Models.h"
#include "render/Knotwork.h"
#include "render/Relief.h"

namespace {

RenderDrawing DrawingOf(const GeneratedDrawing& g) {
    RenderDrawing d;
    d.pointCount = int32_t(g.points.size());
    d.lineCount = int32_t(g.lines.size());
    d.P.assign(g.points.size() + 1, PointRecord{});
    d.L.assign(g.lines.size() + 1, LineRecord{});
    for (size_t i = 0; i < g.points.size(); ++i) {
        d.P[i + 1].x = g.points[i].first;
        d.P[i + 1].y = g.points[i].second;
    }
    for (size_t i = 0; i < g.lines.size(); ++i) {
        d.L[i + 1].startPoint = g.lines[i].first;
        d.L[i + 1].endPoint = g.lines[i].second;
    }
    return d;
}

const KnotGeometry& Geometry(int lines) {
    static std::map<int, std::unique_ptr<KnotGeometry>> built;
    std::unique_ptr<KnotGeometry>& g = built[lines];
    if (!g) g = std::make_unique<KnotGeometry>(BuildKnotGeometry(DrawingOf(SquareLatticeOfAbout(lines))));
    return *g;
}

StrandTable Strands(const KnotGeometry& g) {
    return {g.segments.data(), g.segmentCount, g.drawing.lineCount};
}

// Arguments: about how many lines, and the tips (0 pointed, 1 round).
void BM_ReliefModel(benchmark::State& state) {
    const KnotGeometry& g = Geometry(int(state.range(0)));
    ReliefParameters p;
    p.tips = state.range(1) ? TipShape::Round : TipShape::Pointed;
    size_t triangles = 0;
    for (auto _ : state) {
        ReliefModel relief;
        BuildRelief(Strands(g), p, relief);
        triangles = relief.model.TriangleCount();
        benchmark::DoNotOptimize(relief);
    }
    state.counters["triangles"] = double(triangles);
}

void BM_ReliefStl(benchmark::State& state) {
    const KnotGeometry& g = Geometry(int(state.range(0)));
    ReliefModel relief;
    BuildRelief(Strands(g), {}, relief);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tressalor-bench-relief-" + std::to_string(state.range(0)) + ".stl")).string();
    for (auto _ : state) {
        const std::string failure = WriteModelFile(path, ModelFormat::Stl, relief.model);
        if (!failure.empty()) state.SkipWithError(failure.c_str());
    }
    std::error_code ec;
    state.counters["bytes"] = double(std::filesystem::file_size(path, ec));
    state.counters["triangles"] = double(relief.model.TriangleCount());
    std::filesystem::remove(path, ec);
}

}  // namespace

BENCHMARK(BM_ReliefModel)
    ->Args({1000, 0})->Args({10000, 0})->Args({100000, 0})
    ->Args({1000, 1})->Args({10000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReliefStl)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
