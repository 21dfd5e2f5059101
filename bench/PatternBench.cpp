// PatternBench.cpp: each ready-made pattern at about 10k lines: building its points and lines
// (BuildPattern), and its preview as ribbons in a 480 × 360 picture (the knot's geometry, then
// the ribbon outlines, as a preview of the pattern would draw it); the preview again at about
// 2,000 lines, the size for which the dialog's preview must follow a change at once.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "model/Patterns.h"
#include "render/Knotwork.h"
#include "render/Ribbon.h"

namespace {

// The parameters that give each pattern about 10,000 lines.
const std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>> kTenThousand = {
    {"tresse", {{"columns", "70"}, {"rows", "70"}, {"breaks", "ring"}}},                 // 9,940
    {"rosace", {{"folds", "50"}, {"rings", "100"}, {"twist", "0.25"}}},                  // 10,000
    {"frise", {{"length", "12"}, {"height", "20"}}},                                     // 9,860
    {"treillis-triangulaire", {{"columns", "57"}, {"rows", "57"}}},                      // 9,861
    {"treillis-hexagonal", {{"columns", "57"}, {"rows", "57"}}},
    {"cadre", {{"columns", "83"}, {"rows", "83"}, {"width", "20"}}},
};

// The same patterns at about 2,000 lines.
const std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>> kTwoThousand = {
    {"tresse", {{"columns", "31"}, {"rows", "32"}, {"breaks", "ring"}}},
    {"rosace", {{"folds", "50"}, {"rings", "20"}, {"twist", "0.25"}}},
    {"frise", {{"length", "12"}, {"height", "9"}}},
    {"treillis-triangulaire", {{"columns", "26"}, {"rows", "25"}}},
    {"treillis-hexagonal", {{"columns", "26"}, {"rows", "25"}}},
    {"cadre", {{"columns", "40"}, {"rows", "40"}, {"width", "9"}}},
};

PatternValues Values(int64_t index, bool small = false) {
    const auto& [name, settings] = (small ? kTwoThousand : kTenThousand)[size_t(index)];
    PatternValues v = DefaultValues(*FindPattern(name));
    for (const auto& [key, text] : settings) SetPatternParameter(v, key, text);
    return v;
}

void BM_PatternBuild(benchmark::State& state) {
    const PatternValues v = Values(state.range(0));
    size_t lines = 0;
    for (auto _ : state) {
        const PatternDrawing d = BuildPattern(v);
        lines = d.lines.size();
        benchmark::DoNotOptimize(d.points.data());
    }
    state.SetLabel(v.pattern->name);
    state.counters["lines"] = double(lines);
}

void PatternPreview(benchmark::State& state, bool small) {
    const PatternValues v = Values(state.range(0), small);
    size_t lines = 0;
    for (auto _ : state) {
        const PatternDrawing pattern = BuildPattern(v);
        lines = pattern.lines.size();
        RenderDrawing drawing = DrawingOfRecords(RecordsOfPattern(pattern));
        NormaliseDrawing(drawing);
        SimplifyDrawing(drawing);
        RenderFrame frame;
        if (!FitPicture(drawing.View(), {480, 360}, frame)) state.SkipWithError("not fitted");
        const KnotGeometry geometry = BuildKnotGeometry(std::move(drawing));
        StrandTable strands;
        strands.pieces = geometry.segments.data();
        strands.count = geometry.segmentCount;
        strands.lines = geometry.drawing.lineCount;
        const RibbonPicture picture = BuildRibbon(strands, frame, RibbonStyle{});
        benchmark::DoNotOptimize(&picture);
    }
    state.SetLabel(v.pattern->name);
    state.counters["lines"] = double(lines);
}

void BM_PatternPreview(benchmark::State& state) { PatternPreview(state, false); }
void BM_PatternPreview2k(benchmark::State& state) { PatternPreview(state, true); }

}  // namespace

BENCHMARK(BM_PatternBuild)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternPreview)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternPreview2k)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
