/*
 * Checks the view arithmetic and the pixels of a redraw against the fixture's fake window, without
 * a real screen. The tests set the shared view state directly, then call a conversion, a mouse
 * action or a redraw and read back the transform, the canvas pixels, the recorded texts and the
 * count of presents. Canvas and window sizes are separate state: the canvas must have been sized,
 * by EnsureCanvasSize or by a redraw, before its pixels or the forward conversions mean anything.
 * The grid is checked differently, by drawing it a second time with a plain reference routine and
 * comparing whole bitmaps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/Numbers.h"
#include "model/Tables.h"
#include "state/Settings.h"
#include "support/EditorFixture.h"
#include "view/Canvas.h"
#include "view/Redraw.h"
#include "view/View.h"

namespace {

class ViewTest : public EditorTest {};

// Pixel values (0x00RRGGBB) of the layers.
constexpr uint32_t kBlack = 0x000000;
// Same colour as Rgb(0, 50, 100) in LiteralGrid, since 0x32 is 50 and 0x64 is 100; kAxis likewise
// matches Rgb(100, 150, 255).
constexpr uint32_t kGrid = 0x003264;
constexpr uint32_t kAxis = 0x6496FF;
constexpr uint32_t kCentreDisk = 0x282800;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kPointDisk = 0x009B64;
constexpr uint32_t kLine = 0xFFE696;
constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

TEST_F(ViewTest, ConversionsUseTheCanvasForwardAndTheWindowBack) {
    EnsureCanvasSize();   // 800 × 600
    ViewTransform.zoom = 2;
    ViewTransform.offsetX = 10;
    ViewTransform.offsetY = -20;
    // Half the canvas, plus the offset, plus the scaled coordinate: 400 + 10 + 5 * 2 = 420 across
    // and 300 - 20 + 5 * 2 = 290 down.
    EXPECT_DOUBLE_EQ(WorldToScreenX(5), 420);
    EXPECT_DOUBLE_EQ(WorldToScreenY(5), 290);
    EXPECT_DOUBLE_EQ(ScreenToWorldX(420), 5);
    EXPECT_DOUBLE_EQ(ScreenToWorldY(290), 5);

    fake.SetClientSize(1, 600, 600);   // until the next redraw the two disagree
    EXPECT_DOUBLE_EQ(WorldToScreenX(5), 420);
    // The way back already uses the new half width: (420 - 300 - 10) / 2 = 55. The forward result
    // stays at 420 until Win_1_ReSize resizes the canvas.
    EXPECT_DOUBLE_EQ(ScreenToWorldX(420), 55);
    Win_1_ReSize();
    EXPECT_EQ(CanvasBitmap.width, 600);
    EXPECT_DOUBLE_EQ(WorldToScreenX(5), 320);
}

TEST_F(ViewTest, ZoomLevelsAndTheClicksThatDoNotRedraw) {
    struct Case {
        const char* name;
        int startLevel;
        int button;
        int clicks;
        int endLevel;
        double endZoom;
        bool redraws;
    };
    // From level 0 up the zoom is 1 + level / 2, so level 11 gives 6.5; below 0 it is 1 / (1 -
    // level), so -20 gives 1 / 21. Levels stop at -20 and 20.
    const Case cases[] = {
        {"eleven left clicks", 0, kLeftButton, 11, 11, 6.5, true},
        {"one right click", 0, kRightButton, 1, -1, 0.5, true},
        {"left at the top", 20, kLeftButton, 1, 20, 11, false},
        {"right at the bottom", -20, kRightButton, 1, -20, 1.0 / 21, false},
        {"right down to the bottom", -19, kRightButton, 1, -20, 1.0 / 21, true},
        {"middle button", 3, kMiddleButton, 1, 3, 2.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetViewState();
        ViewTransform.zoomLevel = c.startLevel;
        // The eleven-click case thus starts at level 0 with zoom 6.5, and ends at 6.5 only if the
        // zoom is worked out from the level rather than stepped from its old value.
        ViewTransform.zoom = c.endZoom;   // the start zoom of the no-redraw cases
        const int presents = fake.windows[1].presents;
        for (int k = 0; k < c.clicks; ++k) ZoomAt(400, 300, c.button);
        EXPECT_EQ(ViewTransform.zoomLevel, c.endLevel);
        EXPECT_DOUBLE_EQ(ViewTransform.zoom, c.endZoom);
        EXPECT_EQ(fake.windows[1].presents, presents + (c.redraws ? c.clicks : 0));
    }
}

TEST_F(ViewTest, ZoomMovesHalfwayTowardCentringTheClick) {
    // Even when the click cannot change the zoom, the offsets move.
    for (int level : {0, 20}) {
        // Also clears the offsets moved by the previous pass; the expected offsetY below assumes a
        // start at 0.
        ResetViewState();
        ViewTransform.zoomLevel = level;
        ViewTransform.zoom = level == 0 ? 1 : 11;
        ViewTransform.offsetX = 20;
        // Taken before the click, because the expected offsets use the old zoom even at level 0,
        // where the click changes it. At both levels wx * z is 80, so offsetX goes from 20 halfway
        // to -80, which is -30, and offsetY from 0 to -50.
        const double z = ViewTransform.zoom;
        const double wx = (500 - 400 - 20) / z, wy = (400 - 300) / z;
        ZoomAt(500, 400, kLeftButton);
        EXPECT_DOUBLE_EQ(ViewTransform.offsetX, 20 + (-wx * z - 20) / 2);
        EXPECT_DOUBLE_EQ(ViewTransform.offsetY, (-wy * z) / 2);
    }
}

TEST_F(ViewTest, DragMovesTheViewAndLabelsTheOffsets) {
    ViewTransform.offsetX = 10.5;
    ViewTransform.offsetY = -3.5;
    StartViewDrag(100.4, 200.6);
    EXPECT_EQ(ViewDragStart.startOffsetX, 10);   // halves to even
    EXPECT_EQ(ViewDragStart.startOffsetY, -4);
    EXPECT_EQ(ViewDragStart.startMouseX, 100);
    EXPECT_EQ(ViewDragStart.startMouseY, 201);

    const int presents = fake.windows[1].presents;
    // The drag adds the unrounded mouse position to the rounded start: 10 + 130.25 - 100 = 40.25
    // and -4 + 190 - 201 = -15.
    DragViewTo(130.25, 190);
    EXPECT_DOUBLE_EQ(ViewTransform.offsetX, 40.25);
    EXPECT_DOUBLE_EQ(ViewTransform.offsetY, -15);
    EXPECT_EQ(fake.windows[1].presents, presents + 1);
    ASSERT_FALSE(fake.texts.empty());
    const auto& label = fake.texts.back();   // drawn over the copied canvas
    EXPECT_EQ(label.window, 1);
    EXPECT_EQ(label.text, "( 40.25,-15)");
    EXPECT_DOUBLE_EQ(label.x, 130.25 - 12 * 7 / 2.0);   // the fake's font: 7 pixels a character
    EXPECT_DOUBLE_EQ(label.y, 190 - 20 - 16);
    EXPECT_EQ(label.colour, Rgb(255, 255, 100));
    EXPECT_FALSE(label.opaque);
}

TEST_F(ViewTest, RedrawLaysOutEveryLayer) {
    // With zoom 1 and no offset a point lands at (400 + x, 300 + y), so the first is at pixel
    // (500, 360). The fourth and fifth land on x = 800 and y = 600, one past the last column and
    // row, yet part of their disks must still show.
    MakeDrawing({{100, 60}, {150, -40}, {-100, 60}, {400, 20}, {-80, 300}}, {{3, 1}});
    Tables.P[2].pointFlags = 1;   // selected
    RedrawMainWindow();
    EXPECT_EQ(fake.windows[1].presents, 1);   // one copy per redraw

    struct Probe {
        const char* what;
        int x, y;
        uint32_t pixel;
    };
    const Probe probes[] = {
        {"background", 425, 10, kBlack},
        {"grid column", 450, 10, kGrid},
        {"grid row", 10, 250, kGrid},
        {"vertical axis", 400, 10, kAxis},
        {"horizontal axis", 10, 300, kAxis},
        {"centre marker disk", 404, 305, kCentreDisk},
        {"centre marker stroke", 405, 300, kYellow},
        {"centre marker diagonal", 396, 296, kYellow},
        {"point disk over the grid", 502, 360, kPointDisk},
        {"point centre", 500, 360, kWhite},
        {"selected point, radius 4", 554, 260, kYellow},
        {"selected point centre", 550, 260, kWhite},
        {"line over the grid", 350, 360, kLine},
        {"point on x = W", 798, 320, kPointDisk},
        {"point on y = H", 320, 598, kPointDisk},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(CanvasPixel(p.x, p.y), p.pixel) << p.what;
        EXPECT_EQ(fake.PixelAt(1, p.x, p.y), p.pixel) << p.what << " (window)";
    }
}

TEST_F(ViewTest, GridOffHidesGridAndAxes) {
    ToolSettings.GridVisible = kOff;
    RedrawMainWindow();
    EXPECT_EQ(CanvasPixel(450, 10), kBlack);
    EXPECT_EQ(CanvasPixel(400, 10), kBlack);
    EXPECT_EQ(CanvasPixel(10, 300), kBlack);
    EXPECT_EQ(CanvasPixel(405, 300), kYellow);   // the centre marker stays
}

// The grid as written: every line from the first index to the last, one span each.
void LiteralGrid() {
    const double G = ToolSettings.TDLGDC, z = ViewTransform.zoom;
    const double W = CanvasBitmap.width, H = CanvasBitmap.height;
    const double ox = ViewTransform.offsetX, oy = ViewTransform.offsetY;
    SetDrawColour(Rgb(0, 50, 100));
    // Solves H / 2 + oy + i * G * z = 0 for the first row. With G = 50, z = 1, H = 600 and no
    // offset, i runs from -6 to 6, and the last row falls at 600, just below the canvas.
    const int i0 = Nearest(-(2 * oy + H) / (2 * G * z)), i1 = Nearest(i0 + H / (G * z));
    const int j0 = Nearest(-(2 * ox + W) / (2 * G * z)), j1 = Nearest(j0 + W / (G * z));
    for (int j = j0; j <= j1; ++j)
        DrawVerticalSpan(0, int(H) - 1, Nearest(W / 2 + ox + j * G * z));
    for (int i = i0; i <= i1; ++i)
        DrawHorizontalSpan(0, int(W) - 1, Nearest(H / 2 + oy + i * G * z));
    // The axes come after the grid so that they cover the grid lines of index 0.
    SetDrawColour(Rgb(100, 150, 255));
    DrawVerticalSpan(0, int(H) - 1, Nearest(W / 2 + ox));
    DrawHorizontalSpan(0, int(W) - 1, Nearest(H / 2 + oy));
}

TEST_F(ViewTest, GridMatchesTheLiteralGridAtEveryScale) {
    // Only the lines that reach the canvas are visited and a column is drawn once; far out,
    // with lines closer than a pixel, the picture must still be the literal one.
    struct Case {
        int grid;
        double zoom, offsetX, offsetY;
    };
    // At zoom 1 / 21 a step of 10 is about 0.48 pixel, so neighbouring lines round to the same
    // column; the large offsets push the axes off the canvas.
    const Case cases[] = {
        {50, 1, 0, 0},          {50, 11, 123.5, -77.25}, {10, 1.0 / 21, 0, 0},
        {10, 1.0 / 21, 3000, -9000}, {1, 1.0 / 21, 0.5, 0.5}, {37, 0.5, -10000, 40000},
        {3, 0.1, 1e6, 1e6},
    };
    EnsureCanvasSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        ToolSettings.TDLGDC = c.grid;
        ViewTransform.zoom = c.zoom;
        ViewTransform.offsetX = c.offsetX;
        ViewTransform.offsetY = c.offsetY;
        FillCanvas(0);
        LiteralGrid();
        const std::vector<uint8_t> expected = CanvasBitmap.pixels;
        // Wipes the reference picture, or a line missed by DrawGrid would still be there from
        // LiteralGrid.
        FillCanvas(0);
        DrawGrid();
        EXPECT_TRUE(CanvasBitmap.pixels == expected);
    }
}

TEST_F(ViewTest, InformationWindowFollowsTheRedrawWhenVisible) {
    RedrawMainWindow();
    EXPECT_TRUE(fake.texts.empty());
    fake.SetVisible(4, true);
    RedrawMainWindow();
    ASSERT_FALSE(fake.texts.empty());
    EXPECT_EQ(fake.texts.front().window, 4);
}
