/*
 * Draws small figures on the editor's canvas and compares the result with pictures written as
 * text. A test first sets up a black canvas with a white draw colour, draws, then reads the whole
 * canvas back as rows of '#' and '.', or reads single pixels where the blended value matters. The
 * canvas and its draw colour are shared global state, so the setup has to come before any drawing,
 * and repeating it gives a clean start within one test.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/EditorFixture.h"
#include "view/Canvas.h"
#include "view/Redraw.h"

namespace {

class CanvasTest : public EditorTest {
protected:
    void Canvas(int width, int height) {
        fake.SetClientSize(1, width, height);
        EnsureCanvasSize();
        FillCanvas(0);
        SetDrawColour(Rgb(255, 255, 255));
    }
};

// The canvas as rows of '#' (drawn) and '.' (black), top row first.
std::string Art() {
    std::string art;
    for (int y = 0; y < CanvasBitmap.height; ++y) {
        if (y > 0) art += '\n';
        // Any colour but black counts as drawn, so a half blended pixel also shows as '#'; tests
        // of opacity have to read CanvasPixel instead.
        for (int x = 0; x < CanvasBitmap.width; ++x) art += CanvasPixel(x, y) ? '#' : '.';
    }
    return art;
}

std::string Rows(std::initializer_list<const char*> rows) {
    std::string art;
    // The line break goes before each row but the first, which matches Art, where no break follows
    // the last row. The first row must not be empty, or the break after it would be lost.
    for (const char* row : rows) art += (art.empty() ? "" : "\n") + std::string(row);
    return art;
}

}  // namespace

TEST_F(CanvasTest, StoreIsBottomUpBlueGreenRedAndKeepsTheFourthByte) {
    Canvas(4, 3);
    ASSERT_EQ(CanvasBitmap.pixels.size(), 4u * 3 * 4);
    // Pixel (1, 0) of a 4 × 3 canvas: the top row is the last in memory, row 2, so the pixel is
    // number 1 + 2 × 4 = 9 and its bytes start at 36.
    const size_t topRowSecondPixel = (1 + (3 - 0 - 1) * 4) * 4;
    CanvasBitmap.pixels[topRowSecondPixel + 3] = 0x77;
    SetDrawColour(Rgb(10, 20, 30));
    PutPixel(1, 0);
    EXPECT_EQ(CanvasBitmap.pixels[topRowSecondPixel + 0], 30);
    EXPECT_EQ(CanvasBitmap.pixels[topRowSecondPixel + 1], 20);
    EXPECT_EQ(CanvasBitmap.pixels[topRowSecondPixel + 2], 10);
    EXPECT_EQ(CanvasBitmap.pixels[topRowSecondPixel + 3], 0x77);
    EXPECT_EQ(CanvasPixel(1, 0), 0x0A141Eu);
    EXPECT_EQ(CanvasBitmap.drawColour, 0x0A141Eu);

    // One point just past each edge. Without clipping, (-1, 1) would still land inside the store,
    // on the last pixel of the bottom row, and show up in the picture.
    for (auto [x, y] : {std::pair{4, 0}, {0, 3}, {-1, 1}, {1, -1}}) PutPixel(x, y);
    EXPECT_EQ(Art(), Rows({".#..", "....", "...."}));
}

TEST_F(CanvasTest, SpansClipAndTakeTheirEndsInEitherOrder) {
    Canvas(6, 4);
    DrawHorizontalSpan(4, 1, 0);     // reversed ends
    DrawHorizontalSpan(-9, 2, 1);    // starts left of the canvas
    DrawHorizontalSpan(3, 99, 2);    // ends right of it
    DrawHorizontalSpan(0, 5, 4);     // row below: nothing
    DrawHorizontalSpan(-5, -1, 3);   // wholly left: nothing
    DrawVerticalSpan(9, -2, 5);      // whole column, reversed
    DrawVerticalSpan(0, 3, 6);       // column beyond: nothing
    // Column 5 comes from the vertical span alone in rows 0, 1 and 3. The otherwise black bottom
    // row shows that the span from -5 to -1 was dropped and not clamped to column 0.
    EXPECT_EQ(Art(), Rows({".#####", "###..#", "...###", ".....#"}));
}

TEST_F(CanvasTest, LinesStepOnePixelAlongTheLineAndClip) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        std::string art;
    };
    // The shallow line is 5.39 pixels long, so one step moves 0.93 across and 0.37 down. The fifth
    // point, (3.71, 1.49), rounds to (4, 1); stepping by whole columns would give 1.6 there and so
    // row 2. The reversed line must give the same pixels, and a line of no length still draws its
    // one point.
    const Case cases[] = {
        {"zero length", 2, 1, 2, 1, Rows({"......", "..#...", "......", "......"})},
        {"shallow", 0, 0, 5, 2, Rows({"##....", "..###.", ".....#", "......"})},
        {"shallow, reversed", 5, 2, 0, 0, Rows({"##....", "..###.", ".....#", "......"})},
        {"45 degrees", 0, 0, 3, 3, Rows({"#.....", ".#....", "..#...", "...#.."})},
        {"both ends outside, across", -4, 1, 9, 1, Rows({"......", "######", "......", "......"})},
        {"steep, both ends outside", 2, -5, 2, 10, Rows({"..#...", "..#...", "..#...", "..#..."})},
        {"diagonal from outside", -2, -2, 8, 8, Rows({"#.....", ".#....", "..#...", "...#.."})},
        {"wholly outside", -9, -3, 20, -1, Rows({"......", "......", "......", "......"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas(6, 4);
        DrawLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Art(), c.art);
    }
}

TEST_F(CanvasTest, CircleAndDiskFollowTheMidpointRecurrence) {
    Canvas(7, 7);
    DrawCircle(3, 3, 2);
    EXPECT_EQ(Art(), Rows({".......", "..###..", ".#...#.", ".#...#.", ".#...#.", "..###..",
                           "......."}));
    Canvas(7, 7);
    FillDisk(3, 3, 2);
    EXPECT_EQ(Art(), Rows({".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..",
                           "......."}));
    Canvas(5, 5);
    // The centre is the corner pixel, so only the upper right quarter falls on the canvas.
    FillDisk(0, 4, 3);   // clipped by the left and bottom edges
    EXPECT_EQ(Art(), Rows({".....", ".....", "###..", "####.", "####."}));
}

TEST_F(CanvasTest, BlendingMixesEachByteAndKeepsTheFourth) {
    Canvas(3, 1);
    FillCanvas(0x5564'00C8u);   // fourth byte 0x55, red 100, green 0, blue 200
    SetDrawColour(Rgb(200, 255, 0));
    // A quarter of the way from the canvas to the draw colour: red 100 + 25 = 125, blue 200 - 50 =
    // 150. The ends are given in reverse, and pixel 0 lies outside them.
    BlendSpan(2, 1, 0, 0.25);
    EXPECT_EQ(CanvasPixel(0, 0), 0x6400C8u);
    EXPECT_EQ(CanvasPixel(1, 0), (125u << 16) | (64u << 8) | 150u);   // 63.75 → 64
    EXPECT_EQ(CanvasBitmap.pixels[1 * 4 + 3], 0x55);
}

TEST_F(CanvasTest, BlendDiskMixesARowReachedTwiceTwice) {
    Canvas(7, 5);
    BlendDisk(3, 2, 2, 0.5);
    // Once: 255 / 2 = 127.5 → 128; twice: 128 + 127 / 2 = 191.5 → 192. The step comes
    // before the test, so a radius of 2 reaches rows 1 to 3 only.
    auto at = [](int x, int y) { return CanvasPixel(x, y) & 255; };
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(at(x, 0), 0u) << x;
        EXPECT_EQ(at(x, 4), 0u) << x;
    }
    for (int x : {1, 2, 3, 4, 5}) EXPECT_EQ(at(x, 2), 128u) << x;
    // These rows get two spans, 1 to 5 and 2 to 4, so the outer pixels are mixed once and the
    // middle three twice.
    for (int y : {1, 3}) {
        EXPECT_EQ(at(1, y), 128u);
        EXPECT_EQ(at(5, y), 128u);
        for (int x : {2, 3, 4}) EXPECT_EQ(at(x, y), 192u) << x << "," << y;
    }
}

TEST_F(CanvasTest, BlendRectangleAndOutlineClampToTheCanvas) {
    Canvas(6, 4);
    BlendRectangle(2, 1, -5, -5, 1.0);
    EXPECT_EQ(Art(), Rows({"###...", "###...", "......", "......"}));

    Canvas(6, 4);
    // The corners are clamped to (5, 3) and (0, 1) before the border is drawn, so sides that lay
    // outside are drawn along the edge.
    BlendRectangleOutline(10, 10, -3, 1, 1.0);   // its border runs along the canvas edge
    EXPECT_EQ(Art(), Rows({"......", "######", "#....#", "######"}));

    Canvas(6, 4);
    BlendRectangleOutline(2, 2, 2, 0, 0.5);       // one column: each pixel blended once
    // The middle row belongs to the left and right sides only, which coincide here; blending both
    // would give 192.
    EXPECT_EQ(CanvasPixel(2, 1) & 255, 128u);
}

TEST_F(CanvasTest, EmptyInnerAreaMakesNoStoreAndDrawsNothing) {
    // Starts with a real store, so that the empty size has to discard it.
    Canvas(20, 10);
    fake.SetClientSize(1, 0, 10);
    EnsureCanvasSize();
    EXPECT_EQ(CanvasBitmap.width, 0);
    EXPECT_TRUE(CanvasBitmap.pixels.empty());
    FillDisk(0, 0, 5);
    DrawLine(-3, -3, 9, 9);
    BlendRectangle(0, 0, 9, 9, 0.5);
    // The count is taken just before the redraw, which must show nothing in the window while there
    // is no canvas.
    const int presents = fake.windows[1].presents;
    RedrawMainWindow();
    EXPECT_EQ(fake.windows[1].presents, presents);

    fake.SetClientSize(1, 30, 12);
    EnsureCanvasSize();
    EXPECT_EQ(CanvasBitmap.width, 30);
    EXPECT_EQ(CanvasBitmap.height, 12);
    EXPECT_EQ(CanvasBitmap.pixels.size(), 30u * 12 * 4);
}
