// Fitting the view to the drawing: after "Ouvrir" and an open from the command line, on Home
// and on "Ajuster la vue", through the handlers the events reach.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "shell/FileCommands.h"
#include "shell/Keys.h"
#include "shell/MenuCommands.h"
#include "state/Settings.h"
#include "state/Windows.h"
#include "support/EditorFixture.h"
#include "support/ScratchFolder.h"
#include "support/TestBitmaps.h"
#include "tools/Tools.h"
#include "view/Canvas.h"
#include "view/Redraw.h"
#include "view/View.h"

namespace fs = std::filesystem;

namespace {

class FitViewTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        dir = FreshTestFolder("fit");
    }
    // A view far from any fit, so that a route that forgets to fit shows.
    static void ScrambleView() {
        ViewTransform.zoomLevel = 3;
        ViewTransform.zoom = 2.5;
        ViewTransform.offsetX = 123;
        ViewTransform.offsetY = -77;
    }
    fs::path dir;
};

enum class Route { Ouvrir, CommandLine, Home, MenuItem };

struct Point {
    double x, y;
};

// Win_1 is 800 × 600: the points must fit in 768 × 568.
struct FitCase {
    const char* name;
    std::vector<Point> points;
    int32_t level;
    double offsetX, offsetY;
};

const double kHuge = std::numeric_limits<double>::max();

const FitCase kFitCases[] = {
    {"empty: the start view", {}, 0, 0, 0},
    // 100 × 50: 7.5 × 100 = 750 fits, 8 × 100 = 800 does not.
    {"small, zoomed in", {{-50, -25}, {50, 25}, {0, 10}}, 13, 0, 0},
    {"one point: the largest level", {{30, 40}}, 20, -330, -440},
    // 5000 × 1000: 1/7 gives 714 pixels, 1/6 gives 833.
    {"large, zoomed out", {{-2500, -500}, {2500, 500}}, -6, 0, 0},
    // 400 × 300 centred on (1200, 2150): 1.5 gives 450 pixels high, 2 gives 600.
    {"off-centre", {{1000, 2000}, {1400, 2300}, {1100, 2100}}, 1, -1800, -3225},
    {"exactly the window's room", {{0, 0}, {768, 0}}, 0, -384, 0},
    // Too wide for the smallest level: that level, still centred.
    {"beyond every level", {{0, 0}, {1000000, 0}}, -20, -500000.0 / 21, 0},
    // Symmetric about 0 but for the rounding of a cosine: centred on 0 itself. 173.2 × 150:
    // 3.5 gives 525 pixels high, 4 gives 600.
    {"symmetric but for rounding", {{-86.60254037844386, 50}, {86.60254037844388, 50}, {0, -100}},
     5, 0, 87.5},
    // A spread that overflows a double: no level, and a centre that does not overflow.
    {"overflowing spread", {{-kHuge, 0}, {kHuge, 0}}, -20, 0, 0},
};

void Make(const std::vector<Point>& points) {
    MakeDrawing({}, {});
    for (const Point& p : points) AppendPoint(p.x, p.y);
    if (points.size() >= 2) AppendLine(1, 2);
}

}  // namespace

TEST_F(FitViewTest, EveryRouteShowsTheWholeDrawingAtTheLargestLevelCentred) {
    for (Route route : {Route::Ouvrir, Route::CommandLine, Route::Home, Route::MenuItem}) {
        for (const FitCase& c : kFitCases) {
            SCOPED_TRACE(std::string(c.name) + ", route " + std::to_string(int(route)));
            const std::string file = (dir / "dessin.Ent").string();
            Make(c.points);
            if (route == Route::Ouvrir || route == Route::CommandLine) {
                fs::remove(file);
                ASSERT_TRUE(SaveDrawing(file));
                fake.messages.clear();
                MakeDrawing({{7, 7}}, {});   // another drawing on screen
            }
            ScrambleView();
            const int presents = fake.windows[1].presents;
            switch (route) {
                case Route::Ouvrir:
                    fake.dialogAnswers = {file};
                    Win_1_MenuEvent(kItemOuvrir);
                    break;
                case Route::CommandLine: OpenDrawingAtStart(file); break;
                case Route::Home: Win_1_KeyDown(kKeyHome, 0); break;
                case Route::MenuItem: Win_1_MenuEvent(kItemFitView); break;
            }
            fake.messageAnswers.clear();
            ASSERT_EQ(int32_t(c.points.size()), Tables.pointCount);
            EXPECT_EQ(c.level, ViewTransform.zoomLevel);
            EXPECT_DOUBLE_EQ(ZoomOfLevel(c.level), ViewTransform.zoom);
            EXPECT_DOUBLE_EQ(c.offsetX, ViewTransform.offsetX);
            EXPECT_DOUBLE_EQ(c.offsetY, ViewTransform.offsetY);
            EXPECT_GT(fake.windows[1].presents, presents) << "the new view is shown";
            // Every point of a drawing that fits lies inside the window, clear of its edges.
            if (c.level > kZoomLevelMin)
                for (int32_t i = 1; i <= Tables.pointCount; ++i) {
                    EXPECT_GE(WorldToScreenX(Tables.P[i].x), kFitMargin);
                    EXPECT_LE(WorldToScreenX(Tables.P[i].x), CanvasBitmap.width - kFitMargin);
                    EXPECT_GE(WorldToScreenY(Tables.P[i].y), kFitMargin);
                    EXPECT_LE(WorldToScreenY(Tables.P[i].y), CanvasBitmap.height - kFitMargin);
                }
            // The information window shows a plain 0, never "-0".
            EXPECT_FALSE(std::signbit(ViewTransform.offsetX) && ViewTransform.offsetX == 0);
            EXPECT_FALSE(std::signbit(ViewTransform.offsetY) && ViewTransform.offsetY == 0);
        }
    }
}

TEST_F(FitViewTest, FollowsTheWindowsSize) {
    MakeDrawing({{0, 0}, {100, 100}}, {{1, 2}});
    fake.SetClientSize(1, 300, 1000);   // room 268 wide: 2.5 gives 250, 3 gives 300
    Win_1_KeyDown(kKeyHome, 0);
    EXPECT_EQ(3, ViewTransform.zoomLevel);
    EXPECT_DOUBLE_EQ(-125, ViewTransform.offsetX);
}

TEST_F(FitViewTest, HomeWithCtrlOrAltAndARefusedFileLeaveTheView) {
    MakeDrawing({{0, 0}, {10, 10}}, {{1, 2}});
    ScrambleView();
    Win_1_KeyDown(kKeyHome, kCtrlBit);
    Win_1_KeyDown(kKeyHome, kAltBit);
    EXPECT_EQ(3, ViewTransform.zoomLevel);
    EXPECT_EQ(123, ViewTransform.offsetX);

    const std::string bad = (dir / "mauvais.Ent").string();
    std::ofstream(bad) << "pas un dessin";
    fake.dialogAnswers = {bad};
    Win_1_MenuEvent(kItemOuvrir);
    ASSERT_EQ(1u, fake.messages.size());   // the refusal
    EXPECT_EQ(2, Tables.pointCount);
    EXPECT_EQ(3, ViewTransform.zoomLevel);
    EXPECT_EQ(123, ViewTransform.offsetX);
}

TEST_F(FitViewTest, AnOpenForgetsTheToolsHoldOnTheOldDrawing) {
    const std::string file = (dir / "petit.Ent").string();
    MakeDrawing({{0, 0}}, {});
    ASSERT_TRUE(SaveDrawing(file));
    MakeDrawing({{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {});
    Tools.FirstPointCount = 1;   // a line begun at point 4, which the opened drawing lacks
    Tools.CarriedPoint = 4;
    fake.dialogAnswers = {file};
    Win_1_MenuEvent(kItemOuvrir);
    ASSERT_EQ(1, Tables.pointCount);
    EXPECT_EQ(0, Tools.FirstPointCount);
    EXPECT_EQ(0, Tools.CarriedPoint);
}

// The side windows stand over the main window: the drawing is fitted into the part of it
// they leave visible, with the cuts that give it the largest size. Win_1's client area is
// 800 × 600, below its caption and inside its frame; the toolbox covers its columns 590..799
// of rows 0..129 and the information window its columns 540..799 of rows 430..599.
TEST_F(FitViewTest, TheDrawingIsFittedBesideTheSideWindows) {
    const struct {
        const char* name;
        std::vector<Point> points;
        bool toolbox, info;          // shown over the main window
        bool cover;                  // the information window covers all but a strip
        int32_t level;
        double offsetX, offsetY;
    } cases[] = {
        // Beside both: 540 × 600, room 508 × 568: 5 fits, 5.5 does not; centred on (270, 300).
        {"square, beside both", {{0, 0}, {100, 100}}, true, true, false, 8, -380, -250},
        // Between them: 800 × 300 (rows 130..429), room 768 × 268; centred on (400, 280).
        {"wide, between them", {{0, 0}, {750, 100}}, true, true, false, 0, -375, -70},
        // Only the information window: beside it as well.
        {"square, beside one", {{0, 0}, {100, 100}}, false, true, false, 8, -380, -250},
        // Hidden windows take no room: the whole area, 768 × 568.
        {"square, none shown", {{0, 0}, {100, 100}}, false, false, false, 9, -275, -275},
        // A window that leaves less than a third of the area is not avoided.
        {"square, nearly covered", {{0, 0}, {100, 100}}, false, true, true, 9, -275, -275},
    };
    const IntRect main = fake.OuterRect(1);
    const int left = main.left + 8, top = main.top + 23;   // the client area on the screen
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.SetClientSize(2, 194, 99);    // outer 210 × 130
        fake.MoveWindow(2, left + 800 - 210, top);
        if (c.cover) {
            fake.SetClientSize(4, 684, 569);   // outer 700 × 600: columns 100..799
            fake.MoveWindow(4, left + 100, top);
        } else {
            fake.SetClientSize(4, 244, 139);   // outer 260 × 170
            fake.MoveWindow(4, left + 800 - 260, top + 600 - 170);
        }
        fake.SetVisible(2, c.toolbox);
        fake.SetVisible(4, c.info);
        Make(c.points);
        ScrambleView();
        Win_1_KeyDown(kKeyHome, 0);
        EXPECT_EQ(c.level, ViewTransform.zoomLevel);
        EXPECT_DOUBLE_EQ(c.offsetX, ViewTransform.offsetX);
        EXPECT_DOUBLE_EQ(c.offsetY, ViewTransform.offsetY);
    }
}

// The line tool's cursor mark sits where the mouse was, in the drawing's units: after
// "Ouvrir" or Home has changed the view, no mark of the old place stays on the picture; it
// comes back where the mouse is at its next move.
TEST_F(FitViewTest, NoCursorMarkOfTheOldViewStaysAfterAnOpenOrHome) {
    const std::string file = (dir / "carre.Ent").string();
    MakeDrawing({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    ASSERT_TRUE(SaveDrawing(file));
    MakeDrawing({{0, 0}, {300, 200}}, {{1, 2}});
    ToolSettings.SnapTargets = 0;   // a free cursor: the grey mark
    Tools.CurrentTool = kToolCreateLine;
    fake.mouse[1] = {450, 350};     // (50, 50) in the start view: the square's middle later
    Win_1_MouseMove(0, 0, 450, 350);
    fake.dialogAnswers = {file};
    Win_1_MenuEvent(kItemOuvrir);
    ASSERT_EQ(4, Tables.pointCount);
    const std::vector<uint32_t> shown = fake.windows[1].pixels;
    Tools.CurrentTool = 0;   // the same picture without any tool's marks
    RedrawMainWindow();
    EXPECT_TRUE(shown == fake.windows[1].pixels) << "a mark of the old view stays";

    Tools.CurrentTool = kToolCreateLine;
    Win_1_MouseMove(0, 0, 450, 350);
    EXPECT_EQ(0x646464u, fake.windows[1].pixels[350 * 800 + 450]);   // the grey mark

    ViewTransform.offsetX += 97;   // the view moved away; Home brings it back
    Win_1_KeyDown(kKeyHome, 0);
    EXPECT_TRUE(shown == fake.windows[1].pixels) << "a mark of the old view stays";
}
