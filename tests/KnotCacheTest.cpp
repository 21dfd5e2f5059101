// The knot view's incremental knot against a fresh one: random edit sequences on lattices and
// messy drawings (repeated lines, self lines, points at one position, lines in shuffled
// order), and after every step the same normalised lines with the same link fields and the
// same pieces as BuildKnotGeometry of a copy of the tables. Then what an edit costs: a move
// relinks the lines around it, not the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "model/Tables.h"
#include "model/Undo.h"
#include "render/KnotCache.h"
#include "support/EditorFixture.h"
#include "support/GeneratedDrawings.h"
#include "tools/Fusion.h"

namespace {

uint64_t Bits(double v) {
    if (v == 0) v = 0.0;   // the render's equality: one zero
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// A piece as a sortable value, the same for a piece and its reversed copy.
using PieceKey = std::array<uint64_t, 11>;
PieceKey KeyOf(const StrandSegment& s) {
    const StrandSegment c = CanonicalPiece(s);
    return {Bits(c.x0), Bits(c.y0), Bits(c.a0), Bits(c.x1),          Bits(c.y1),        Bits(c.a1),
            Bits(c.cx), Bits(c.cy), Bits(c.frac), uint64_t(c.over0), uint64_t(c.over1)};
}

// The cache's knot and a fresh build of the tables: lines, link fields and pieces.
void ExpectSameKnot(const KnotCache& cache, const std::string& step) {
    SCOPED_TRACE(step);
    const KnotGeometry fresh = BuildKnotGeometry(CopyDrawing(LiveTables()));
    ASSERT_TRUE(fresh.complete);
    const RenderDrawing& mine = cache.Drawing();
    ASSERT_EQ(fresh.drawing.lineCount, mine.lineCount);
    for (int32_t i = 1; i <= mine.lineCount; ++i) {
        const LineRecord &want = fresh.drawing.L[size_t(i)], &got = mine.L[size_t(i)];
        ASSERT_EQ(want.startPoint, got.startPoint) << "line " << i;
        ASSERT_EQ(want.endPoint, got.endPoint) << "line " << i;
        // A line with no neighbour keeps whatever neighbour numbers its record carried.
        if (want.kindStartPos || want.kindStartNeg || want.kindEndPos || want.kindEndNeg) {
            ASSERT_EQ(0, std::memcmp(&want.linkStartPos, &got.linkStartPos, 16)) << "line " << i;
        }
        constexpr size_t kFrom = offsetof(LineRecord, crossing1X);
        ASSERT_EQ(0, std::memcmp(reinterpret_cast<const uint8_t*>(&want) + kFrom,
                                 reinterpret_cast<const uint8_t*>(&got) + kFrom,
                                 sizeof(LineRecord) - kFrom))
            << "link fields of line " << i;
    }
    std::vector<PieceKey> expected, actual;
    for (int32_t k = 1; k <= fresh.segmentCount; ++k) expected.push_back(KeyOf(fresh.segments[size_t(k)]));
    for (const KnotPiece& piece : cache.Pieces())
        if (piece.offers > 0) actual.push_back(KeyOf(piece.segment));
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    ASSERT_EQ(expected.size(), actual.size());
    ASSERT_TRUE(expected == actual) << "the pieces differ";
    ASSERT_EQ(int32_t(actual.size()), cache.PieceCount());
}

class KnotCacheTest : public EditorTest {};

// Every slot of both caches holds the same piece (to the bit), box and number of offers.
bool SamePieceSlots(const KnotCache& a, const KnotCache& b) {
    if (a.Pieces().size() != b.Pieces().size()) return false;
    for (size_t id = 0; id < a.Pieces().size(); ++id) {
        const KnotPiece &x = a.Pieces()[id], &y = b.Pieces()[id];
        const WorldBox &p = x.box, &q = y.box;
        if (std::memcmp(&x.segment, &y.segment, sizeof x.segment) != 0 || x.offers != y.offers ||
            p.finite != q.finite ||
            std::memcmp(&p.minX, &q.minX, 4 * sizeof(double)) != 0)
            return false;
    }
    return true;
}

// One random edit of the tables, as the tools and the history make them.
std::string RandomEdit(DrawingRandom& rng) {
    const int32_t points = Tables.pointCount, lines = Tables.lineCount;
    auto anyPoint = [&] { return 1 + rng.Below(points); };
    const int32_t kind = rng.Below(100);
    if (kind < 8 && UndoHistory.snapshotCount > 0) {
        UndoStep();
        return "undo";
    }
    if (kind < 12 && !UndoHistory.redo.empty()) {
        RedoStep();
        return "redo";
    }
    PushSnapshot();
    if (kind < 50 && points > 0) {
        // A carried point: a few units away, now and then onto another point or level with it
        // (its lines' ends swap).
        const int32_t k = anyPoint();
        PointRecord& p = Tables.P[k];
        const int32_t how = rng.Below(10);
        if (how == 0) {
            const PointRecord& q = Tables.P[anyPoint()];
            p.x = q.x;
            p.y = q.y;
            return "move onto a point";
        }
        if (how == 1) {
            p.y = Tables.P[anyPoint()].y;
            return "move level with a point";
        }
        p.x += rng.Uniform(-8, 8);
        p.y += rng.Uniform(-8, 8);
        return "move";
    }
    if (kind < 58 || points < 2) {
        AppendPoint(rng.Uniform(-20, 200), rng.Uniform(-20, 200));
        return "new point";
    }
    if (kind < 75) {
        // Now and then a line that repeats another or joins a point to itself.
        const int32_t a = anyPoint(), b = rng.Chance(0.1) ? a : anyPoint();
        AppendLine(a, b);
        return "new line";
    }
    if (kind < 82 && lines > 0) {
        RemoveLineRecord(1 + rng.Below(lines));
        return "line removed";
    }
    if (kind < 89) {
        DeletePoint(anyPoint());
        return "point deleted";
    }
    if (kind < 93 && lines > 0) {
        // A fusion's end order: the ends of a line swapped in the table.
        LineRecord& l = Tables.L[1 + rng.Below(lines)];
        std::swap(l.startPoint, l.endPoint);
        return "ends swapped";
    }
    if (kind < 96 && lines > 0) {
        // The kind tool: a line's joins change, and those of the pieces that arrive at it.
        SetLineKind(Tables.L[1 + rng.Below(lines)], LineKind(rng.Below(kLineKindCount)));
        return "kind changed";
    }
    if (kind < 98) {
        const double x = rng.Uniform(0, 160), y = rng.Uniform(0, 160);
        FusePointsInZone(x, y, x + 30, y + 30, rng.Chance(0.5));
        return "zone fused";
    }
    MakeMessyDrawing(rng.Next());
    return "drawing replaced";
}

TEST_F(KnotCacheTest, EveryStepOfRandomEditsGivesTheKnotOfAFreshBuild) {
    struct Start {
        const char* name;
        void (*make)();
    };
    const Start starts[] = {
        {"empty", [] {}},
        {"lattice", [] { MakeLattice(9, 8, 20); }},
        {"messy 1", [] { MakeMessyDrawing(1); }},
        {"messy 2", [] { MakeMessyDrawing(2); }},
        {"messy 3, packed", [] {
             MessOptions o;
             o.cols = 6;
             o.rows = 6;
             o.duplicateLines = 20;
             o.coincidentPoints = 10;
             MakeMessyDrawing(3, o);
         }},
    };
    uint64_t seed = 0x6b6e6f74;
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        ClearDrawing();
        ResetUndoHistory();
        start.make();
        KnotCache cache;
        KnotUpdate update;
        cache.Update(LiveTables(), update);
        EXPECT_TRUE(update.everything);
        ExpectSameKnot(cache, "start");
        DrawingRandom rng(++seed);
        for (int step = 0; step < 160; ++step) {
            const std::string edit = RandomEdit(rng);
            cache.Update(LiveTables(), update);
            ExpectSameKnot(cache, "step " + std::to_string(step) + ": " + edit);
            if (HasFatalFailure()) return;
        }
    }
}

// A large drawing is rebuilt on two threads: the same normalised drawing and links, every
// piece in the same slot with the same box and offers, and the same slots offered by every
// line as a rebuild on one thread.
TEST_F(KnotCacheTest, ARebuildOnTwoThreadsEqualsTheRebuildOnOne) {
    struct Start {
        const char* name;
        void (*make)();
    };
    const Start starts[] = {
        {"lattice, 9,800 lines", [] { MakeLattice(70, 71, 20); }},
        {"messy, 9,000 lines or so", [] {
             MessOptions o;
             o.cols = 80;
             o.rows = 70;
             o.duplicateLines = 40;
             o.coincidentPoints = 30;
             MakeMessyDrawing(11, o);
         }},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        ClearDrawing();
        start.make();
        ASSERT_GT(Tables.lineCount, 8000);
        KnotCache one, two;
        one.SetOneThread(true);
        KnotUpdate update;
        one.Update(LiveTables(), update);
        two.Update(LiveTables(), update);
        ExpectSameKnot(two, "two threads");
        const RenderDrawing &a = one.Drawing(), &b = two.Drawing();
        ASSERT_EQ(a.lineCount, b.lineCount);
        ASSERT_EQ(a.pointCount, b.pointCount);
        EXPECT_EQ(0, std::memcmp(a.L.data(), b.L.data(), (size_t(a.lineCount) + 1) * sizeof(LineRecord)));
        EXPECT_EQ(0, std::memcmp(a.P.data(), b.P.data(), (size_t(a.pointCount) + 1) * sizeof(PointRecord)));
        EXPECT_EQ(a.source, b.source);
        ASSERT_EQ(one.Pieces().size(), two.Pieces().size());
        EXPECT_TRUE(SamePieceSlots(one, two)) << "the pieces, their slots, boxes or offers differ";
        for (int32_t p = 1; p <= a.lineCount; ++p) ASSERT_EQ(one.Offered(p), two.Offered(p)) << "line " << p;
        // Both go on alike: a move of a point.
        Tables.P[Tables.pointCount / 2].x += 3;
        one.Update(LiveTables(), update);
        EXPECT_FALSE(update.everything);
        two.Update(LiveTables(), update);
        ExpectSameKnot(two, "after a move");
        EXPECT_TRUE(SamePieceSlots(one, two)) << "after a move";
    }
}

TEST_F(KnotCacheTest, ARepeatedLineLeavingRenumbersTheKnotAsAFreshBuildDoes) {
    // Line 20 repeats line 3 the other way round: the normalisation drops it and moves the last
    // line into its slot. Once line 3 goes, nothing repeats and the knot numbers its lines as
    // the tables again: slot 20 holds the repeat, which no table slot that changed points to.
    MakeLattice(6, 5, 20);
    AppendLine(Tables.L[3].endPoint, Tables.L[3].startPoint);
    std::swap(Tables.L[20], Tables.L[Tables.lineCount]);
    KnotCache cache;
    KnotUpdate update;
    cache.Update(LiveTables(), update);
    ExpectSameKnot(cache, "repeated");
    RemoveLineRecord(3);
    cache.Update(LiveTables(), update);
    EXPECT_FALSE(update.everything);
    ExpectSameKnot(cache, "no repeat left");
}

TEST_F(KnotCacheTest, AnEditRecomputesOnlyAroundIt) {
    MakeLattice(40, 40, 20);   // 3 120 lines
    KnotCache cache;
    KnotUpdate update;
    cache.Update(LiveTables(), update);
    ASSERT_TRUE(update.everything);

    // Nothing changed: nothing recomputed, nothing to repaint.
    cache.Update(LiveTables(), update);
    EXPECT_FALSE(update.everything);
    EXPECT_EQ(0, update.relinked);
    EXPECT_TRUE(update.changed.empty());

    // A point of the middle moved (four lines there): its lines and their neighbours are
    // relinked, and the pieces around them offered again; the boxes of the pieces that went and
    // came lie near the point.
    const int32_t k = 20 * 40 + 21;
    Tables.P[k].x += 3;
    Tables.P[k].y -= 2;
    cache.Update(LiveTables(), update);
    EXPECT_FALSE(update.everything);
    EXPECT_FALSE(update.renormalised);
    EXPECT_GE(update.relinked, 4);
    EXPECT_LE(update.relinked, 24);
    EXPECT_LE(update.reoffered, 64);
    ASSERT_FALSE(update.changed.empty());
    for (const WorldBox& box : update.changed) {
        EXPECT_GT(box.minX, Tables.P[k].x - 80);
        EXPECT_LT(box.maxX, Tables.P[k].x + 80);
    }
    ExpectSameKnot(cache, "move");

    // An undo brings the whole tables back, yet only that point differs.
    PushSnapshot();
    Tables.P[k].x += 5;
    cache.Update(LiveTables(), update);
    ASSERT_TRUE(UndoStep());
    cache.Update(LiveTables(), update);
    EXPECT_FALSE(update.everything);
    EXPECT_LE(update.relinked, 24);
    ExpectSameKnot(cache, "undo");

    // A drawing replaced: built afresh.
    MakeLattice(5, 5, 30);
    cache.Update(LiveTables(), update);
    EXPECT_TRUE(update.everything);
    ExpectSameKnot(cache, "replaced");
}

}  // namespace
