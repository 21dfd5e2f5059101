// The indexed renderer against the literal scans (RenderLiteral.h) on generated drawings:
// byte-identical line records after the link phase, identical segment tables, and the
// painter, on one thread or two, pixel for pixel the painter of the per-sample rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/RenderLiteral.h"
#include "support/RenderTestSupport.h"
#include "render/Render.h"

namespace {

struct Generated {
    std::string name;
    std::vector<std::pair<double, double>> points;
    std::vector<std::pair<int32_t, int32_t>> lines;
};

Generated Lattice(int32_t side, double spacing) {
    Generated g{"lattice " + std::to_string(side), {}, {}};
    for (int32_t r = 0; r < side; ++r)
        for (int32_t c = 0; c < side; ++c) g.points.emplace_back(c * spacing, r * spacing);
    for (int32_t r = 0; r < side; ++r)
        for (int32_t c = 0; c < side; ++c) {
            const int32_t n = r * side + c + 1;
            if (c + 1 < side) g.lines.emplace_back(n, n + 1);
            if (r + 1 < side) g.lines.emplace_back(n, n + side);
        }
    return g;
}

// A planar graph on a jittered grid (half-unit positions, so that equal angles and equal
// corners occur), with what real drawings carry: points at the same position as another
// (and lines of length 0 between them), duplicate lines either way round, lines from a point
// to itself, a hub with many lines, zeros of both signs; lines in shuffled order.
Generated RandomGraph(uint32_t seed, int32_t side) {
    std::mt19937 rng(seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    auto jitter = [&] { return std::uniform_int_distribution<int>(-6, 6)(rng) * 0.5; };
    Generated g{"random graph " + std::to_string(seed), {}, {}};
    auto grid = [side](int32_t r, int32_t c) { return r * side + c + 1; };
    for (int32_t r = 0; r < side; ++r)
        for (int32_t c = 0; c < side; ++c) {
            double x = c * 10 + jitter(), y = r * 10 + jitter();
            if (x == 0 && chance(0.5)) x = -0.0;
            if (y == 0 && chance(0.5)) y = -0.0;
            g.points.emplace_back(x, y);
        }
    std::vector<std::pair<int32_t, int32_t>> lines;
    for (int32_t r = 0; r < side; ++r)
        for (int32_t c = 0; c < side; ++c) {
            const int32_t n = grid(r, c);
            if (c + 1 < side && chance(0.85)) lines.emplace_back(n, grid(r, c + 1));
            if (r + 1 < side && chance(0.85)) lines.emplace_back(grid(r + 1, c), n);
            if (c + 1 < side && r + 1 < side && chance(0.3)) lines.emplace_back(n, grid(r + 1, c + 1));
        }
    // Twins: a new point at an existing point's position, joined to it and to its neighbours.
    const int32_t gridPoints = int32_t(g.points.size());
    for (int32_t k = 0; k < gridPoints / 10; ++k) {
        const int32_t of = std::uniform_int_distribution<int32_t>(1, gridPoints)(rng);
        g.points.push_back(g.points[size_t(of) - 1]);
        const int32_t twin = int32_t(g.points.size());
        lines.emplace_back(twin, of);
        if (of + 1 <= gridPoints) lines.emplace_back(of + 1, twin);
        if (of - side >= 1) lines.emplace_back(twin, of - side);
    }
    // A hub in the middle, joined to a ring of points around it.
    const int32_t hub = grid(side / 2, side / 2);
    for (int32_t k = -2; k <= 2; ++k)
        for (int32_t j = -2; j <= 2; ++j) {
            const int32_t r = side / 2 + k, c = side / 2 + j;
            if ((k || j) && r >= 0 && c >= 0 && r < side && c < side && chance(0.6))
                lines.emplace_back(hub, grid(r, c));
        }
    const size_t plain = lines.size();
    for (size_t i = 0; i < plain; ++i) {
        if (chance(0.05)) lines.push_back(lines[i]);
        if (chance(0.05)) lines.emplace_back(lines[i].second, lines[i].first);
        if (chance(0.03)) lines.emplace_back(lines[i].first, lines[i].first);
    }
    std::shuffle(lines.begin(), lines.end(), rng);
    g.lines = std::move(lines);
    return g;
}

std::vector<Generated> Drawings() {
    return {Lattice(12, 20), Lattice(7, 1.5), RandomGraph(1, 14), RandomGraph(2, 18),
            RandomGraph(3, 9), RandomGraph(4, 24)};
}

void Load(const Generated& g) {
    MakeDrawing({}, {});
    for (auto [x, y] : g.points) AppendPoint(x, y);
    for (auto [a, b] : g.lines) AppendLine(a, b);
}

class RenderDifferentialTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Render.RenderActive = 255;
    }

    // Links and segments of the drawing in the tables, both ways, compared.
    void CompareLinksAndSegments(const char* what, void (*damage)(RenderDrawing&) = nullptr) {
        SCOPED_TRACE(what);
        RenderDrawing slow = TakeRenderCopy();
        if (damage) damage(slow);
        RenderDrawing fast = slow;
        literal::RunLinkPhase(slow);
        // A stop check and progress as the editor's job has them: the link phase on one thread.
        RenderControl control;
        control.keepGoing = [] { return true; };
        control.progress = [](RenderPhase, double) {};
        ASSERT_EQ(LinkLines(fast, control), fast.lineCount);
        ASSERT_EQ(std::memcmp(slow.L.data(), fast.L.data(), slow.L.size() * sizeof(LineRecord)), 0)
            << "line records after the link phase";

        std::vector<StrandSegment> table;
        int32_t count = 0;
        literal::RunSegmentPhase(slow, table, count);
        std::vector<StrandSegment> fastTable;
        int32_t fastCount = 0;
        ASSERT_TRUE(BuildSegments(fast, control, fastTable, fastCount));
        ASSERT_EQ(fastCount, count);
        EXPECT_GT(count, fast.lineCount) << "every line offers at least one piece";
        EXPECT_EQ(std::memcmp(&table[1], &fastTable[1], size_t(count) * sizeof(StrandSegment)), 0)
            << "segment tables";
    }
};

TEST_F(RenderDifferentialTest, LinksAndSegmentsMatchTheLiteralScans) {
    for (const Generated& g : Drawings()) {
        SCOPED_TRACE(g.name);
        Load(g);
        CompareLinksAndSegments("as drawn: duplicates, self lines, ends in any order");
        // Point numbers out of the table (a damaged record) are compared as numbers too.
        CompareLinksAndSegments("damaged point numbers", [](RenderDrawing& d) {
            for (int32_t i = 3; i <= d.lineCount; i += 17) d.L[i].endPoint = i % 2 ? 0 : -5;
            for (int32_t i = 5; i <= d.lineCount; i += 23) d.L[i].startPoint = d.pointCount + 7;
        });
        NormaliseLines();
        CompareLinksAndSegments("normalised");
    }
}

// The painter against the per-sample painter: the picture of a render, then enlarged (pieces
// cut by the edges) and shrunk, on one thread and on two stripes.
TEST_F(RenderDifferentialTest, PainterIsPixelExactOnOneThreadAndOnTwo) {
    fake.screen = {320, 240};
    for (const Generated& g : Drawings()) {
        SCOPED_TRACE(g.name);
        Load(g);
        Render.RenderActive = 0;
        RenderToEnd();
        ASSERT_EQ(Render.RenderFinished, 255);
        const std::vector<uint8_t> ofTheJob = Render.RenderBitmap;
        const double fitted = Render.RenderScale;
        for (double zoom : {1.0, 3.7, 0.45}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom);
            Render.RenderScale = fitted * zoom;
            FillRenderBitmap(0);
            literal::Picture picture{Render.RenderBitmap, Render.RenderWidth, Render.RenderHeight};
            literal::DrawAllSegments(picture, CurrentRenderFrame(), *Render.SegmentTable,
                                     Render.SegmentCount);
            const std::vector<uint8_t> expected = Render.RenderBitmap;
            if (zoom == 1.0) {
                EXPECT_TRUE(ofTheJob == expected) << "the render job's finished picture";
            }
            // Two painters, and two painters asked for their rows at every step; and the
            // painter without the processor's wider instructions.
            const struct {
                int threads;
                bool rowsAsked;
                bool baseline;
            } runs[] = {{1, false, false}, {2, false, false}, {2, true, false}, {1, false, true}};
            for (const auto& run : runs) {
                SCOPED_TRACE(testing::Message() << run.threads << " thread(s)"
                                                << (run.rowsAsked ? ", rows asked" : "")
                                                << (run.baseline ? ", baseline" : ""));
                FillRenderBitmap(0);
                std::atomic<uint64_t> wanted{0};
                RenderControl control;
                if (run.rowsAsked) {
                    control.keepGoing = [&] {
                        wanted.fetch_add(1);
                        return true;
                    };
                    control.pictureWanted = &wanted;
                    control.paintedRows = [](int32_t, int32_t) {};
                }
                StrandTable strands{Render.SegmentTable->data(), Render.SegmentCount,
                                    Render.renderedLines};
                RenderTarget target{CurrentRenderFrame(), Render.RenderBitmap.data(),
                                    Render.RenderBitmap.size()};
                PaintWithBaselineInstructions(run.baseline);
                const bool done = PaintBands(strands, target, control, run.threads);
                PaintWithBaselineInstructions(false);
                ASSERT_TRUE(done);
                EXPECT_TRUE(Render.RenderBitmap == expected);
            }
        }
    }
}

// A band's width and rim fraction change which samples fall in which zone: the sure zones of
// the painter must agree with the exact distances at every width.
TEST_F(RenderDifferentialTest, PainterIsPixelExactAtOtherWidths) {
    std::vector<uint8_t> bitmap(120 * 90 * 4, 0);
    RenderTarget target;
    target.frame.width = 120;
    target.frame.height = 90;
    target.pixels = bitmap.data();
    target.bytes = bitmap.size();
    literal::Picture picture{bitmap, 120, 90};
    const struct {
        double width, rim;
    } cases[] = {{0.3, 0.2}, {1, 0.2}, {2, 0.5}, {5, 0}, {5, -0.3}, {9.5, 0.35}, {14, 0.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << ", rim " << c.rim);
        for (int painter : {0, 1, 2}) {   // the literal painter, then ours, then ours on baseline
            const bool fast = painter > 0;
            PaintWithBaselineInstructions(painter == 2);
            FillBitmap(bitmap, Rgb(30, 60, 90));
            // A loop through a corner, a wide direct curve and a cap, some of it off the picture.
            const double pieces[][9] = {{20, 30, 0.4, 70, -10, 100, 40, 2.5, 0.8},
                                        {10, 80, 1.9, 60, 60, 115, 70, 4.4, 0.3},
                                        {60, 45, 0.9, 75, 60, 60, 45, 2.2, 1}};
            for (const auto& p : pieces) {
                if (fast)
                    PaintSegment(target, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8],
                                 c.width, 0, 1, c.rim, kRimColour, kCoreColour);
                else
                    literal::DrawSegment(picture, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7],
                                         p[8], c.width, 0, 1, c.rim, kRimColour, kCoreColour);
            }
            PaintWithBaselineInstructions(false);
            static std::vector<uint8_t> expected;
            if (!fast) expected = bitmap;
            else EXPECT_TRUE(bitmap == expected) << (painter == 2 ? "baseline" : "");
        }
    }
}

// A target whose bytes stop short of its size: the missing rows (the top ones, last in memory)
// are not written and the others are painted as the rules say, by the planned sections too.
TEST_F(RenderDifferentialTest, PainterIsPixelExactOnAShortTarget) {
    const int32_t width = 90, height = 60;
    const size_t bytes = size_t(width) * (height - 7) * 4 + 6;   // 7 rows and a half pixel short
    std::vector<uint8_t> buffer(bytes + 64, 0x5A);               // the tail must stay as it is
    RenderTarget target;
    target.frame.width = width;
    target.frame.height = height;
    target.pixels = buffer.data();
    target.bytes = bytes;
    std::vector<uint8_t> expected(bytes, 0x5A);
    literal::Picture picture{expected, width, height};
    // A direct piece and a loop, both across the missing rows.
    const double pieces[][9] = {{5, 3, 1.2, 45, 30, 85, 2, 1.9, 0.3},
                                {40, 8, 0.9, 60, 40, 40, 8, 2.2, 1}};
    for (const auto& p : pieces) {
        PaintSegment(target, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], kBandWidth, 0,
                     1, kRimFraction, kRimColour, kCoreColour);
        literal::DrawSegment(picture, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8],
                             kBandWidth, 0, 1, kRimFraction, kRimColour, kCoreColour);
    }
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin()));
    EXPECT_TRUE(std::all_of(buffer.begin() + std::ptrdiff_t(bytes), buffer.end(),
                            [](uint8_t v) { return v == 0x5A; }));
}

}  // namespace
