#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cmath>
#include <numeric>
#include <set>
#include <tuple>
#include <vector>

#include "model/Tables.h"
#include "model/Undo.h"
#include "shell/Keys.h"
#include "state/Settings.h"
#include "support/EditorFixture.h"
#include "support/GeneratedDrawings.h"
#include "tools/Duplication.h"
#include "tools/Lines.h"
#include "tools/Tools.h"
#include "view/Canvas.h"
#include "view/View.h"

class LineToolTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        EnsureCanvasSize();
        Tools.CurrentTool = kToolCreateLine;
    }
    // One line from the line tool's two stored clicks, without duplication.
    void DrawLine(double x1, double y1, double x2, double y2) {
        Tools.FirstPoints[1] = {x1, y1};
        Tools.EndPoints[1] = {x2, y2};
        Tools.FirstPointCount = Tools.EndPointCount = 1;
        CreatePendingLines();
        Tools.FirstPointCount = Tools.EndPointCount = 0;
    }
    // A left click of the line tool at a world position, through the handlers.
    void ClickAt(double x, double y) {
        const double sx = WorldToScreenX(x), sy = WorldToScreenY(y);
        fake.mouse[1] = {sx, sy};
        fake.mouseButtons = kLeftButton;
        Win_1_MouseDown(kLeftButton, 0, sx, sy);
        fake.mouseButtons = 0;
        Win_1_MouseUp(kLeftButton, 0, sx, sy);
    }
};

using Segment = std::tuple<double, double, double, double>;

// The drawing's lines as segments between positions, each with its ends in a fixed order, so
// that two drawings compare whatever their numbering.
static std::multiset<Segment> Segments() {
    std::multiset<Segment> out;
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        const PointRecord& a = Tables.P[Tables.L[i].startPoint];
        const PointRecord& b = Tables.P[Tables.L[i].endPoint];
        Segment s{a.x, a.y, b.x, b.y};
        Segment r{b.x, b.y, a.x, a.y};
        out.insert(std::min(s, r));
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

// The drawing's segments with their coordinates rounded, for copies computed by rotation.
static std::multiset<Segment> RoundedSegments() {
    std::multiset<Segment> out;
    auto round = [](double v) { return std::round(v * 1e9) / 1e9 + 0.0; };
    for (auto [x1, y1, x2, y2] : Segments()) {
        const Segment s{round(x1), round(y1), round(x2), round(y2)};
        out.insert(std::min(s, Segment{std::get<2>(s), std::get<3>(s), std::get<0>(s), std::get<1>(s)}));
    }
    return out;
}

// No two lines share a stretch, and two lines that cross do so at an end of both.
static void ExpectEachStretchHeldOnce() {
    constexpr double kNearEnd = 1e-3;
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        const PointRecord& a1 = Tables.P[Tables.L[i].startPoint];
        const PointRecord& a2 = Tables.P[Tables.L[i].endPoint];
        const double ax = a2.x - a1.x, ay = a2.y - a1.y, la = std::hypot(ax, ay);
        for (int32_t j = i + 1; j <= Tables.lineCount; ++j) {
            const PointRecord& b1 = Tables.P[Tables.L[j].startPoint];
            const PointRecord& b2 = Tables.P[Tables.L[j].endPoint];
            const double bx = b2.x - b1.x, by = b2.y - b1.y, lb = std::hypot(bx, by);
            const double cross = ax * by - ay * bx;
            const double wx = b1.x - a1.x, wy = b1.y - a1.y;
            if (std::fabs(cross) > 1e-6 * la * lb) {
                const double t = (wx * by - wy * bx) / cross, u = (wx * ay - wy * ax) / cross;
                const bool inside = t * la > kNearEnd && (1 - t) * la > kNearEnd &&
                                    u * lb > kNearEnd && (1 - u) * lb > kNearEnd;
                EXPECT_FALSE(inside) << "lines " << i << " and " << j << " cross inside both";
                continue;
            }
            // Parallel: along each other when both ends of j lie on the line through i.
            const double off1 = std::fabs(ax * wy - ay * wx) / la;
            const double off2 = std::fabs(ax * (b2.y - a1.y) - ay * (b2.x - a1.x)) / la;
            if (!(off1 < 1e-6 && off2 < 1e-6)) continue;
            const double s1 = (ax * wx + ay * wy) / la;
            const double s2 = (ax * (b2.x - a1.x) + ay * (b2.y - a1.y)) / la;
            const double shared = std::min(la, std::max(s1, s2)) - std::max(0.0, std::min(s1, s2));
            EXPECT_LE(shared, kNearEnd) << "lines " << i << " and " << j << " share a stretch";
        }
    }
}

TEST_F(LineToolTest, SegmentIntersection) {
    struct Case {
        const char* name;
        double s[8];
        bool hit;
        double qx, qy;
        bool along;       // segments along each other: (rx, ry) is the shared stretch's other end
        double rx, ry;
    };
    const Case cases[] = {
        {"cross", {0, -10, 0, 10, -10, 0, 10, 0}, true, 0, 0, false, 0, 0},
        {"apart", {0, -10, 0, 10, 5, 0, 10, 0}, false, 0, 0, false, 0, 0},
        {"end on the other (T)", {0, 0, 0, 10, -10, 0, 10, 0}, true, 0, 0, false, 0, 0},
        {"parallel apart", {0, 0, 10, 0, 0, 1, 10, 1}, false, 0, 0, false, 0, 0},
        {"collinear, ends touching", {0, 0, 10, 0, 10, 0, 20, 0}, true, 10, 0, false, 0, 0},
        {"collinear: P1, then P4", {5, 0, 15, 0, 0, 0, 10, 0}, true, 5, 0, true, 10, 0},
        {"collinear: P2, then P3", {-5, 0, 8, 0, 2, 0, 20, 0}, true, 8, 0, true, 2, 0},
        {"collinear: P3, then P4", {-5, 0, 8, 0, 2, 0, 6, 0}, true, 2, 0, true, 6, 0},
        {"collinear, the same ends", {0, 0, 10, 0, 10, 0, 0, 0}, true, 0, 0, true, 10, 0},
        {"shallow crossing at an end", {0, 0, 10, 0, -5, 0.01, 5, 0}, true, 5, 0, false, 0, 0},
        {"tiny crossing", {0, -0.1, 0, 0.1, -0.1, 0, 0.1, 0}, true, 0, 0, false, 0, 0},
        {"long, nearly parallel crossing", {0, 0, 1000, 0, 0, -0.00005, 1000, 0.00005}, true, 500, 0,
         false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& s = c.s;
        const SegmentHit h = SegmentIntersection(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
        EXPECT_EQ(h.hit, c.hit);
        EXPECT_EQ(h.alongEachOther, c.along);
        if (c.hit) {
            EXPECT_NEAR(h.qx, c.qx, 1e-9);
            EXPECT_NEAR(h.qy, c.qy, 1e-12);
        }
        if (c.along) {
            EXPECT_EQ(h.rx, c.rx);
            EXPECT_EQ(h.ry, c.ry);
        }
    }
}

TEST_F(LineToolTest, CutsWhereLinesMeet) {
    struct Case {
        const char* name;
        double newLine[4];
        std::multiset<Segment> want;
        size_t markers;
    };
    // The existing line runs from (-10, 0) to (10, 0). Along it, both lines are cut at every
    // end point of either that lies on the other, and each shared stretch is kept once.
    const Case cases[] = {
        {"cross", {0, -10, 0, 10},
         {{-10, 0, 0, 0}, {0, 0, 10, 0}, {0, -10, 0, 0}, {0, 0, 0, 10}}, 1},
        {"T: only the crossed line is cut", {0, 0, 0, 10},
         {{-10, 0, 0, 0}, {0, 0, 10, 0}, {0, 0, 0, 10}}, 0},
        {"shared end", {10, 0, 10, 10}, {{-10, 0, 10, 0}, {10, 0, 10, 10}}, 0},
        {"along it, sharing an end", {10, 0, 20, 0}, {{-10, 0, 10, 0}, {10, 0, 20, 0}}, 0},
        {"along it, overlapping", {5, 0, 15, 0}, {{-10, 0, 5, 0}, {5, 0, 10, 0}, {10, 0, 15, 0}}, 1},
        {"along it, overlapping the other way", {15, 0, 5, 0},
         {{-10, 0, 5, 0}, {5, 0, 10, 0}, {10, 0, 15, 0}}, 1},
        {"along it, inside", {-5, 0, 5, 0}, {{-10, 0, -5, 0}, {-5, 0, 5, 0}, {5, 0, 10, 0}}, 0},
        {"along it, past both ends", {-20, 0, 20, 0},
         {{-20, 0, -10, 0}, {-10, 0, 10, 0}, {10, 0, 20, 0}}, 2},
        {"over it from end to end", {10, 0, -10, 0}, {{-10, 0, 10, 0}}, 0},
        {"apart", {20, -10, 20, 10}, {{-10, 0, 10, 0}, {20, -10, 20, 10}}, 0},
    };
    for (const Case& c : cases) {
        for (bool reversed : {false, true}) {   // the existing line stored either way round
            SCOPED_TRACE(testing::Message() << c.name << (reversed ? ", reversed" : ""));
            MakeDrawing({{-10, 0}, {10, 0}}, {reversed ? std::pair{2, 1} : std::pair{1, 2}});
            fake.pictureDraws.clear();
            DrawLine(c.newLine[0], c.newLine[1], c.newLine[2], c.newLine[3]);
            EXPECT_EQ(Segments(), c.want);
            EXPECT_EQ(fake.pictureDraws.size(), c.markers);
            ExpectLinesNameExistingPoints();
        }
    }
    // The marker of the cross: the red point picture, 4 × 4, centred on the crossing.
    MakeDrawing({{-10, 0}, {10, 0}}, {{1, 2}});
    fake.pictureDraws.clear();
    DrawLine(0, -10, 0, 10);
    ASSERT_EQ(fake.pictureDraws.size(), 1u);
    EXPECT_EQ(fake.pictureDraws[0].window, 1);
    EXPECT_EQ(fake.pictureDraws[0].x, int(std::lround(WorldToScreenX(0))) - 2);
    EXPECT_EQ(fake.pictureDraws[0].width, 4);
    EXPECT_EQ(fake.pictureDraws[0].height, 4);
    EXPECT_EQ(Tables.pointCount, 5);
}

// Pieces a fifth of a unit long cross as long lines do.
TEST_F(LineToolTest, ShortPiecesCross) {
    ToolSettings.SnapTargets = 0;
    MakeDrawing({{-0.1, 0}, {0.1, 0}}, {{1, 2}});
    ClickAt(0, -0.1);
    ClickAt(0, 0.1);
    EXPECT_EQ(Tables.lineCount, 4);
    EXPECT_EQ(Tables.pointCount, 5);
    ExpectEachStretchHeldOnce();
}

TEST_F(LineToolTest, CrossingThreeLinesInAnyTableOrder) {
    const std::multiset<Segment> want = {
        {0, 0, 10, 0},   {10, 0, 20, 0},   {20, 0, 30, 0}, {30, 0, 40, 0},
        {10, -10, 10, 0}, {10, 0, 10, 10}, {20, -10, 20, 0}, {20, 0, 20, 10},
        {30, -10, 30, 0}, {30, 0, 30, 10},
    };
    std::vector<int> order = {10, 20, 30};
    do {
        SCOPED_TRACE(testing::Message() << order[0] << " " << order[1] << " " << order[2]);
        MakeDrawing({{double(order[0]), -10}, {double(order[0]), 10},
                     {double(order[1]), -10}, {double(order[1]), 10},
                     {double(order[2]), -10}, {double(order[2]), 10}},
                    {{1, 2}, {3, 4}, {5, 6}});
        fake.pictureDraws.clear();
        DrawLine(0, 0, 40, 0);
        EXPECT_EQ(Segments(), want);
        EXPECT_EQ(Tables.pointCount, 11);
        EXPECT_EQ(fake.pictureDraws.size(), 3u);
        ExpectLinesNameExistingPoints();
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(LineToolTest, WithoutIntersectionsAndWithDifferentCounts) {
    MakeDrawing({{-10, 0}, {10, 0}}, {{1, 2}});
    ToolSettings.IA = kOff;
    DrawLine(0, -10, 0, 10);
    EXPECT_EQ(Tables.lineCount, 2);
    EXPECT_EQ(Tables.pointCount, 4);

    Tools.FirstPointCount = 2;
    Tools.EndPointCount = 1;
    CreatePendingLines();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text,
              "Impossible de créer les lignes\r\nNombres de points différents.");
    EXPECT_EQ(Tables.lineCount, 2);
}

// Two clicks of the tool with the four-fold symmetry: each line crosses its mirror image
// across the vertical axis, and one undo takes everything back.
TEST_F(LineToolTest, TwoClicksWithFourCopies) {
    ToolSettings.SnapTargets = 0;
    ToolSettings.DuplicationMode = D_HV;
    MakeDrawing({{100, 100}}, {});
    PushSnapshot();   // an earlier edit: the undo goes back to it

    ClickAt(-20, 10);
    EXPECT_EQ(Tools.FirstPointCount, 4);
    EXPECT_EQ(Tables.lineCount, 0);
    ClickAt(20, 30);
    EXPECT_EQ(Tools.FirstPointCount, 0);
    const std::multiset<Segment> want = {
        {-20, 10, 0, 20},  {0, 20, 20, 30},  {-20, 30, 0, 20},  {0, 20, 20, 10},
        {-20, -10, 0, -20}, {0, -20, 20, -30}, {-20, -30, 0, -20}, {0, -20, 20, -10},
    };
    std::multiset<Segment> got;
    for (auto [x1, y1, x2, y2] : Segments()) {   // the crossings are computed: round them
        got.insert({std::round(x1 * 1e9) / 1e9, std::round(y1 * 1e9) / 1e9,
                    std::round(x2 * 1e9) / 1e9, std::round(y2 * 1e9) / 1e9});
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(Tables.pointCount, 11);

    EXPECT_EQ(UndoHistory.snapshotCount, 2);
    Win_1_KeyDown('Z', kCtrlBit);
    EXPECT_EQ(Tables.lineCount, 0);
    EXPECT_EQ(Tables.pointCount, 1);
}

// Strokes that run along their own mirror image or rotation: the copies are cut where they
// meet, and each stretch is one line.
TEST_F(LineToolTest, SymmetricStrokesAlongThemselves) {
    struct Case {
        const char* name;
        int32_t mode, kn;
        double from[2], to[2];
        std::multiset<Segment> want;
    };
    const Case cases[] = {
        {"mirrored across the axis it crosses", D_H, 8, {-100, 0}, {50, 0},
         {{-100, 0, -50, 0}, {-50, 0, 50, 0}, {50, 0, 100, 0}}},
        {"reflected through the centre on its own line", D_DIAGO, 8, {-30, -30}, {10, 10},
         {{-30, -30, -10, -10}, {-10, -10, 10, 10}, {10, 10, 30, 30}}},
        {"four rotations through the centre", D_KALEIDOSCOPE, 4, {0, -10}, {0, 10},
         {{-10, 0, 0, 0}, {0, 0, 10, 0}, {0, -10, 0, 0}, {0, 0, 0, 10}}},
    };
    ToolSettings.SnapTargets = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDrawing({}, {});
        ToolSettings.DuplicationMode = c.mode;
        ToolSettings.KN = c.kn;
        ClickAt(c.from[0], c.from[1]);
        ClickAt(c.to[0], c.to[1]);
        EXPECT_EQ(RoundedSegments(), c.want);
        ExpectEachStretchHeldOnce();
        ExpectLinesNameExistingPoints();
    }
}

// Strokes between the nodes of a coarse grid under every symmetry run along each other and
// cross at every angle.
TEST_F(LineToolTest, RandomSymmetricDrawingsHoldEachStretchOnce) {
    ToolSettings.SnapTargets = 0;
    const int32_t modes[] = {D_H, D_V, D_HV, D_DIAGO, D_KALEIDOSCOPE};
    DrawingRandom r(4043);
    for (int drawing = 0; drawing < 40; ++drawing) {
        SCOPED_TRACE(drawing);
        MakeDrawing({}, {});
        ToolSettings.DuplicationMode = modes[r.Below(5)];
        ToolSettings.KN = 3 + r.Below(6);
        auto node = [&r] { return 10.0 * (r.Below(21) - 10); };
        for (int stroke = 0; stroke < 8; ++stroke) {
            ClickAt(node(), node());
            ClickAt(node(), node());
        }
        ExpectEachStretchHeldOnce();
        ExpectLinesNameExistingPoints();
        if (HasFailure()) break;
    }
}

TEST_F(LineToolTest, KaleidoscopeFromItsCentre) {
    ToolSettings.SnapTargets = 0;
    ToolSettings.DuplicationMode = D_KALEIDOSCOPE;
    ToolSettings.KN = 8;
    ClickAt(0, 0);
    ClickAt(0, 100);
    EXPECT_EQ(Tables.lineCount, 8);
    EXPECT_EQ(Tables.pointCount, 9);
    ExpectLinesNameExistingPoints();
}

// A long line across many others: every crossing is found and cut.
TEST_F(LineToolTest, ALineAcrossAComb) {
    constexpr int kTeeth = 1500;
    MakeDrawing({}, {});
    for (int k = 1; k <= kTeeth; ++k) {
        AppendPoint(k, -1);
        AppendPoint(k, 1);
        AppendLine(2 * k - 1, 2 * k);
    }
    const auto start = std::chrono::steady_clock::now();
    DrawLine(0, 0, kTeeth + 1, 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(Tables.lineCount, 2 * kTeeth + kTeeth + 1);
    EXPECT_EQ(Tables.pointCount, 3 * kTeeth + 2);
    ExpectLinesNameExistingPoints();
    RecordProperty("seconds", std::to_string(seconds));
}

// A crossing that would need a line past the table's capacity: the creation stops, the line
// that was being cut keeps its whole length and no line names a missing point.
TEST_F(LineToolTest, FullLineTable) {
    MakeDrawing({{-10, 0}, {10, 0}, {1000, 1000}, {1001, 1000}}, {{1, 2}});
    for (int32_t i = 2; i <= kTableCapacity - 1; ++i) AppendLine(3, 4);
    DrawLine(0, -10, 0, 10);
    EXPECT_TRUE(Tools.TableFull);
    EXPECT_EQ(Tables.lineCount, kTableCapacity);
    EXPECT_EQ(Tables.pointCount, 6);
    EXPECT_EQ(Tables.L[1].startPoint, 1);
    EXPECT_EQ(Tables.L[1].endPoint, 2);
    ExpectLinesNameExistingPoints();
    TakeTableFullReport();
    EXPECT_EQ(fake.messages.size(), 1u);
}

// The cutting procedure written as the plain recursion it describes: the oracle of the
// version that keeps its nested calls on a list.
struct Meeting {
    double x, y;
    int32_t n;
};

// Of the meetings inside the line from s (at sx, sy) to t, the nearest to s; -1 when none.
static int CutOf(const std::vector<Meeting>& at, int32_t s, int32_t t, double sx, double sy) {
    int best = -1;
    for (int k = 0; k < int(at.size()); ++k) {
        const int32_t n = at[size_t(k)].n;
        if (n == s || n == t || SamePlace(n, s) || SamePlace(n, t)) continue;
        auto distance = [&](int j) {
            const double dx = at[size_t(j)].x - sx, dy = at[size_t(j)].y - sy;
            return dx * dx + dy * dy;
        };
        if (best < 0 || distance(k) < distance(best)) best = k;
    }
    return best;
}

static void SplitByRecursion(int32_t a) {
    int32_t c = Tables.L[a].startPoint, b = Tables.L[a].endPoint;
    double a1x = Tables.P[c].x, a1y = Tables.P[c].y;
    double a2x = Tables.P[b].x, a2y = Tables.P[b].y;
    int32_t i = 0;
    do {
        ++i;
        const int32_t d = Tables.L[i].startPoint, e = Tables.L[i].endPoint;
        const double b1x = Tables.P[d].x, b1y = Tables.P[d].y;
        const double b2x = Tables.P[e].x, b2y = Tables.P[e].y;
        if (i == a) continue;
        const SegmentHit h = SegmentIntersection(a1x, a1y, a2x, a2y, b1x, b1y, b2x, b2y);
        if (!h.hit) continue;
        std::vector<Meeting> at = {{h.qx, h.qy, FindOrAddPoint(h.qx, h.qy)}};
        if (h.alongEachOther) at.push_back({h.rx, h.ry, FindOrAddPoint(h.rx, h.ry)});
        if (const int k = CutOf(at, d, e, b1x, b1y); k >= 0) {
            Tables.L[i].endPoint = at[size_t(k)].n;
            FindOrAddLine(at[size_t(k)].x, at[size_t(k)].y, b2x, b2y);
        }
        const int k = CutOf(at, c, b, a1x, a1y);
        if (k < 0) continue;
        const Meeting m = at[size_t(k)];
        Tables.L[a].endPoint = m.n;
        const int32_t f = FindOrAddLine(m.x, m.y, a2x, a2y);
        if (f > 0) SplitByRecursion(f);
        a2x = m.x;
        a2y = m.y;
        b = m.n;
    } while (i != Tables.lineCount);
}

TEST_F(LineToolTest, SameCutsAsThePlainRecursion) {
    uint32_t seed = 12345;
    auto next = [&seed] {   // a small fixed generator: the same drawings on every machine
        seed = seed * 1664525u + 1013904223u;
        return double((seed >> 8) % 101);
    };
    for (int drawing = 0; drawing < 20; ++drawing) {
        SCOPED_TRACE(drawing);
        MakeDrawing({}, {});
        for (int k = 0; k < 12; ++k) FindOrAddLine(next(), next(), next(), next());
        std::vector<std::vector<double>> newLines;
        for (int k = 0; k < 6; ++k) newLines.push_back({next(), next(), next(), next()});

        const int32_t startPoints = Tables.pointCount, startLines = Tables.lineCount;
        const std::vector<PointRecord> points(Tables.P.begin(), Tables.P.begin() + startPoints + 1);
        const std::vector<LineRecord> lines(Tables.L.begin(), Tables.L.begin() + startLines + 1);
        auto run = [&](void (*split)(int32_t)) {
            MakeDrawing({}, {});
            std::copy(points.begin(), points.end(), Tables.P.begin());
            std::copy(lines.begin(), lines.end(), Tables.L.begin());
            Tables.pointCount = startPoints;
            Tables.lineCount = startLines;
            for (const auto& l : newLines) {
                const int32_t f = FindOrAddLine(l[0], l[1], l[2], l[3]);
                if (f > 0) split(f);
            }
            return std::pair{std::vector<PointRecord>(Tables.P.begin(),
                                                      Tables.P.begin() + Tables.pointCount + 1),
                             std::vector<LineRecord>(Tables.L.begin(),
                                                     Tables.L.begin() + Tables.lineCount + 1)};
        };
        const auto want = run(SplitByRecursion);
        const auto got = run(SplitAtIntersections);
        ASSERT_EQ(got.first.size(), want.first.size());
        ASSERT_EQ(got.second.size(), want.second.size());
        EXPECT_EQ(std::memcmp(got.first.data(), want.first.data(),
                              got.first.size() * sizeof(PointRecord)), 0);
        EXPECT_EQ(std::memcmp(got.second.data(), want.second.data(),
                              got.second.size() * sizeof(LineRecord)), 0);
        ExpectLinesNameExistingPoints();
    }
}

TEST_F(LineToolTest, ProgressText) {
    fake.SetVisible(4, true);
    MakeDrawing({{-10, 0}, {10, 0}}, {{1, 2}});
    fake.texts.clear();
    DrawLine(0, -10, 0, 10);
    std::string shown;
    for (const auto& t : fake.texts) {
        if (t.window == 4) shown += t.text + "\n";
    }
    EXPECT_NE(shown.find("Calcul intersections ligne 2"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Calcul intersections ligne 4"), std::string::npos) << shown;
}

// Two points at one place, each the end of a line. The crossing found there is the first of
// them, while the rest of a cut line starts at the last: a crossing at another point of the
// same place counts as that end, or every piece would be cut again at its own start until the
// line table is full.
TEST_F(LineToolTest, TwoPointsAtOnePlaceAreOneEnd) {
    MakeDrawing({{-10, 0}, {0, 0}, {0, 0}, {10, 0}}, {{1, 2}, {3, 4}});
    DrawLine(0, -10, 0, 10);
    EXPECT_EQ(Tables.pointCount, 6);
    EXPECT_EQ(Tables.lineCount, 4);   // both old lines whole; the new one in two at (0, 0)
    ExpectLinesNameExistingPoints();
}
