// The indexed editing operations against the plain scans of LiteralTools: on generated
// drawings, both must leave byte-identical point and line tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/LiteralTools.h"
#include "model/Tables.h"
#include "state/Settings.h"
#include "support/EditorFixture.h"
#include "support/GeneratedDrawings.h"
#include "tools/Duplication.h"
#include "tools/Fusion.h"
#include "tools/Lines.h"
#include "tools/Tools.h"
#include "view/Canvas.h"
#include "tools/Snapping.h"

namespace {

// The tables as bytes, slots 0 to a bound well above both counts, so that a slot cleared by one
// version and left by the other shows too.
struct TableBytes {
    int32_t points = 0, lines = 0;
    std::vector<PointRecord> P;
    std::vector<LineRecord> L;
};

constexpr int32_t kSlack = 64;

TableBytes Take(int32_t pointSlots, int32_t lineSlots) {
    TableBytes t;
    t.points = Tables.pointCount;
    t.lines = Tables.lineCount;
    t.P.assign(Tables.P.begin(), Tables.P.begin() + std::min(pointSlots, kTableCapacity) + 1);
    t.L.assign(Tables.L.begin(), Tables.L.begin() + std::min(lineSlots, kTableCapacity) + 1);
    return t;
}

void Put(const TableBytes& t) {
    // The records above the counts too: the fast and the literal versions must see the same.
    ClearDrawing();
    ReplaceDrawing(t.L.data() + 1, t.lines, t.P.data() + 1, t.points);
    std::copy(t.P.begin(), t.P.end(), Tables.P.begin());
    std::copy(t.L.begin(), t.L.end(), Tables.L.begin());
}

// The first differing record, for a readable failure.
template <typename Record>
std::string FirstDifference(const std::vector<Record>& want, const std::vector<Record>& got,
                            const char* table) {
    for (size_t k = 0; k < want.size(); ++k) {
        if (std::memcmp(&want[k], &got[k], sizeof(Record)) != 0) {
            return std::string(table) + " differs first at slot " + std::to_string(k);
        }
    }
    return "";
}

// Runs both versions from the drawing in the tables and compares what they leave; the tables
// are left as the fast version made them.
void ExpectSameTables(const std::function<void()>& literalVersion,
                      const std::function<void()>& fastVersion) {
    const int32_t pointSlots = Tables.pointCount + kSlack, lineSlots = Tables.lineCount + kSlack;
    const TableBytes start = Take(pointSlots, lineSlots);
    literalVersion();
    const TableBytes want = Take(pointSlots, lineSlots);
    Put(start);
    fastVersion();
    const TableBytes got = Take(pointSlots, lineSlots);
    ASSERT_EQ(got.points, want.points);
    ASSERT_EQ(got.lines, want.lines);
    EXPECT_EQ(FirstDifference(want.P, got.P, "P"), "");
    EXPECT_EQ(FirstDifference(want.L, got.L, "L"), "");
}

// Messy drawings of several sizes and mixes, one per seed.
MessOptions MessFor(uint64_t seed) {
    MessOptions o;
    DrawingRandom r(seed * 7919);
    o.cols = 4 + r.Below(20);
    o.rows = 3 + r.Below(15);
    o.jitter = r.Uniform(0, 9);
    o.duplicateLines = r.Below(40);
    o.selfLines = r.Below(8);
    o.coincidentPoints = r.Below(20);
    o.clusters = r.Below(30);
    o.clusterRadius = r.Uniform(1, 15);
    return o;
}

constexpr uint64_t kSeeds = 40;

}  // namespace

class DifferentialTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        EnsureCanvasSize();
    }
};

TEST_F(DifferentialTest, NormaliseLines) {
    int32_t removed = 0;   // the drawings do hold duplicates
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        MakeMessyDrawing(seed, MessFor(seed));
        const int32_t before = Tables.lineCount;
        ExpectSameTables(literal::NormaliseLines, [] { NormaliseLines(); });
        removed += before - Tables.lineCount;
    }
    EXPECT_GT(removed, int32_t(kSeeds));
    // Heaps of copies of a few pairs, the last line among them, lines in every order.
    for (uint64_t seed = 100; seed < 110; ++seed) {
        SCOPED_TRACE(seed);
        DrawingRandom r(seed);
        ClearDrawing();
        for (int k = 0; k < 6; ++k) AppendPoint(r.Below(3), r.Below(3));
        for (int k = 0; k < 200; ++k) AppendLine(1 + r.Below(6), 1 + r.Below(6));
        ExpectSameTables(literal::NormaliseLines, [] { NormaliseLines(); });
    }
}

TEST_F(DifferentialTest, FuseClosePoints) {
    int32_t merged = 0;   // the drawings do hold close points
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        MakeMessyDrawing(seed, MessFor(seed));
        ToolSettings.SDF = DrawingRandom(seed).Uniform(0.5, 25);
        const int32_t before = Tables.pointCount;
        ExpectSameTables(literal::FuseClosePoints, FuseClosePoints);
        merged += before - Tables.pointCount;
    }
    EXPECT_GT(merged, int32_t(kSeeds));
    MakeLattice(30, 30, 20);
    AddClosePairs(5, 0.1, 10);
    ExpectSameTables(literal::FuseClosePoints, FuseClosePoints);
}

TEST_F(DifferentialTest, FusePointsInZone) {
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        const MessOptions o = MessFor(seed);
        MakeMessyDrawing(seed, o);
        DrawingRandom r(seed + 500);
        ToolSettings.SDF = r.Uniform(0.5, 25);
        const double x1 = r.Uniform(-20, o.cols * o.spacing), x2 = r.Uniform(-20, o.cols * o.spacing);
        const double y1 = r.Uniform(-20, o.rows * o.spacing), y2 = r.Uniform(-20, o.rows * o.spacing);
        const double zone[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        for (bool allInOne : {false, true}) {
            SCOPED_TRACE(allInOne);
            auto run = [&](auto fuse) { return [&, fuse] { fuse(zone[0], zone[1], zone[2], zone[3], allInOne); }; };
            ExpectSameTables(run(literal::FusePointsInZone), run(FusePointsInZone));
        }
    }
}

// Lines drawn over messy drawings with intersections on: through points, along lines, across
// clusters, ending on points and in the middle of nowhere.
TEST_F(DifferentialTest, LinesWithIntersections) {
    int32_t cuts = 0;   // the lines do cross others
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        const MessOptions o = MessFor(seed);
        MakeMessyDrawing(seed, o);
        DrawingRandom r(seed + 900);
        ToolSettings.IA = kOn;
        ToolSettings.FADPP = r.Chance(0.3) ? kOn : kOff;
        Tools = ToolState{};
        const int32_t count = 1 + r.Below(6);
        auto anywhere = [&] {
            // A point of the drawing, or a free position, or one a hair from a point.
            const int32_t kind = r.Below(3);
            if (kind == 2) return WorldPosition{r.Uniform(-30, o.cols * o.spacing + 30),
                                                r.Uniform(-30, o.rows * o.spacing + 30)};
            const PointRecord& p = Tables.P[1 + r.Below(Tables.pointCount)];
            const double hair = kind == 1 ? r.Uniform(-0.00009, 0.00009) : 0;
            return WorldPosition{p.x + hair, p.y - hair};
        };
        for (int32_t k = 1; k <= count; ++k) {
            Tools.FirstPoints[k] = anywhere();
            Tools.EndPoints[k] = anywhere();
        }
        Tools.FirstPointCount = Tools.EndPointCount = count;
        const int32_t before = Tables.lineCount;
        ExpectSameTables(literal::CreatePendingLines, CreatePendingLines);
        cuts += Tables.lineCount - before - count;
    }
    EXPECT_GT(cuts, int32_t(kSeeds));
}

// A line across a lattice, along one of its rows and through its points, each cut where the
// lattice lines cross it.
TEST_F(DifferentialTest, LinesAcrossALattice) {
    const WorldPosition lines[][2] = {
        {{-10, 110}, {410, 110}},   // between two rows
        {{-10, 100}, {410, 100}},   // along a row, through its points
        {{5, 100}, {395, 100}},     // along a row, from inside one of its lines to another
        {{200, 395}, {200, 5}},     // the same up a column
        {{-10, -10}, {410, 410}},   // the diagonal, through every point on it
        {{5, 395}, {395, 5}},       // the other way, off the points
    };
    for (const auto& l : lines) {
        MakeLattice(21, 21, 20);
        ToolSettings.IA = kOn;
        Tools = ToolState{};
        Tools.FirstPoints[1] = l[0];
        Tools.EndPoints[1] = l[1];
        Tools.FirstPointCount = Tools.EndPointCount = 1;
        ExpectSameTables(literal::CreatePendingLines, CreatePendingLines);
    }
}

// A line drawn along another: where both ends of the stretch they share lie inside one line,
// that line is cut at the one nearer its start (the lattice's columns cut a row first, so it
// never shows this).
TEST_F(DifferentialTest, LineAlongAnotherIsCutAtTheNearerEnd) {
    const struct {
        const char* name;
        WorldPosition oldStart, oldEnd, newStart, newEnd;
    } cases[] = {
        {"over a shorter line", {20, 0}, {80, 0}, {0, 0}, {100, 0}},
        {"over it the other way", {80, 0}, {20, 0}, {100, 0}, {0, 0}},
        {"inside a longer line", {0, 0}, {100, 0}, {20, 0}, {80, 0}},
        {"over a shorter slanted line", {20, 15}, {80, 60}, {0, 0}, {100, 75}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDrawing({{c.oldStart.x, c.oldStart.y}, {c.oldEnd.x, c.oldEnd.y}}, {{1, 2}});
        ToolSettings.IA = kOn;
        Tools = ToolState{};
        Tools.FirstPoints[1] = c.newStart;
        Tools.EndPoints[1] = c.newEnd;
        Tools.FirstPointCount = Tools.EndPointCount = 1;
        ExpectSameTables(literal::CreatePendingLines, CreatePendingLines);
        EXPECT_EQ(Tables.lineCount, 3);   // the stretch they share once, and the two ends
    }
}

// Find-or-add calls made one by one, without the batch's indexes, and inside one.
TEST_F(DifferentialTest, FindOrAdd) {
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        MakeMessyDrawing(seed, MessFor(seed));
        auto calls = [seed](auto findPoint, auto findLine) {
            DrawingRandom r(seed + 77);
            for (int k = 0; k < 60; ++k) {
                const PointRecord p = Tables.P[1 + r.Below(Tables.pointCount)];
                const PointRecord q = Tables.P[1 + r.Below(Tables.pointCount)];
                const double hair = r.Uniform(-0.0002, 0.0002);
                if (r.Chance(0.5)) {
                    findPoint(p.x + hair, p.y);
                } else {
                    findLine(p.x, p.y + hair, q.x + hair, q.y);
                }
            }
        };
        ExpectSameTables([&] { calls(literal::FindOrAddPoint, literal::FindOrAddLine); },
                         [&] { calls(FindOrAddPoint, FindOrAddLine); });
        MakeMessyDrawing(seed, MessFor(seed));
        ExpectSameTables([&] { calls(literal::FindOrAddPoint, literal::FindOrAddLine); },
                         [&] {
                             EditBatch batch;
                             calls(FindOrAddPoint, FindOrAddLine);
                         });
    }
}

// The point tool's copies, few (scans) and many (grids), on lines, by points and anywhere.
TEST_F(DifferentialTest, PointsAtDuplicatedPositions) {
    int32_t splits = 0;   // the copies do fall on lines
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        const MessOptions o = MessFor(seed);
        MakeMessyDrawing(seed, o);
        DrawingRandom r(seed + 1300);
        Tools = ToolState{};
        Tools.CurrentTool = kToolCreatePoint;
        ToolSettings.PFL = r.Chance(0.8) ? kOn : kOff;
        SetEls(r.Chance(0.5));
        const int32_t count = r.Chance(0.5) ? 1 + r.Below(7) : 8 + r.Below(60);
        for (int32_t k = 1; k <= count; ++k) {
            WorldPosition& w = Tools.DuplicatedPositions[k];
            const int32_t kind = r.Below(5);
            if (kind <= 2) {   // on a line, or a hair off it
                const LineRecord& l = Tables.L[1 + r.Below(Tables.lineCount)];
                const PointRecord& a = Tables.P[l.startPoint];
                const PointRecord& b = Tables.P[l.endPoint];
                const double t = r.Uniform(0, 1);
                w = {a.x + t * (b.x - a.x) + r.Uniform(-0.03, 0.03), a.y + t * (b.y - a.y)};
            } else if (kind == 3) {   // by a point
                const PointRecord& p = Tables.P[1 + r.Below(Tables.pointCount)];
                w = {p.x + r.Uniform(-5, 5), p.y + r.Uniform(-5, 5)};
            } else {
                w = {r.Uniform(-20, o.cols * o.spacing), r.Uniform(-20, o.rows * o.spacing)};
            }
        }
        Tools.DuplicatedCount = count;
        const int32_t before = Tables.lineCount;
        ExpectSameTables(literal::CreatePointsAtDuplicatedPositions, CreatePointsAtDuplicatedPositions);
        splits += Tables.lineCount - before;
    }
    EXPECT_GT(splits, int32_t(kSeeds));
}

// Positions that are not numbers, infinite or huge (a damaged file) fall outside every cell:
// the fast versions still give what the scans give.
TEST_F(DifferentialTest, PositionsOutsideTheGrid) {
    const double odd[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300};
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        auto make = [&] {
            MakeMessyDrawing(seed, MessFor(seed));
            DrawingRandom r(seed + 40);
            for (int k = 0; k < 4; ++k) {
                PointRecord& p = Tables.P[1 + r.Below(Tables.pointCount)];
                (r.Chance(0.5) ? p.x : p.y) = odd[r.Below(5)];
            }
            if (seed % 3 == 0) Tables.P[Tables.L[1].startPoint].x = std::nan("");   // line 1
        };
        make();
        ToolSettings.SDF = 12;
        ExpectSameTables(literal::FuseClosePoints, FuseClosePoints);
        make();
        Tools = ToolState{};
        Tools.FirstPoints[1] = {-15, 33};
        Tools.EndPoints[1] = {400, 47};
        Tools.FirstPointCount = Tools.EndPointCount = 1;
        ExpectSameTables(literal::CreatePendingLines, CreatePendingLines);
        make();
        Tools = ToolState{};
        Tools.CurrentTool = kToolCreatePoint;
        for (int32_t k = 1; k <= 20; ++k) {
            const LineRecord& l = Tables.L[k];
            Tools.DuplicatedPositions[k] = {
                (Tables.P[l.startPoint].x + Tables.P[l.endPoint].x) / 2,
                (Tables.P[l.startPoint].y + Tables.P[l.endPoint].y) / 2};
        }
        Tools.DuplicatedCount = 20;
        ExpectSameTables(literal::CreatePointsAtDuplicatedPositions, CreatePointsAtDuplicatedPositions);
    }
}
