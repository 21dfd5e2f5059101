// The geometric functions of the renderer and the link phase on small drawings.
#include <gtest/gtest.h>

#include <cmath>

#include "render/Geometry.h"
#include "render/Render.h"
#include "support/EditorFixture.h"

namespace {

struct AngleCase {
    double x2, y2, expected;
};

TEST(GeometryTest, SegmentAngleOfTheAxesAndOfAZeroSegment) {
    const AngleCase cases[] = {
        {0, 1, 0},              {1, 0, kPi / 2},        {0, -1, kPi},
        {-1, 0, 3 * kPi / 2},   {0, 0, 0},              {1, 1, kPi / 4},
        {-1, -1, 5 * kPi / 4},  {1, -1, 3 * kPi / 4},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "to (" << c.x2 << ", " << c.y2 << ")");
        const double a = SegmentAngle(0, 0, c.x2, c.y2);
        EXPECT_NEAR(a, c.expected, 1e-12);
        EXPECT_GE(a, 0);
        EXPECT_LT(a, kTwoPi);
    }
}

TEST(GeometryTest, TurnAngleBringsTheDifferenceIntoHalfATurn) {
    struct Case {
        double a1, a2, expected;
    } cases[] = {
        {0.1, 6.2, 6.2 - 0.1 - kTwoPi},   // about -0.18
        {6.2, 0.1, 0.1 - 6.2 + kTwoPi},
        {1.0, 2.0, 1.0},
        {4.0, 3.0, -1.0},
        {0.5, 0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a1 << " -> " << c.a2);
        const double t = TurnAngle(0, 0, std::sin(c.a1), std::cos(c.a1), std::sin(c.a2),
                                   std::cos(c.a2));
        EXPECT_NEAR(t, c.expected, 1e-9);
    }
    EXPECT_NEAR(TurnAngle(0, 0, std::sin(0.1), std::cos(0.1), std::sin(6.2), std::cos(6.2)),
                -0.183, 1e-3);
}

TEST(GeometryTest, CornerWeightAndCrossingTangent) {
    EXPECT_EQ(CornerWeight(0.1), 1);
    EXPECT_EQ(CornerWeight(0.9), 0);
    EXPECT_NEAR(CornerWeight(0.5), 0.5, 1e-12);
    EXPECT_NEAR(CornerWeight(1.0 / 3), 0.7778, 1e-4);
    // Coming down the y axis and going on to the right: the mean direction is diagonal.
    EXPECT_NEAR(CrossingTangent({0, -1}, {0, 0}, {5, 0}), kPi / 4, 1e-12);
    EXPECT_EQ(CrossingTangent({0, -1}, {0, 0}, {0, 0}), 0);
}

// ---------------------------------------------------------------------------------------------
// The link phase on the fixtures
// ---------------------------------------------------------------------------------------------

class LinkTest : public EditorTest {};

// The square A (0, 0), B (10, 0), C (10, 10), D (0, 10), lines A–B, B–C, C–D, D–A.
void MakeSquare() { MakeDrawing({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}); }

TEST_F(LinkTest, SquareLinksTurnsWeightsAndCorners) {
    MakeSquare();
    fake.screen = {300, 300};
    StartRender();
    ASSERT_TRUE(fake.FinishRenderJob());
    ASSERT_EQ(Tables.lineCount, 4);
    const std::pair<int, int> ends[] = {{1, 2}, {2, 3}, {4, 3}, {1, 4}};   // A→B, B→C, D→C, A→D
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Tables.L[i + 1].startPoint, ends[i].first) << "line " << i + 1;
        EXPECT_EQ(Tables.L[i + 1].endPoint, ends[i].second) << "line " << i + 1;
    }
    const LineRecord& ab = Tables.L[1];
    EXPECT_EQ(ab.linkStartPos, 4);
    EXPECT_EQ(ab.linkStartNeg, 4);
    EXPECT_EQ(ab.kindStartPos, kLinkStartStart);
    EXPECT_EQ(ab.kindStartNeg, kLinkStartStart);
    EXPECT_EQ(ab.linkEndPos, 2);
    EXPECT_EQ(ab.linkEndNeg, 2);
    EXPECT_EQ(ab.kindEndPos, kLinkStartEnd);
    EXPECT_EQ(ab.kindEndNeg, kLinkStartEnd);

    const DrawingView d = LiveTables();
    EXPECT_NEAR(LineTurn(d, 1, 4), -kPi / 2, 1e-12);
    EXPECT_NEAR(LineTurn(d, 1, 2), kPi / 2, 1e-12);
    EXPECT_NEAR(PositiveSweep(d, 1, 4), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(ab.weightStartPos, 0.0833, 1e-4);
    EXPECT_NEAR(ab.weightStartNeg, 0.9167, 1e-4);
    EXPECT_NEAR(ab.cornerStartPosX, -3.5355, 1e-4);   // outside the square
    EXPECT_NEAR(ab.cornerStartPosY, -3.5355, 1e-4);
    EXPECT_NEAR(ab.cornerStartNegX, 3.5355, 1e-4);    // inside
    EXPECT_NEAR(ab.cornerStartNegY, 3.5355, 1e-4);
    EXPECT_EQ(double(ab.crossing1X), 5);
    EXPECT_EQ(double(ab.crossing1Y), 0);
    EXPECT_EQ(double(ab.crossing2X), 5);
    EXPECT_EQ(double(ab.capStartX), -5);
    EXPECT_EQ(double(ab.capEndX), 15);
}

TEST_F(LinkTest, LoneLineHasNoNeighboursAndDiagonalTangents) {
    MakeDrawing({{0, 0}, {10, 0}}, {{1, 2}});
    Tables.L[1].linkStartPos = 77;   // left over from an older render: not rewritten
    fake.screen = {300, 300};
    StartRender();
    ASSERT_TRUE(fake.FinishRenderJob());
    const LineRecord& r = Tables.L[1];
    EXPECT_EQ(r.kindStartPos, 0);
    EXPECT_EQ(r.kindStartNeg, 0);
    EXPECT_EQ(r.kindEndPos, 0);
    EXPECT_EQ(r.kindEndNeg, 0);
    EXPECT_EQ(r.linkStartPos, 77);
    EXPECT_NEAR(r.tangent1, kPi / 2 - kPi / 4, 1e-12);
    EXPECT_NEAR(r.tangent2, kPi / 2 + kPi / 4, 1e-12);
    EXPECT_EQ(double(r.weightStartPos), 1);
    EXPECT_EQ(double(r.weightStartNeg), 1);
    EXPECT_EQ(double(r.weightEndPos), 1);
    EXPECT_EQ(double(r.weightEndNeg), 1);
    EXPECT_EQ(double(r.capStartX), -5);
    EXPECT_EQ(double(r.capEndX), 15);
    EXPECT_EQ(double(r.capEndY), 0);
    // The box is widened by the line's own length on every side: 30 × 20 units.
    EXPECT_EQ(Render.RenderWidth, 300);
    EXPECT_EQ(Render.RenderHeight, 200);
    EXPECT_DOUBLE_EQ(Render.RenderScale, 10);
}

TEST_F(LinkTest, TwoLinesMeetingAtOnePoint) {
    MakeDrawing({{0, 0}, {10, 0}, {0, 10}}, {{1, 2}, {1, 3}});
    RenderDrawing copy = TakeRenderCopy();
    const DrawingView d = copy.View();
    for (Sense s : {Sense::Positive, Sense::Negative}) {
        EXPECT_EQ(FindNeighbour(d, LineAdjacency(d), 1, LineEnd::Start, s).line, 2);
        EXPECT_EQ(FindNeighbour(d, LineAdjacency(d), 2, LineEnd::Start, s).line, 1);
        EXPECT_EQ(FindNeighbour(d, LineAdjacency(d), 1, LineEnd::End, s).line, 0);
        EXPECT_EQ(FindNeighbour(d, LineAdjacency(d), 1, LineEnd::End, s).kind, 0);
    }
}

TEST_F(LinkTest, ThreeLinesAtOneHundredTwentyDegrees) {
    // Centre O and three points at angles 0, 2π/3 and 4π/3 (angle θ points to (sin θ, cos θ)).
    const double r = 10;
    MakeDrawing({{0, 0},
                 {r * std::sin(0.0), r * std::cos(0.0)},
                 {r * std::sin(2 * kPi / 3), r * std::cos(2 * kPi / 3)},
                 {r * std::sin(4 * kPi / 3), r * std::cos(4 * kPi / 3)}},
                {{1, 2}, {1, 3}, {1, 4}});
    NormaliseLines();
    RenderDrawing copy = TakeRenderCopy();
    const DrawingView d = copy.View();
    // Line k goes to point k + 1; the next counter-clockwise on the screen is the next angle.
    const int nextCcw[4] = {0, 2, 3, 1}, nextCw[4] = {0, 3, 1, 2};
    for (int line = 1; line <= 3; ++line) {
        SCOPED_TRACE(testing::Message() << "line " << line);
        const LineEnd atO = copy.L[line].startPoint == 1 ? LineEnd::Start : LineEnd::End;
        EXPECT_EQ(FindNeighbour(d, LineAdjacency(d), line, atO, Sense::Positive).line, nextCcw[line]);
        EXPECT_EQ(FindNeighbour(d, LineAdjacency(d), line, atO, Sense::Negative).line, nextCw[line]);
        LineRecord rec = copy.L[line];
        LinkLine(d, LineAdjacency(d), line, rec);
        const double wp = atO == LineEnd::Start ? rec.weightStartPos : rec.weightEndPos;
        const double wn = atO == LineEnd::Start ? rec.weightStartNeg : rec.weightEndNeg;
        EXPECT_NEAR(wp, 0.78, 0.005);
        EXPECT_NEAR(wn, 0.78, 0.005);
    }
}

TEST_F(LinkTest, NeighbourTiesKeepTheEarlierLineAndZeroTurnsNeverReplace) {
    // About point 1: line 1 goes right, lines 2 and 3 go down to two points at the same
    // position (equal turns), line 4 goes left.
    MakeDrawing({{0, 0}, {10, 0}, {0, 10}, {0, 10}, {-10, 0}}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}});
    {
        RenderDrawing copy = TakeRenderCopy();
        const DrawingView d = copy.View();
        // From line 1: lines 2 and 3 turn -π/2 (a tie: line 2 stays), line 4 turns π.
        EXPECT_EQ(FindNeighbour(d, LineAdjacency(d), 1, LineEnd::Start, Sense::Positive).line, 4);
        EXPECT_EQ(FindNeighbour(d, LineAdjacency(d), 1, LineEnd::Start, Sense::Negative).line, 2);
        // From line 2: line 1 turns π/2, line 3 turns 0 (never replaces), line 4 -π/2.
        const Neighbour pos = FindNeighbour(d, LineAdjacency(d), 2, LineEnd::Start, Sense::Positive);
        EXPECT_EQ(pos.line, 1);
        EXPECT_EQ(pos.kind, kLinkStartStart);
        EXPECT_EQ(FindNeighbour(d, LineAdjacency(d), 2, LineEnd::Start, Sense::Negative).line, 4);
    }
    // A first candidate with turn 0 is never replaced: from line 2, line 1 comes first.
    MakeDrawing({{0, 0}, {10, 0}, {0, 10}, {0, 10}}, {{1, 3}, {1, 4}, {1, 2}});
    RenderDrawing copy = TakeRenderCopy();
    const DrawingView d = copy.View();
    EXPECT_EQ(FindNeighbour(d, LineAdjacency(d), 2, LineEnd::Start, Sense::Positive).line, 1);
    EXPECT_EQ(FindNeighbour(d, LineAdjacency(d), 2, LineEnd::Start, Sense::Negative).line, 1);
}

TEST_F(LinkTest, SelfLinesAndDamagedPointNumbersDoNotBreakTheLinks) {
    MakeDrawing({{0, 0}, {10, 0}}, {{1, 2}, {2, 2}});
    Tables.L[3].startPoint = 1;   // beyond the count: must not be read
    Tables.L[2].endPoint = 2;
    RenderDrawing copy = TakeRenderCopy();
    copy.L[1].endPoint = 99;      // a damaged record reads as point (0, 0)
    const DrawingView d = copy.View();
    for (int line = 1; line <= 2; ++line) {
        LineRecord rec = copy.L[line];
        LinkLine(d, LineAdjacency(d), line, rec);
        EXPECT_TRUE(std::isfinite(rec.tangent1));
        EXPECT_TRUE(std::isfinite(rec.tangent2));
    }
}

}  // namespace
