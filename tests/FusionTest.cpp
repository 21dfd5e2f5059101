#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "model/Tables.h"
#include "model/Undo.h"
#include "shell/MenuCommands.h"
#include "state/Settings.h"
#include "support/EditorFixture.h"
#include "tools/Fusion.h"
#include "tools/Tools.h"
#include "view/Canvas.h"
#include "view/View.h"

class FusionTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        EnsureCanvasSize();
    }
};

static std::set<std::pair<int32_t, int32_t>> LinePairs() {
    std::set<std::pair<int32_t, int32_t>> out;
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        out.insert({Tables.L[i].startPoint, Tables.L[i].endPoint});
    }
    return out;
}

static void ExpectLinesNameExistingPoints() {
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        const LineRecord& l = Tables.L[i];
        ASSERT_TRUE(l.startPoint >= 1 && l.startPoint <= Tables.pointCount) << "line " << i;
        ASSERT_TRUE(l.endPoint >= 1 && l.endPoint <= Tables.pointCount) << "line " << i;
    }
}

TEST_F(FusionTest, DeletePointRenumbersAndRemovesItsLines) {
    // The point in the middle: the last point takes its number in every line.
    MakeDrawing({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {{1, 2}, {2, 4}, {3, 4}, {4, 1}});
    DeletePoint(2);
    EXPECT_EQ(Tables.pointCount, 3);
    EXPECT_DOUBLE_EQ(Tables.P[2].x, 30);
    EXPECT_EQ(LinePairs(), (std::set<std::pair<int32_t, int32_t>>{{3, 2}, {2, 1}}));

    // The last point: nothing renumbered. Its lines are found wherever they are, the last
    // line of the table included (also when that line moves into a freed slot).
    for (auto lines : {std::initializer_list<std::pair<int, int>>{{1, 2}, {1, 3}},
                       {{1, 3}, {1, 2}, {2, 3}, {3, 1}}}) {
        MakeDrawing({{0, 0}, {10, 0}, {20, 0}}, lines);
        DeletePoint(3);
        EXPECT_EQ(Tables.pointCount, 2);
        EXPECT_EQ(LinePairs(), (std::set<std::pair<int32_t, int32_t>>{{1, 2}}));
        ExpectLinesNameExistingPoints();
    }
}

TEST_F(FusionTest, DeleteEveryPointWithinDs) {
    MakeDrawing({{1, 0}, {20, 0}, {0, 2}, {0, 3}}, {{1, 2}, {3, 4}});
    DeletePointsNear(WorldToScreenX(0), WorldToScreenY(0));
    ASSERT_EQ(Tables.pointCount, 2);   // 1 and 2 units away go; exactly DS stays
    EXPECT_DOUBLE_EQ(Tables.P[1].x, 0);
    EXPECT_DOUBLE_EQ(Tables.P[1].y, 3);
    EXPECT_EQ(Tables.lineCount, 0);
}

TEST_F(FusionTest, ThreePointsInARowBecomeOne) {
    MakeDrawing({{0, 0}, {6, 0}, {12, 0}, {100, 0}}, {{1, 4}, {2, 4}, {3, 4}, {1, 2}});
    FuseClosePoints();
    ASSERT_EQ(Tables.pointCount, 2);
    EXPECT_DOUBLE_EQ(Tables.P[1].x, 7.5);   // (3 + 12) / 2: pairwise midpoints
    EXPECT_EQ(Tables.lineCount, 1);          // the line 1–2 vanished, the three became one
    EXPECT_EQ(LinePairs(), (std::set<std::pair<int32_t, int32_t>>{{1, 2}}));
}

TEST_F(FusionTest, LineEndsAfterEachFusion) {
    // One close pair far from a line that runs up and to the left.
    auto make = [] {
        MakeDrawing({{100, 0}, {0, 100}, {300, 300}, {305, 300}}, {{2, 1}, {1, 3}});
    };
    make();
    FuseClosePoints();   // ends by x alone: line 1 starts at (0, 100)
    EXPECT_EQ(Tables.L[1].startPoint, 2);
    EXPECT_EQ(Tables.L[1].endPoint, 1);
    make();
    FusePointsInZone(200, 200, 400, 400, false);   // end order: the smaller y first
    EXPECT_EQ(Tables.pointCount, 3);
    EXPECT_EQ(Tables.L[1].startPoint, 1);
    EXPECT_EQ(Tables.L[1].endPoint, 2);
}

TEST_F(FusionTest, ZoneFusionKeepsToTheZone) {
    MakeDrawing({{0, 0}, {5, 0}, {50, 0}, {55, 0}}, {});
    FusePointsInZone(40, -10, 60, 10, false);
    ASSERT_EQ(Tables.pointCount, 3);
    EXPECT_DOUBLE_EQ(Tables.P[3].x, 52.5);
    EXPECT_DOUBLE_EQ(Tables.P[2].x, 5);
}

TEST_F(FusionTest, AllPointsOfTheZoneIntoOne) {
    // The last point of the table is in the zone: it is merged like the others.
    MakeDrawing({{100, 100}, {0, 0}, {200, 200}, {30, 0}, {0, 30}},
                {{1, 2}, {2, 4}, {4, 5}, {5, 3}, {3, 1}});
    FusePointsInZone(-1, -1, 31, 31, true);
    ASSERT_EQ(Tables.pointCount, 3);
    EXPECT_DOUBLE_EQ(Tables.P[2].x, 10);
    EXPECT_DOUBLE_EQ(Tables.P[2].y, 10);
    EXPECT_EQ(Tables.lineCount, 3);
    ExpectLinesNameExistingPoints();

    // One point: it stays where it is. None: the message, and nothing changes.
    MakeDrawing({{3, 4}}, {});
    FusePointsInZone(0, 0, 10, 10, true);
    EXPECT_DOUBLE_EQ(Tables.P[1].x, 3);
    EXPECT_TRUE(fake.messages.empty());
    FusePointsInZone(20, 20, 30, 30, true);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, "Aucun point à fusionner dans la zone sélectionnée");
    EXPECT_EQ(Tables.pointCount, 1);
}

// The progress shows at the first step and then whenever 15 ms have passed since it last
// showed: with a clock that stands still, once in the whole fusion (of several passes).
TEST_F(FusionTest, ShowsItsProgressAtTheFirstStepAndEvery15Ms) {
    fake.SetVisible(4, true);
    auto shownProgress = [&] {
        int n = 0;
        for (const auto& t : fake.texts)
            n += t.window == 4 && t.text.find("Fusion : Scan des points") != std::string::npos;
        return n;
    };
    struct Case {
        double tick;   // how far the clock moves at each reading
        int shown;
    } cases[] = {{0, 1}, {0.016, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        MakeDrawing({{0, 0}, {100, 0}, {200, 0}, {300, 0}}, {});
        fake.texts.clear();
        fake.tick = c.tick;
        FuseClosePoints();   // one pass, points 1 to 3
        EXPECT_EQ(shownProgress(), c.shown);
    }
    fake.tick = 0;
    fake.texts.clear();
    MakeDrawing({{0, 0}, {4, 0}, {8, 0}, {12, 0}, {100, 0}}, {});
    FuseClosePoints();   // two passes that merge, one that does not
    EXPECT_EQ(Tables.pointCount, 2);
    EXPECT_EQ(shownProgress(), 1);
}

TEST_F(FusionTest, MenuCommand) {
    MakeDrawing({{0, 0}, {4, 0}}, {});
    PushSnapshot();
    Win_1_MenuEvent(330);
    EXPECT_EQ(Tables.pointCount, 1);
    EXPECT_EQ(UndoHistory.snapshotCount, 2);
}

TEST_F(FusionTest, ProgressText) {
    fake.SetVisible(4, true);
    MakeDrawing({{0, 0}, {100, 0}, {200, 0}}, {});
    fake.texts.clear();
    fake.tick = 0.016;   // shown at every step
    FuseClosePoints();
    std::string shown;
    for (const auto& t : fake.texts) {
        if (t.window == 4) shown += t.text + "\n";
    }
    EXPECT_NE(shown.find("Fusion : Scan des points 33.33%"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Fusion : Scan des points 66.67%"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Fusions effectuées : 0"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Points :  3"), std::string::npos) << shown;
}

// The fusion runs to its end within the command; what the information window shows then is
// the status of the redrawn main window, not a progress left behind.
TEST_F(FusionTest, TheInformationWindowEndsOnTheStatus) {
    fake.SetVisible(4, true);
    MakeDrawing({{0, 0}, {4, 0}, {100, 0}}, {{1, 3}});
    fake.tick = 0.016;
    fake.texts.clear();
    Win_1_MenuEvent(330);
    EXPECT_EQ(Tables.pointCount, 2);
    ASSERT_FALSE(fake.texts.empty());
    size_t lastProgress = 0;
    for (size_t i = 0; i < fake.texts.size(); ++i)
        if (fake.texts[i].text.find("Fusion : Scan des points") != std::string::npos) lastProgress = i + 1;
    ASSERT_GT(lastProgress, 0u) << "the progress was shown";
    bool statusAfter = false;
    for (size_t i = lastProgress; i < fake.texts.size(); ++i)
        statusAfter |= fake.texts[i].window == 4 && !fake.texts[i].text.empty() &&
                       fake.texts[i].text.find_first_not_of(' ') != std::string::npos;
    EXPECT_TRUE(statusAfter) << "the status of the redraw comes after the last progress";
}
