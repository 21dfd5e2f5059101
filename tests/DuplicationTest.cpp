#include <gtest/gtest.h>

#include <vector>

#include "model/Tables.h"
#include "state/Settings.h"
#include "support/EditorFixture.h"
#include "tools/Duplication.h"
#include "tools/Tools.h"

class DuplicationTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Tools.CurrentTool = kToolCreatePoint;
    }
    // Places (x, y) as the point tool does after snapping.
    void CreateAt(double x, double y) {
        ComputeDuplicatedPositions(x, y);
        CreatePointsAtDuplicatedPositions();
    }
};

static std::vector<WorldPosition> Copies() {
    return {Tools.DuplicatedPositions + 1, Tools.DuplicatedPositions + 1 + Tools.DuplicatedCount};
}

TEST_F(DuplicationTest, CopiesInOrderForEachMode) {
    struct Case {
        int32_t mode;
        std::vector<WorldPosition> want;
    };
    // Centre (10, 20), position (13, 24).
    const Case cases[] = {
        {D_NONE, {{13, 24}}},
        {D_H, {{13, 24}, {7, 24}}},
        {D_V, {{13, 24}, {13, 16}}},
        {D_HV, {{13, 24}, {7, 16}, {7, 24}, {13, 16}}},
        {D_DIAGO, {{13, 24}, {7, 16}}},
        {5, {{13, 24}}},
    };
    Tools.DuplicationCentre = {10, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ToolSettings.DuplicationMode = c.mode;
        ComputeDuplicatedPositions(13, 24);
        const std::vector<WorldPosition> got = Copies();
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_DOUBLE_EQ(got[k].x, c.want[k].x) << "copy " << k + 1;
            EXPECT_DOUBLE_EQ(got[k].y, c.want[k].y) << "copy " << k + 1;
        }
    }
}

TEST_F(DuplicationTest, Kaleidoscope) {
    ToolSettings.DuplicationMode = D_KALEIDOSCOPE;
    ToolSettings.KN = 4;
    ComputeDuplicatedPositions(0, 10);
    const WorldPosition want[] = {{0, 10}, {10, 0}, {0, -10}, {-10, 0}};
    ASSERT_EQ(Tools.DuplicatedCount, 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(Tools.DuplicatedPositions[k + 1].x, want[k].x, 1e-9) << k + 1;
        EXPECT_NEAR(Tools.DuplicatedPositions[k + 1].y, want[k].y, 1e-9) << k + 1;
    }
    // Off-centre, and a position in the left half (angle beyond π).
    Tools.DuplicationCentre = {100, 50};
    ToolSettings.KN = 8;
    ComputeDuplicatedPositions(90, 50);
    ASSERT_EQ(Tools.DuplicatedCount, 8);
    EXPECT_NEAR(Tools.DuplicatedPositions[1].x, 90, 1e-9);
    EXPECT_NEAR(Tools.DuplicatedPositions[1].y, 50, 1e-9);
    EXPECT_NEAR(Tools.DuplicatedPositions[3].x, 100, 1e-9);   // a quarter turn on: +y
    EXPECT_NEAR(Tools.DuplicatedPositions[3].y, 60, 1e-9);
    // On the centre every copy is the centre.
    ComputeDuplicatedPositions(100, 50);
    for (int k = 1; k <= 8; ++k) {
        EXPECT_DOUBLE_EQ(Tools.DuplicatedPositions[k].x, 100);
        EXPECT_DOUBLE_EQ(Tools.DuplicatedPositions[k].y, 50);
    }
}

TEST_F(DuplicationTest, TooCloseOnlyForThePointToolWithEls) {
    MakeDrawing({{0, 0}}, {});
    EXPECT_TRUE(IsTooCloseToPoint(3.9, 0));
    EXPECT_FALSE(IsTooCloseToPoint(4, 0));   // strictly closer than DMEP
    SetEls(false);
    EXPECT_FALSE(IsTooCloseToPoint(1, 0));
    SetEls(true);
    Tools.CurrentTool = kToolCreateLine;
    EXPECT_FALSE(IsTooCloseToPoint(1, 0));
}

TEST_F(DuplicationTest, SplittingAtTheFoot) {
    struct Case {
        double x, y;
        int32_t wantPoints, wantLines;
    };
    // One line (0, 0)–(100, 0), PFL on, DMDF 0.05, LMF 5.
    const Case cases[] = {
        {50, 0, 3, 2},     // split in two
        {2, 0, 2, 1},      // a piece would be 2 long
        {50, 10, 2, 1},    // not on the line
        {50, 0.04, 3, 2},  // near enough: the point goes onto the line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        MakeDrawing({{0, 0}, {100, 0}}, {{1, 2}});
        CreateAt(c.x, c.y);
        ASSERT_EQ(Tables.pointCount, c.wantPoints);
        ASSERT_EQ(Tables.lineCount, c.wantLines);
        if (c.wantLines == 2) {
            EXPECT_DOUBLE_EQ(Tables.P[3].x, 50);
            EXPECT_DOUBLE_EQ(Tables.P[3].y, 0);   // on the line, not where clicked
            EXPECT_EQ(Tables.L[1].startPoint, 1);
            EXPECT_EQ(Tables.L[1].endPoint, 3);
            EXPECT_EQ(Tables.L[2].startPoint, 3);
            EXPECT_EQ(Tables.L[2].endPoint, 2);
        }
    }
}

TEST_F(DuplicationTest, WithoutSplittingOrLines) {
    MakeDrawing({{0, 0}, {100, 0}}, {{1, 2}});
    ToolSettings.PFL = kOff;
    CreateAt(50, 0);
    EXPECT_EQ(Tables.pointCount, 3);
    EXPECT_EQ(Tables.lineCount, 1);

    // No lines: a click on the mirror of D_H makes one point, ELS on or off.
    for (bool els : {true, false}) {
        MakeDrawing({}, {});
        ToolSettings.PFL = kOn;
        SetEls(els);
        ToolSettings.DuplicationMode = D_H;
        CreateAt(0, 30);
        EXPECT_EQ(Tables.pointCount, 1) << "ELS " << els;
    }
}

TEST_F(DuplicationTest, ProjectOnSegment) {
    Projection p = ProjectOnSegment(0, 0, 10, 0, 5, 3);
    EXPECT_DOUBLE_EQ(p.distance, 3);
    EXPECT_DOUBLE_EQ(p.qx, 5);
    p = ProjectOnSegment(0, 0, 10, 0, 14, 3);   // beyond the end: the end
    EXPECT_DOUBLE_EQ(p.distance, 5);
    EXPECT_DOUBLE_EQ(p.qx, 10);
    p = ProjectOnSegment(2, 2, 2, 2, 2, 5);     // a zero segment: its point
    EXPECT_DOUBLE_EQ(p.distance, 3);
    EXPECT_DOUBLE_EQ(p.qy, 2);
}

TEST_F(DuplicationTest, FindOrAddPointAndLine) {
    MakeDrawing({{0, 0}, {10, 10}}, {});
    EXPECT_EQ(FindOrAddPoint(0.00009, -0.00009), 1);
    EXPECT_EQ(FindOrAddPoint(0.0001, 0), 3);
    // Two ends on the same point: no line.
    EXPECT_EQ(FindOrAddLine(10, 10, 10.00005, 10), 0);
    EXPECT_EQ(Tables.lineCount, 0);
    // Ends are ordered by y, then x; an existing line is found only in the same orientation.
    EXPECT_EQ(FindOrAddLine(10, 10, 0, 0), 1);
    EXPECT_EQ(Tables.L[1].startPoint, 1);
    EXPECT_EQ(Tables.L[1].endPoint, 2);
    EXPECT_EQ(FindOrAddLine(0, 0, 10, 10), 1);
    Tables.L[1].startPoint = 2;
    Tables.L[1].endPoint = 1;
    EXPECT_EQ(FindOrAddLine(0, 0, 10, 10), 2);
    // New ends are appended, start first.
    EXPECT_EQ(FindOrAddLine(50, 5, 40, 5), 3);
    EXPECT_EQ(Tables.pointCount, 5);
    EXPECT_DOUBLE_EQ(Tables.P[4].x, 40);
    EXPECT_EQ(Tables.L[3].startPoint, 4);
    EXPECT_EQ(Tables.L[3].endPoint, 5);
}

// A full table stops the creation with a message and leaves the drawing as it was.
TEST_F(DuplicationTest, FullTables) {
    MakeDrawing({{0, 0}, {100, 0}}, {{1, 2}});
    Tables.pointCount = kTableCapacity;   // the records above 2 are zero points at (0, 0)
    // FindOrAddLine reports a full table through the tool state and adds nothing.
    EXPECT_EQ(FindOrAddLine(500, 500, 600, 600), 0);
    EXPECT_TRUE(Tools.TableFull);
    EXPECT_EQ(Tables.pointCount, kTableCapacity);
    Tools.TableFull = false;

    // Room for a point but not for a line: the split is taken back, the point too.
    Tables.pointCount = 2;
    Tables.lineCount = kTableCapacity;
    for (int32_t i = 2; i <= kTableCapacity; ++i) Tables.L[i] = Tables.L[1];
    ToolSettings.DuplicationMode = D_H;   // two positions: the second is not tried
    Tools.DuplicationCentre = {0, 0};
    CreateAt(50, 0);
    EXPECT_TRUE(Tools.TableFull);
    EXPECT_EQ(Tables.pointCount, 2);
    EXPECT_EQ(Tables.L[1].endPoint, 2);
    TakeTableFullReport();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text,
              "Le dessin est plein (100000 points ou 100000 lignes au plus).\r\n"
              "L'opération a été interrompue.");
    EXPECT_FALSE(Tools.TableFull);
}
