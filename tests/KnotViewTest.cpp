// "Vue tressée" in the main window: a check item of "Rendu" with the key T, remembered in the
// user's settings; the knot drawn over the grid and under the graph, following the view;
// after an edit, repainted only around it, with the pixels a whole repaint gives; hidden, the
// picture exactly as without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/PanelTestSupport.h"
#include "model/Tables.h"
#include "shell/Keys.h"
#include "shell/KnotViewCommand.h"
#include "shell/MenuCommands.h"
#include "state/Settings.h"
#include "state/Windows.h"
#include "support/EditorFixture.h"
#include "support/GeneratedDrawings.h"
#include "common/Numbers.h"
#include "tools/Tools.h"
#include "view/Canvas.h"
#include "view/KnotView.h"
#include "view/Redraw.h"
#include "view/View.h"

namespace {

class KnotViewTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        InstallMenu(fake);
        ToolSettings.SnapTargets = 0;   // the mouse puts points exactly where it is
    }
    const std::vector<uint32_t>& Shown() const { return fake.windows[1].pixels; }
    std::vector<uint32_t> Picture() {
        RedrawMainWindow();
        return Shown();
    }
    void PutMouse(double worldX, double worldY) {
        fake.mouse[1] = {WorldToScreenX(worldX), WorldToScreenY(worldY)};
    }
};

// The graph's lines as the fake shows them (0x00RRGGBB), alone and over the knot view.
constexpr uint32_t kLinePixel = 0xFFE696;
constexpr uint32_t kPointDiskPixel = 0x009B64;

// Each channel of `mixed` lies strictly between those of `below` and of the line, where they
// differ: the line mixed into what is below it.
bool DimmedLine(uint32_t mixed, uint32_t below) {
    bool between = false;
    for (int shift : {0, 8, 16}) {
        const int m = int(mixed >> shift) & 255, b = int(below >> shift) & 255,
                  l = int(kLinePixel >> shift) & 255;
        if (b == l) continue;
        if (!(std::min(b, l) < m && m < std::max(b, l))) return false;
        between = true;
    }
    return between;
}

// The box of the layer's painted pixels, in window pixels.
PixelRect KnotExtent() {
    PixelRect box{KnotView.width, KnotView.height, -1, -1};
    for (int32_t y = 0; y < KnotView.height; ++y)
        for (int32_t x = 0; x < KnotView.width; ++x)
            if (KnotView.layer[(size_t(KnotView.height - 1 - y) * size_t(KnotView.width) + size_t(x)) * 4 + 3]) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
            }
    return box;
}

TEST(KnotPaint, APiecePaintsOnlyInsideItsBoxWidenedByTheMargin) {
    // The pieces of a square and a lone line: inner corners (the direct curve), outer corners
    // and caps (the curve through the corner point), at a small and a large band.
    RenderDrawing d;
    d.P.assign(7, PointRecord{});
    d.L.assign(6, LineRecord{});
    const double xy[6][2] = {{0, 0}, {60, 0}, {60, 60}, {0, 60}, {90, 10}, {130, 70}};
    for (int k = 0; k < 6; ++k) {
        d.P[size_t(k) + 1].x = xy[k][0];
        d.P[size_t(k) + 1].y = xy[k][1];
    }
    const int ends[5][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}};
    for (int k = 0; k < 5; ++k) {
        d.L[size_t(k) + 1].startPoint = ends[k][0];
        d.L[size_t(k) + 1].endPoint = ends[k][1];
    }
    d.pointCount = 6;
    d.lineCount = 5;
    const KnotGeometry knot = BuildKnotGeometry(d);
    ASSERT_EQ(10, knot.segmentCount);
    const int32_t side = 700;
    std::vector<uint8_t> pixels(size_t(side) * side * 4);
    const KnotLayerPixels layer{pixels.data(), side, side};
    for (const double zoom : {1.0, 3.5}) {
        const KnotMapping m{150.2, 160.7, zoom};
        const KnotBandStyle style = KnotBandStyleAt(zoom, 50);
        for (int32_t k = 1; k <= knot.segmentCount; ++k) {
            SCOPED_TRACE("zoom " + std::to_string(zoom) + ", piece " + std::to_string(k));
            const StrandSegment& piece = knot.segments[size_t(k)];
            PaintKnotPieces({&piece}, m, style, layer, PixelRect{0, 0, side, side});
            const PixelRect box = ScreenRectOf(PieceBox(piece), m, PaintMargin(style));
            int32_t inside = 0, outside = 0;
            for (int32_t y = 0; y < side; ++y)
                for (int32_t x = 0; x < side; ++x) {
                    if (pixels[(size_t(side - 1 - y) * side + size_t(x)) * 4 + 3] == 0) continue;
                    const bool in = x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
                    ++(in ? inside : outside);
                }
            EXPECT_GT(inside, 0);
            EXPECT_EQ(0, outside);
        }
    }
}

TEST_F(KnotViewTest, ACheckItemOfRenduWithTheKeyTRememberedInTheSettings) {
    const FakePlatform::MenuEntry* item = fake.FindItem(kItemVueTressee);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ("Vue tressée", item->text);
    EXPECT_EQ("T", item->shortcut);
    EXPECT_FALSE(item->checked);   // off by default
    EXPECT_FALSE(KnotView.on);
    bool besideRenduSimple = false;
    for (const auto& menu : fake.menus) {
        const auto& entries = menu.second;
        auto has = [&](int wanted) {
            return std::any_of(entries.begin(), entries.end(),
                               [&](const auto& e) { return e.item == wanted; });
        };
        besideRenduSimple = besideRenduSimple || (has(kItemRenduSimple) && has(kItemVueTressee));
    }
    EXPECT_TRUE(besideRenduSimple);

    for (const bool shown : {true, false}) {
        Win_1_MenuEvent(kItemVueTressee);
        EXPECT_EQ(shown, KnotView.on);
        EXPECT_EQ(shown, fake.ItemChecked(kItemVueTressee));
        EXPECT_EQ(std::vector<std::string>{shown ? "1" : "0"}, fake.preferences[kKnotViewKey]);
    }

    // The next run starts as the settings say.
    const struct {
        std::vector<std::string> saved;
        bool shown;
    } runs[] = {{{"1"}, true}, {{"0"}, false}, {{}, false}, {{"oui"}, false}};
    for (const auto& run : runs) {
        fake.preferences[kKnotViewKey] = run.saved;
        ResetKnotView();
        RestoreKnotView();
        BuildMenu();
        EXPECT_EQ(run.shown, KnotView.on);
        EXPECT_EQ(run.shown, fake.ItemChecked(kItemVueTressee));
    }
}

TEST_F(KnotViewTest, UnderTheGraphAndHiddenThePictureAsWithoutIt) {
    // A square with a diagonal, and a lone line.
    MakeDrawing({{-100, -80}, {20, -80}, {20, 40}, {-100, 40}, {80, 60}, {180, 130}},
                {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}, {5, 6}});
    for (const uint8_t grid : {kOff, kOn}) {
        SCOPED_TRACE(grid ? "grid" : "no grid");
        ToolSettings.GridVisible = grid;
        const std::vector<uint32_t> without = Picture();
        Win_1_MenuEvent(kItemVueTressee);
        const std::vector<uint32_t> with = Shown();
        int32_t knot = 0, graphChanged = 0;
        for (size_t p = 0; p < without.size(); ++p) {
            if (without[p] == with[p]) continue;
            ++knot;
            // Without the grid, whatever is not black is the graph: it stays on top, its
            // lines dimmed so that the knot reads through them.
            if (!grid && without[p] != 0 && without[p] != kLinePixel) ++graphChanged;
        }
        EXPECT_GT(knot, 2000);
        EXPECT_EQ(0, graphChanged);
        Win_1_MenuEvent(kItemVueTressee);
        EXPECT_TRUE(without == Shown()) << "hidden, the picture is the one without the view";
    }
}

TEST_F(KnotViewTest, FollowsThePanAndTheZoom) {
    ToolSettings.GridVisible = kOff;
    MakeDrawing({{-40, 0}, {40, 0}}, {{1, 2}});   // a lone line: its knot is centred on it
    Win_1_MenuEvent(kItemVueTressee);
    auto expectCentredOn = [](double x, double y) {
        const PixelRect box = KnotExtent();
        EXPECT_NEAR((box.x0 + box.x1) / 2.0, WorldToScreenX(x), 1.0);
        EXPECT_NEAR((box.y0 + box.y1) / 2.0, WorldToScreenY(y), 1.0);
        return box;
    };
    const PixelRect before = expectCentredOn(0, 0);

    StartViewDrag(400, 300);
    DragViewTo(437, 279);
    EXPECT_FALSE(KnotView.last.wholeLayer);   // moved by whole pixels: kept, not repainted
    const PixelRect panned = expectCentredOn(0, 0);
    EXPECT_EQ(before.x0 + 37, panned.x0);
    EXPECT_EQ(before.y0 - 21, panned.y0);

    ZoomAt(WorldToScreenX(0), WorldToScreenY(0), kLeftButton);   // 1 → 1.5
    EXPECT_TRUE(KnotView.last.wholeLayer);
    const PixelRect zoomed = expectCentredOn(0, 0);
    EXPECT_NEAR(1.5 * (before.x1 - before.x0), zoomed.x1 - zoomed.x0, 6.0);
}

// With the knot view on, the graph steps back so that the knot reads: its lines dimmed, its
// points only near the pointer while they crowd, all of them once the view is close; and the
// key G (an item under "Vue tressée") hides it while the knot is looked at.
TEST_F(KnotViewTest, TheGraphStepsBackOverTheKnotAndHidesOnRequest) {
    MakeLattice(50, 50, 50);   // 4,900 lines
    FitViewToDrawing();        // about 11 pixels between two points
    auto at = [&](double worldX, double worldY, int dx, int dy) {
        const int x = Nearest(WorldToScreenX(worldX)) + dx, y = Nearest(WorldToScreenY(worldY)) + dy;
        return Shown()[size_t(y) * size_t(CanvasBitmap.width) + size_t(x)];
    };
    // A line's middle and the inside of a point's disk, off the lines through it.
    auto line = [&] { return at(1225, 1250, 0, 0); };
    auto disk = [&] { return at(1250, 1250, 2, 2); };
    fake.mouse[1] = {0, 0};   // far from the point
    Picture();
    EXPECT_EQ(kLinePixel, line());
    EXPECT_EQ(kPointDiskPixel, disk());
    EXPECT_FALSE(fake.FindItem(kItemMasquerGraphe)->enabled);   // nothing to hide it for

    Win_1_MenuEvent(kItemVueTressee);
    const uint32_t dimmed = line();
    Win_1_MenuEvent(kItemMasquerGraphe);
    const uint32_t below = line();   // the knot alone
    Win_1_MenuEvent(kItemMasquerGraphe);
    EXPECT_TRUE(DimmedLine(dimmed, below)) << std::hex << dimmed << " over " << below;
    EXPECT_NE(kPointDiskPixel, disk()) << "a crowded point far from the pointer";
    PutMouse(1260, 1240);
    Win_1_MouseMove(0, 0, 0, 0);   // no tool: the move alone redraws
    EXPECT_EQ(kPointDiskPixel, disk()) << "a point near the pointer";

    // Closer, the points stand apart: all of them are shown.
    fake.mouse[1] = {0, 0};
    ViewTransform.zoomLevel = 6;
    ViewTransform.zoom = 4;
    ViewTransform.offsetX = -1250 * 4;
    ViewTransform.offsetY = -1250 * 4;
    Picture();
    EXPECT_EQ(kPointDiskPixel, disk());

    // G hides the graph, even near the pointer, and shows it again.
    const FakePlatform::MenuEntry* hide = fake.FindItem(kItemMasquerGraphe);
    ASSERT_NE(nullptr, hide);
    EXPECT_EQ("Masquer le graphe", hide->text);
    EXPECT_EQ("G", hide->shortcut);
    EXPECT_TRUE(hide->enabled);
    PutMouse(1250, 1250);
    const uint32_t shown = line();
    Win_1_MenuEvent(kItemMasquerGraphe);
    EXPECT_TRUE(fake.ItemChecked(kItemMasquerGraphe));
    EXPECT_NE(shown, line());
    EXPECT_NE(kPointDiskPixel, disk());
    Win_1_MenuEvent(kItemMasquerGraphe);
    EXPECT_FALSE(fake.ItemChecked(kItemMasquerGraphe));
    EXPECT_EQ(shown, line());

    // Hidden with the knot view, the graph comes back as it was without it.
    Win_1_MenuEvent(kItemMasquerGraphe);
    Win_1_MenuEvent(kItemVueTressee);
    EXPECT_FALSE(fake.ItemChecked(kItemMasquerGraphe));
    EXPECT_FALSE(fake.FindItem(kItemMasquerGraphe)->enabled);
    EXPECT_EQ(kLinePixel, line());
    EXPECT_EQ(kPointDiskPixel, disk());
}

// Fitted with the knot view on, the knot's loops stay inside the window too.
TEST_F(KnotViewTest, TheFittedViewHoldsTheKnot) {
    for (const bool lone : {false, true}) {
        SCOPED_TRACE(lone ? "a lone line" : "a triangle");
        if (lone) MakeDrawing({{0, 0}, {200, 30}}, {{1, 2}});
        else MakeDrawing({{0, 0}, {100, 0}, {50, 86.6}}, {{1, 2}, {2, 3}, {3, 1}});
        if (!KnotView.on) Win_1_MenuEvent(kItemVueTressee);
        FitViewToDrawing();
        const PixelRect box = KnotExtent();
        ASSERT_LE(box.x0, box.x1);
        EXPECT_GT(box.x0, 0);
        EXPECT_GT(box.y0, 0);
        EXPECT_LT(box.x1, CanvasBitmap.width - 1);
        EXPECT_LT(box.y1, CanvasBitmap.height - 1);
        // And fills it still: a margin, not a shrink.
        EXPECT_GT(std::max(double(box.x1 - box.x0) / CanvasBitmap.width,
                           double(box.y1 - box.y0) / CanvasBitmap.height),
                  0.5);
    }
}

// A pan by whole pixels moves the layer and paints only the strips that came in, with what an
// edit changed meanwhile; the layer is then the one a whole repaint gives, bit for bit,
// whatever the origin's part below a pixel and the zoom.
TEST_F(KnotViewTest, APanByWholePixelsPaintsWhatCameInAsAWholeRepaintWould) {
    MakeLattice(30, 24, 40);   // 1160 × 920: the knot fills the 800 × 600 window
    ViewTransform.offsetX = -580;
    ViewTransform.offsetY = -460;
    Win_1_MenuEvent(kItemVueTressee);
    const int32_t w = CanvasBitmap.width, h = CanvasBitmap.height;
    struct Pan {
        const char* what;
        double dx, dy;
        bool whole;          // repainted whole
        bool zoom = false;   // zoomed in at the window's middle first
        bool edit = false;   // a point moved in the same redraw
    };
    const Pan pans[] = {
        {"a pixel right", 1, 0, false},
        {"a pixel up", 0, -1, false},
        {"both ways", -7, 5, false},
        {"both ways, farther", 23, -31, false},
        {"half a pixel", 0.5, 0, true},
        {"whole pixels from half a pixel", -3, 2, false},
        {"wider than the window", 900, 0, true},
        {"taller than the window", 0, -650, true},
        {"all but a pixel of the window", -799, 599, false},
        {"with a point moved", 4, 3, false, false, true},
        {"zoomed (repainted whole by the zoom)", 0, 0, false, true},
        {"whole pixels at that zoom", 11, -6, false},
    };
    const int32_t middle = 12 * 30 + 15;
    for (const Pan& pan : pans) {
        SCOPED_TRACE(pan.what);
        if (pan.zoom) {
            ZoomAt(w / 2.0 + 0.25, h / 2.0, kLeftButton);   // 1 → 1.5, off the pixel grid
            EXPECT_TRUE(KnotView.last.wholeLayer);
        }
        if (pan.edit) Tables.P[middle].x += 2.5;
        ViewTransform.offsetX += pan.dx;
        ViewTransform.offsetY += pan.dy;
        RedrawMainWindow();
        EXPECT_EQ(pan.whole, KnotView.last.wholeLayer);
        if (!pan.whole && !pan.edit) {
            const int64_t dx = int64_t(std::abs(pan.dx)), dy = int64_t(std::abs(pan.dy));
            EXPECT_EQ(dx * h + dy * (w - dx), KnotView.last.pixelsPainted) << "the strips only";
        }
        const std::vector<uint8_t> moved = KnotView.layer;
        RepaintWholeKnotLayer();
        EXPECT_TRUE(moved == KnotView.layer) << "the moved layer differs from a whole repaint";
    }
    // Through the tool's drag, a pixel a step: its first step rounds the origin to a whole
    // pixel (repainted whole), the next ones move the layer.
    StartViewDrag(300, 200);
    for (int step = 1; step <= 3; ++step) {
        DragViewTo(300 + step, 200 - step);
        EXPECT_EQ(step == 1, KnotView.last.wholeLayer);
        const std::vector<uint8_t> moved = KnotView.layer;
        RepaintWholeKnotLayer();
        EXPECT_TRUE(moved == KnotView.layer) << "drag step " << step;
    }
}

// A whole repaint goes to two threads, each painting half of the rows: the layer is the one a
// single painting of every piece over the whole window gives.
TEST_F(KnotViewTest, TheLayerPaintedOnTwoThreadsIsTheOnePaintedOnOne) {
    MakeLattice(40, 40, 30);   // 3,120 lines, over 6,000 pieces: enough for two painters
    ViewTransform.offsetX = -580.5;   // the origin between two pixels
    ViewTransform.offsetY = -590;
    Win_1_MenuEvent(kItemVueTressee);
    ASSERT_TRUE(KnotView.last.wholeLayer);
    EXPECT_EQ(2, KnotView.last.painters);
    std::vector<const StrandSegment*> all;
    for (const KnotPiece& piece : KnotView.cache.Pieces())
        if (piece.offers > 0) all.push_back(&piece.segment);
    std::vector<uint8_t> alone(KnotView.layer.size(), 0);
    PaintKnotPieces(all, KnotView.mapping, KnotView.style,
                    {alone.data(), KnotView.width, KnotView.height},
                    {0, 0, KnotView.width, KnotView.height});
    EXPECT_TRUE(alone == KnotView.layer);
}

TEST_F(KnotViewTest, EachEditRepaintsAroundItselfWhatAWholeRepaintWouldPaint) {
    MakeLattice(12, 10, 40);   // 440 × 360, centred in the 800 × 600 window
    ViewTransform.offsetX = -220;
    ViewTransform.offsetY = -180;
    Win_1_MenuEvent(kItemVueTressee);
    ASSERT_TRUE(KnotView.last.wholeLayer);
    const int64_t window = int64_t(CanvasBitmap.width) * CanvasBitmap.height;

    auto expectPartialRepaint = [&](const std::string& what, bool knotChanged) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(KnotView.last.wholeLayer);
        if (knotChanged) {
            EXPECT_GT(KnotView.last.pixelsPainted, 0);
            EXPECT_LT(KnotView.last.pixelsPainted, window / 8);
        } else {
            EXPECT_EQ(0, KnotView.last.pixelsPainted);
        }
        const std::vector<uint8_t> repainted = KnotView.layer;
        RepaintWholeKnotLayer();
        EXPECT_TRUE(repainted == KnotView.layer) << "the repaint differs from a whole one";
    };

    // A point carried by the move tool, redrawn at every mouse move.
    Tools.CurrentTool = kToolMovePoint;
    PutMouse(200, 160);
    Win_1_MouseDown(kLeftButton, 0, 0, 0);
    for (int i = 1; i <= 4; ++i) {
        PutMouse(200 + 3 * i, 160 - 2 * i);
        Win_1_MouseMove(0, 0, 0, 0);
        expectPartialRepaint("carried, move " + std::to_string(i), true);
    }
    Win_1_MouseDown(kLeftButton, 0, 0, 0);   // put down
    expectPartialRepaint("put down", false);

    Win_1_KeyDown('Z', kCtrlBit);
    expectPartialRepaint("undo", true);
    Win_1_KeyDown('Y', kCtrlBit);
    expectPartialRepaint("redo", true);

    // A point alone is in no line: the knot stays as it is.
    Tools.CurrentTool = kToolCreatePoint;
    PutMouse(100, 100);
    Win_1_MouseDown(kLeftButton, 0, 0, 0);
    expectPartialRepaint("point created", false);

    // A diagonal across one cell of the lattice.
    Tools.CurrentTool = kToolCreateLine;
    PutMouse(280, 200);
    Win_1_MouseDown(kLeftButton, 0, 0, 0);
    PutMouse(320, 240);
    Win_1_MouseDown(kLeftButton, 0, 0, 0);
    expectPartialRepaint("line drawn", true);

    Tools.CurrentTool = kToolDeletePoints;
    PutMouse(120, 80);
    Win_1_MouseDown(kLeftButton, 0, 0, 0);
    Win_1_MouseUp(kLeftButton, 0, 0, 0);
    expectPartialRepaint("point deleted", true);
}

}  // namespace
