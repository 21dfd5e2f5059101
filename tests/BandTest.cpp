// The band painter: colours, pixel addressing, clipping, and over and under at the crossings.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "common/Numbers.h"
#include "support/RenderLiteral.h"
#include "render/Knotwork.h"
#include "render/Render.h"
#include "support/EditorFixture.h"

namespace {

class BandTest : public EditorTest {
protected:
    void Bitmap(int w, int h) {
        bitmap.assign(size_t(w) * h * 4, 0);
        target.frame.width = w;
        target.frame.height = h;
        target.pixels = bitmap.data();
        target.bytes = bitmap.size();
    }
    // Pixel (x, y), y from the top, as (r, g, b) in 0x00RRGGBB.
    uint32_t Pixel(int x, int y) const {
        const size_t row = size_t(target.frame.height - 1 - y);
        const uint8_t* p = &bitmap[4 * (size_t(x) + row * size_t(target.frame.width))];
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    std::vector<uint8_t> bitmap;
    RenderTarget target;
};

TEST_F(BandTest, BlendColourRoundsHalvesToEven) {
    EXPECT_EQ(BlendColour(kRimColour, kCoreColour, 0.5), Rgb(178, 178, 228));
    EXPECT_EQ(BlendColour(kRimColour, kCoreColour, 0), kRimColour);
    EXPECT_EQ(BlendColour(kRimColour, kCoreColour, 1), kCoreColour);
    EXPECT_EQ(BlendColour(Rgb(0, 0, 0), Rgb(5, 7, 1), 0.5), Rgb(2, 4, 0));
}

// The layout every painter and the oracle's pixel writers share.
TEST_F(BandTest, PixelsAreStoredBottomUpAsBlueGreenRed) {
    Bitmap(3, 2);
    FillBitmap(bitmap, Rgb(1, 2, 3));
    EXPECT_EQ(bitmap[0], 3);
    EXPECT_EQ(bitmap[1], 2);
    EXPECT_EQ(bitmap[2], 1);
    EXPECT_EQ(bitmap[3], 0);
    literal::Picture picture{bitmap, 3, 2};
    picture.currentPixel = 0x00AABBCC;   // bytes CC, BB, AA: blue CC, green BB, red AA
    literal::PlotPixel(picture, 2, 0);   // the top row is the last in memory
    EXPECT_EQ(bitmap[4 * (2 + 3)], 0xCC);
    EXPECT_EQ(Pixel(2, 0), 0xAABBCCu);
    literal::BlendPixel(picture, 0, 1, 0.5);   // halfway from (1, 2, 3) to (AA, BB, CC)
    EXPECT_EQ(Pixel(0, 1), uint32_t(Nearest((1 + 0xAA) / 2.0)) << 16 |
                               uint32_t(Nearest((2 + 0xBB) / 2.0)) << 8 |
                               uint32_t(Nearest((3 + 0xCC) / 2.0)));
    const std::vector<uint8_t> before = bitmap;
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) {
        literal::PlotPixel(picture, x, y);
        literal::BlendPixel(picture, x, y, 1);
    }
    EXPECT_EQ(bitmap, before);
}

TEST_F(BandTest, PieceOutsideThePicturePaintsNothing) {
    Bitmap(50, 50);
    const std::vector<uint8_t> before = bitmap;
    EXPECT_TRUE(PaintSegment(target, -500, -500, 0, -400, -600, -300, -500, 1, 0.9, kBandWidth, 0,
                             1, kRimFraction, kRimColour, kCoreColour));
    EXPECT_EQ(bitmap, before);
    // Half inside: only the inside is painted, and no byte outside the bitmap moves.
    EXPECT_TRUE(PaintSegment(target, -20, 25, kPi / 2, 25, 25, 70, 25, 3 * kPi / 2, 0.2,
                             kBandWidth, 0, 1, kRimFraction, kRimColour, kCoreColour));
    EXPECT_EQ(Pixel(25, 25), 0xFFFFFFu);
    EXPECT_EQ(Pixel(25, 40), 0u);
}

TEST_F(BandTest, BandCrossSectionIsCoreThenRimThenFringe) {
    Bitmap(60, 30);
    // A straight horizontal piece along y = 15.
    PaintSegment(target, 5, 15, kPi / 2, 30, 15, 55, 15, 3 * kPi / 2, 0.25, kBandWidth, 0, 1,
                 kRimFraction, kRimColour, kCoreColour);
    EXPECT_EQ(Pixel(30, 15), 0xFFFFFFu);   // core
    EXPECT_EQ(Pixel(30, 17), 0x6464C8u);   // rim at 2 pixels
    EXPECT_EQ(Pixel(30, 13), 0x6464C8u);
    EXPECT_EQ(Pixel(30, 20), 0u);          // beyond the fringe
}

TEST_F(BandTest, AStopCheckThatSaysNoStopsThePieceAfterItsFirstStep) {
    Bitmap(60, 30);
    int asked = 0;
    RenderControl control;
    control.keepGoing = [&]() { return ++asked < 1; };
    EXPECT_FALSE(PaintSegment(target, 5, 15, kPi / 2, 30, 15, 55, 15, 3 * kPi / 2, 0.25,
                              kBandWidth, 0, 1, kRimFraction, kRimColour, kCoreColour, control));
    EXPECT_EQ(asked, 1);
}

// A piece zoomed until it is far longer than the picture is painted without gaps where it
// crosses the picture, and only the steps near the picture are taken.
TEST_F(BandTest, LongPieceStaysContinuousAndCostsOnlyItsPartInThePicture) {
    // Straight horizontal pieces along y = 20, centred on the picture, the corner far above.
    for (double halfLength : {1e9, 6e10, 1e13}) {
        SCOPED_TRACE(testing::Message() << "piece " << 2 * halfLength << " pixels long");
        Bitmap(200, 40);
        int64_t steps = 0;
        RenderControl control;
        control.keepGoing = [&]() { return ++steps > 0; };
        EXPECT_TRUE(PaintSegment(target, 100 - halfLength, 20, kPi / 2, 100, 20 - halfLength,
                                 100 + halfLength, 20, 3 * kPi / 2, 0.3, kBandWidth, 0, 1,
                                 kRimFraction, kRimColour, kCoreColour, control));
        int core = 0;
        for (int x = 0; x < 200; ++x) core += Pixel(x, 20) == 0xFFFFFFu;
        EXPECT_EQ(core, 200) << "a continuous band";
        EXPECT_EQ(Pixel(100, 17), 0x6464C8u);
        // Steps are a quarter of a pixel apart along this piece: the picture's width takes
        // about 800 of them.
        EXPECT_LT(steps, 2000);
    }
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
    GetParam().make();
    KnotworkPicture rendered = RenderKnotwork(TakeRenderCopy(), {400, 400});
    ASSERT_EQ(rendered.outcome, RenderOutcome::Finished);
    bitmap.assign(rendered.bitmap.begin(), rendered.bitmap.end());
    target.frame = rendered.frame;
    const RenderDrawing& linked = rendered.geometry.drawing;
    for (int32_t line = 1; line <= linked.lineCount; ++line) {
        SCOPED_TRACE(testing::Message() << "crossing of line " << line);
        const LineRecord& r = linked.L[size_t(line)];
        const Vec2 m = FramePixel(rendered.frame, r.crossing1X, r.crossing1Y);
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
