// BackgroundBench.cpp: the main window's redraw with a picture to trace over under an empty
// drawing, in a 1280 × 800 window, the picture a photograph of 4000 × 3000 pixels spread over
// the whole window.
//
//   BackgroundNone     the redraw without a picture, for comparison
//   BackgroundSame     a redraw that changes nothing of the view: the composed layer copied
//   BackgroundPan      the view dragged a pixel before each redraw: the layer composed anew
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchDesktop.h"
#include "shell/EditorState.h"
#include "support/FakePlatform.h"
#include "view/Background.h"
#include "view/Redraw.h"
#include "view/View.h"

namespace {

void Prepare(bool picture) {
    FakePlatform& fake = BenchDesktop();
    ResetEditorState();
    fake.SetClientSize(1, 1280, 800);
    ToolSettings.GridVisible = 0;
    if (picture) {
        Background.placement.picture = "photo.jpg";
        Background.placement.x = -640;
        Background.placement.y = -400;
        Background.placement.scale = 1280.0 / 4000;
        Background.placement.opacity = 0.6;
        Background.width = Background.fileWidth = 4000;
        Background.height = Background.fileHeight = 3000;
        Background.pixels.resize(size_t(4000) * 3000 * 4);
        for (size_t i = 0; i < Background.pixels.size(); ++i) Background.pixels[i] = uint8_t(i * 2654435761u >> 24);
    }
    RedrawMainWindow();
}

void BM_BackgroundNone(benchmark::State& state) {
    Prepare(false);
    for (auto _ : state) RedrawMainWindow();
}

void BM_BackgroundSame(benchmark::State& state) {
    Prepare(true);
    for (auto _ : state) RedrawMainWindow();
}

void BM_BackgroundPan(benchmark::State& state) {
    Prepare(true);
    int step = 0;
    for (auto _ : state) {
        ViewTransform.offsetX += (step++ % 2) ? 1 : -1;
        RedrawMainWindow();
    }
}

}  // namespace

BENCHMARK(BM_BackgroundNone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackgroundSame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackgroundPan)->Unit(benchmark::kMillisecond);
