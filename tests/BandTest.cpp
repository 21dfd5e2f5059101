// The band painter: colours, pixel addressing, clipping, and over and under at the crossings.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "common/Numbers.h"
#include "render/Render.h"
#include "support/EditorFixture.h"

namespace {

class BandTest : public EditorTest {
protected:
    void Bitmap(int w, int h) {
        Render.RenderWidth = w;
        Render.RenderHeight = h;
        Render.RenderBitmap.assign(size_t(w) * h * 4, 0);
    }
    // Pixel (x, y), y from the top, as (r, g, b) in 0x00RRGGBB.
    uint32_t Pixel(int x, int y) const {
        const uint8_t* p =
            &Render.RenderBitmap[4 * (size_t(x) + size_t(Render.RenderHeight - 1 - y) * Render.RenderWidth)];
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
};

TEST_F(BandTest, BlendColourRoundsHalvesToEven) {
    EXPECT_EQ(BlendColour(kRimColour, kCoreColour, 0.5), Rgb(178, 178, 228));
    EXPECT_EQ(BlendColour(kRimColour, kCoreColour, 0), kRimColour);
    EXPECT_EQ(BlendColour(kRimColour, kCoreColour, 1), kCoreColour);
    EXPECT_EQ(BlendColour(Rgb(0, 0, 0), Rgb(5, 7, 1), 0.5), Rgb(2, 4, 0));
}

TEST_F(BandTest, PixelsAreStoredBottomUpAsBlueGreenRed) {
    Bitmap(3, 2);
    FillRenderBitmap(Rgb(1, 2, 3));
    EXPECT_EQ(Render.RenderBitmap[0], 3);
    EXPECT_EQ(Render.RenderBitmap[1], 2);
    EXPECT_EQ(Render.RenderBitmap[2], 1);
    EXPECT_EQ(Render.RenderBitmap[3], 0);
    Render.CurrentPixel = 0x00AABBCC;   // bytes CC, BB, AA: blue CC, green BB, red AA
    PlotPixel(2, 0);                      // the top row is the last in memory
    EXPECT_EQ(Render.RenderBitmap[4 * (2 + 3)], 0xCC);
    EXPECT_EQ(Pixel(2, 0), 0xAABBCCu);
    BlendPixel(0, 1, 0.5);                // halfway from (1, 2, 3) to (AA, BB, CC)
    EXPECT_EQ(Pixel(0, 1), uint32_t(Nearest((1 + 0xAA) / 2.0)) << 16 |
                               uint32_t(Nearest((2 + 0xBB) / 2.0)) << 8 |
                               uint32_t(Nearest((3 + 0xCC) / 2.0)));
    const std::vector<uint8_t> before = Render.RenderBitmap;
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) {
        PlotPixel(x, y);
        BlendPixel(x, y, 1);
    }
    EXPECT_EQ(Render.RenderBitmap, before);
}

TEST_F(BandTest, PieceOutsideThePicturePaintsNothing) {
    Bitmap(50, 50);
    Render.RenderActive = 255;
    const std::vector<uint8_t> before = Render.RenderBitmap;
    EXPECT_TRUE(DrawSegment(-500, -500, 0, -400, -600, -300, -500, 1, 0.9, kBandWidth, 0, 1,
                            kRimFraction, kRimColour, kCoreColour, Render.generation));
    EXPECT_EQ(Render.RenderBitmap, before);
    // Half inside: only the inside is painted, and no byte outside the bitmap moves.
    EXPECT_TRUE(DrawSegment(-20, 25, kPi / 2, 25, 25, 70, 25, 3 * kPi / 2, 0.2, kBandWidth, 0,
                            1, kRimFraction, kRimColour, kCoreColour, Render.generation));
    EXPECT_EQ(Pixel(25, 25), 0xFFFFFFu);
    EXPECT_EQ(Pixel(25, 40), 0u);
}

TEST_F(BandTest, BandCrossSectionIsCoreThenRimThenFringe) {
    Bitmap(60, 30);
    Render.RenderActive = 255;
    // A straight horizontal piece along y = 15.
    DrawSegment(5, 15, kPi / 2, 30, 15, 55, 15, 3 * kPi / 2, 0.25, kBandWidth, 0, 1,
                kRimFraction, kRimColour, kCoreColour, Render.generation);
    EXPECT_EQ(Pixel(30, 15), 0xFFFFFFu);   // core
    EXPECT_EQ(Pixel(30, 17), 0x6464C8u);   // rim at 2 pixels
    EXPECT_EQ(Pixel(30, 13), 0x6464C8u);
    EXPECT_EQ(Pixel(30, 20), 0u);          // beyond the fringe
}

// ---------------------------------------------------------------------------------------------
// Over and under
// ---------------------------------------------------------------------------------------------

struct Figure {
    const char* name;
    void (*make)();
};
void PrintTo(const Figure& f, std::ostream* os) { *os << f.name; }

class CrossingTest : public BandTest, public testing::WithParamInterface<Figure> {};

// At every crossing, the second strand (over) is painted after the first (under): on the
// under strand's centre line, where the over strand's rim passes, the rim shows; on the over
// strand's centre line, where the under strand's rim passes, the over strand's core shows.
TEST_P(CrossingTest, OverStrandCoversTheUnderStrand) {
    fake.screen = {400, 400};
    GetParam().make();
    StartRender();
    ASSERT_EQ(Render.RenderFinished, 255);
    for (int32_t line = 1; line <= Tables.lineCount; ++line) {
        SCOPED_TRACE(testing::Message() << "crossing of line " << line);
        const LineRecord& r = Tables.L[line];
        const Vec2 m = ToRenderPixel(r.crossing1X, r.crossing1Y);
        const Vec2 under = {std::sin(r.tangent1), std::cos(r.tangent1)};
        const Vec2 over = {std::sin(r.tangent2), std::cos(r.tangent2)};
        // Mean red of the pixels whose centre lies on the centre line of the strand `along`
        // and in the rim of the strand `across`. Rounding to pixels makes single pixels vary,
        // the means do not.
        auto meanRed = [&](Vec2 along, Vec2 across) {
            std::set<std::pair<int, int>> pixels;
            for (double t = -8; t <= 8; t += 0.05) {
                const int x = Nearest(m.x + t * along.x), y = Nearest(m.y + t * along.y);
                const double dx = x - m.x, dy = y - m.y;
                const double offAlong = std::fabs(dx * along.y - dy * along.x);
                const double offAcross = std::fabs(dx * across.y - dy * across.x);
                if (offAlong <= 0.6 && offAcross >= 1.5 && offAcross <= 2.5) pixels.insert({x, y});
            }
            EXPECT_GE(pixels.size(), 2u);
            double sum = 0;
            for (auto [x, y] : pixels) sum += double(Pixel(x, y) >> 16);
            return sum / std::max<size_t>(pixels.size(), 1);
        };
        const double overCore = meanRed(over, under);    // the over strand's core shows
        const double underCore = meanRed(under, over);   // the over strand's rim shows
        EXPECT_GE(overCore, 200);
        EXPECT_LE(underCore, 170);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Figures, CrossingTest,
    testing::Values(Figure{"LoneLine", [] { MakeDrawing({{0, 0}, {10, 0}}, {{1, 2}}); }},
                    Figure{"Triangle",
                           [] {
                               MakeDrawing({{0, -10}, {8.660254037844386, 5}, {-8.660254037844386, 5}},
                                           {{1, 2}, {2, 3}, {3, 1}});
                           }},
                    Figure{"Square",
                           [] {
                               MakeDrawing({{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                                           {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
                           }}),
    [](const testing::TestParamInfo<Figure>& info) { return std::string(info.param.name); });

}  // namespace
