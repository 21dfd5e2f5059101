// Kinds of line: how they are stored in the line records, how they join the half-cords into
// cords, and what the pictures show of them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "model/DrawingBytes.h"
#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "render/Knotwork.h"
#include "render/Ribbon.h"
#include "support/EditorFixture.h"
#include "support/ScratchFolder.h"
#include "state/Settings.h"
#include "tools/Duplication.h"
#include "tools/Fusion.h"
#include "tools/Lines.h"
#include "tools/Tools.h"
#include "view/Canvas.h"
#include "view/View.h"

namespace {

class LineKindTest : public EditorTest {};

uint8_t* KindBytes(LineRecord& r) { return reinterpret_cast<uint8_t*>(&r) + kKindTagOffset; }

void SetAllKinds(LineKind kind) {
    for (int32_t i = 1; i <= Tables.lineCount; ++i) SetLineKind(Tables.L[i], kind);
}

void MakeSquare() { MakeDrawing({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}); }
void MakeTriangle() {
    MakeDrawing({{0, 0}, {10, 0}, {5, 10 * std::sqrt(0.75)}}, {{1, 2}, {2, 3}, {3, 1}});
}

std::vector<KnotStrand> Cords(const KnotGeometry& g) {
    return TraceStrands({g.segments.data(), g.segmentCount, g.drawing.lineCount});
}

// A piece's centre line in drawing units, every step.
std::vector<Vec2> CentreOf(const StrandSegment& s) {
    const CurvePrep c = PrepareSegmentCurve(s.x0, s.y0, s.a0, s.cx, s.cy, s.x1, s.y1, s.a1, s.frac);
    std::vector<Vec2> out;
    for (int64_t k = 0; k <= c.N; ++k) out.push_back(SegmentCurve(c, k).point);
    return out;
}

// Where the centre lines of the pieces cross the segment a–b (not at its ends).
std::vector<Vec2> CrossingsOf(const KnotGeometry& g, Vec2 a, Vec2 b) {
    std::vector<Vec2> out;
    const Vec2 d = {b.x - a.x, b.y - a.y};
    for (int32_t i = 1; i <= g.segmentCount; ++i) {
        const std::vector<Vec2> line = CentreOf(g.segments[size_t(i)]);
        for (size_t k = 1; k < line.size(); ++k) {
            const Vec2 p = line[k - 1], q = line[k];
            const double sp = d.x * (p.y - a.y) - d.y * (p.x - a.x);
            const double sq = d.x * (q.y - a.y) - d.y * (q.x - a.x);
            if ((sp < 0) == (sq < 0)) continue;
            const double t = sp / (sp - sq);
            const Vec2 x = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
            const double along = ((x.x - a.x) * d.x + (x.y - a.y) * d.y) / (d.x * d.x + d.y * d.y);
            if (along > 0.02 && along < 0.98) out.push_back(x);
        }
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Storage
// ---------------------------------------------------------------------------------------------

TEST_F(LineKindTest, TheKindLivesBehindItsTagAndAnythingElseReadsAsACrossing) {
    LineRecord r{};
    EXPECT_EQ(KindOfLine(r), LineKind::Crossing);
    for (LineKind kind : {LineKind::ReversedCrossing, LineKind::Wall, LineKind::Passage}) {
        SetLineKind(r, kind);
        EXPECT_EQ(KindOfLine(r), kind);
    }
    // Back to a crossing: the record is as a new line's again.
    SetLineKind(r, LineKind::Crossing);
    const LineRecord fresh{};
    EXPECT_EQ(0, std::memcmp(&r, &fresh, sizeof r));

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;   // from byte 24 on
    };
    const Case others[] = {
        {"garbage", {0xa5, 0x5a, 0xff, 0x00, 0x02, 0xfd}},
        {"the tag with a kind whose check fails", {'T', 'r', 'K', 'd', 2, 0x00}},
        {"the tag with a kind out of range", {'T', 'r', 'K', 'd', 7, uint8_t(~7)}},
        {"a tag one byte off", {'T', 'r', 'K', 'e', 2, uint8_t(~2)}},
    };
    for (const Case& c : others) {
        SCOPED_TRACE(c.name);
        LineRecord g{};
        std::memcpy(KindBytes(g), c.bytes.data(), c.bytes.size());
        EXPECT_EQ(KindOfLine(g), LineKind::Crossing);
    }
    // Setting a crossing on a record of another program's bytes leaves them alone.
    LineRecord g{};
    std::memset(g.unused, 0xa5, sizeof g.unused);
    const LineRecord before = g;
    SetLineKind(g, LineKind::Crossing);
    EXPECT_EQ(0, std::memcmp(&g, &before, sizeof g));
}

TEST_F(LineKindTest, KindsTravelThroughFilesAndUndoAndGarbageReadsAsCrossings) {
    MakeSquare();
    SetLineKind(Tables.L[1], LineKind::Wall);
    SetLineKind(Tables.L[2], LineKind::Passage);
    SetLineKind(Tables.L[3], LineKind::ReversedCrossing);
    std::memset(Tables.L[4].unused, 0x5a, sizeof Tables.L[4].unused);   // an older file's bytes
    const std::vector<LineRecord> saved(Tables.L.begin() + 1, Tables.L.begin() + 5);

    const std::string path = FreshTestFolder("kinds") + "/kinds.Ent";
    ASSERT_EQ(WriteDrawingFile(path, &Tables.L[1], Tables.lineCount, &Tables.P[1], Tables.pointCount),
              SaveFailure::None);
    ClearDrawing();
    DrawingRecords read;
    ASSERT_EQ(ReadDrawingFile(path, read), "");
    ASSERT_EQ(read.lineCount, 4);
    EXPECT_EQ(0, std::memcmp(&read.L[1], saved.data(), 4 * sizeof(LineRecord)));
    EXPECT_EQ(KindOfLine(read.L[1]), LineKind::Wall);
    EXPECT_EQ(KindOfLine(read.L[2]), LineKind::Passage);
    EXPECT_EQ(KindOfLine(read.L[3]), LineKind::ReversedCrossing);
    EXPECT_EQ(KindOfLine(read.L[4]), LineKind::Crossing);

    // Undo and redo bring the kinds back with the records.
    ReplaceDrawing(&read.L[1], read.lineCount, &read.P[1], read.pointCount);
    PushSnapshot();
    SetAllKinds(LineKind::Crossing);
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(KindOfLine(Tables.L[1]), LineKind::Wall);
    EXPECT_EQ(KindOfLine(Tables.L[2]), LineKind::Passage);
    ASSERT_TRUE(RedoStep());
    EXPECT_EQ(KindOfLine(Tables.L[1]), LineKind::Crossing);
    EXPECT_EQ(0, std::memcmp(Tables.L[4].unused, saved[3].unused, sizeof saved[3].unused));
}

// ---------------------------------------------------------------------------------------------
// Joins
// ---------------------------------------------------------------------------------------------

TEST_F(LineKindTest, EachKindJoinsTheHalfCordsIntoItsOwnCords) {
    struct Case {
        const char* shape;
        void (*make)();
        LineKind kind;
        size_t cords;
    };
    // A polygon's crossings weave the torus link of its sides (two cords for four sides, one
    // for three); walls leave a cord inside and one outside; passages one round each corner.
    const Case cases[] = {
        {"square", MakeSquare, LineKind::Crossing, 2},
        {"square", MakeSquare, LineKind::ReversedCrossing, 2},
        {"square", MakeSquare, LineKind::Wall, 2},
        {"square", MakeSquare, LineKind::Passage, 4},
        {"triangle", MakeTriangle, LineKind::Crossing, 1},
        {"triangle", MakeTriangle, LineKind::ReversedCrossing, 1},
        {"triangle", MakeTriangle, LineKind::Wall, 2},
        {"triangle", MakeTriangle, LineKind::Passage, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << ", kind " << int(c.kind));
        c.make();
        SetAllKinds(c.kind);
        const KnotGeometry g = BuildKnotGeometry(CopyDrawing(LiveTables()));
        ASSERT_TRUE(g.complete);
        const std::vector<KnotStrand> cords = Cords(g);
        ASSERT_EQ(cords.size(), c.cords);
        for (const KnotStrand& cord : cords) EXPECT_TRUE(cord.closed);
        // With one colour a strand (--strand-colours), a picture shows one colour a cord.
        RenderFrame frame;
        ASSERT_TRUE(FitPicture(g.drawing.View(), {300, 300}, frame));
        RibbonStyle style;
        style.strandColours = true;
        const RibbonPicture picture =
            BuildRibbon({g.segments.data(), g.segmentCount, g.drawing.lineCount}, frame, style);
        std::set<Colour> colours;
        for (const RibbonPath& path : picture.paths) colours.insert(path.band);
        EXPECT_EQ(colours.size(), c.cords);

        // Which half-cords meet: every cord of walls stays on one side of every line (inside
        // the polygon or out); every cord of passages stays round one corner.
        const int32_t points = Tables.pointCount;
        Vec2 centre{};
        for (int32_t p = 1; p <= points; ++p) centre = {centre.x + Tables.P[p].x / points, centre.y + Tables.P[p].y / points};
        for (const KnotStrand& cord : cords) {
            std::vector<Vec2> along;
            for (const StrandStep& step : cord.steps) {
                const std::vector<Vec2> line = CentreOf(g.segments[size_t(step.piece)]);
                along.insert(along.end(), line.begin(), line.end());
            }
            if (c.kind == LineKind::Wall) {
                int inside = 0;
                for (Vec2 q : along) {
                    bool in = true;
                    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
                        const PointRecord &a = Tables.P[Tables.L[i].startPoint], &b = Tables.P[Tables.L[i].endPoint];
                        const double side = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
                        const double sideOfCentre = (b.x - a.x) * (centre.y - a.y) - (b.y - a.y) * (centre.x - a.x);
                        if ((side < 0) != (sideOfCentre < 0)) in = false;
                    }
                    inside += in;
                }
                EXPECT_TRUE(inside == 0 || inside == int(along.size())) << inside << " of " << along.size();
            }
            if (c.kind == LineKind::Passage) {
                auto nearest = [&](Vec2 q) {
                    int32_t best = 1;
                    for (int32_t p = 2; p <= points; ++p)
                        if (std::hypot(q.x - Tables.P[p].x, q.y - Tables.P[p].y) <
                            std::hypot(q.x - Tables.P[best].x, q.y - Tables.P[best].y))
                            best = p;
                    return best;
                };
                const int32_t corner = nearest(along.front());
                for (Vec2 q : along) ASSERT_EQ(nearest(q), corner);
            }
        }
    }
}

TEST_F(LineKindTest, AWallIsNeverCrossedAndAPassageIsCrossedOnceOnEachSideOfItsMiddle) {
    // A lattice of 3 × 3 squares; the line from (10, 10) to (20, 10) in the middle of it.
    std::initializer_list<std::pair<double, double>> points = {
        {0, 0}, {10, 0}, {20, 0}, {30, 0}, {0, 10}, {10, 10}, {20, 10}, {30, 10},
        {0, 20}, {10, 20}, {20, 20}, {30, 20}, {0, 30}, {10, 30}, {20, 30}, {30, 30}};
    std::vector<std::pair<int, int>> lines;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const int p = 1 + r * 4 + c;
            if (c < 3) lines.push_back({p, p + 1});
            if (r < 3) lines.push_back({p, p + 4});
        }
    const Vec2 a{10, 10}, b{20, 10};
    for (LineKind kind : {LineKind::Crossing, LineKind::Wall, LineKind::Passage}) {
        SCOPED_TRACE(int(kind));
        MakeDrawing(points, {});
        for (auto [s, e] : lines) AppendLine(s, e);
        for (int32_t i = 1; i <= Tables.lineCount; ++i)
            if (Tables.L[i].startPoint == 6 && Tables.L[i].endPoint == 7) SetLineKind(Tables.L[i], kind);
        const KnotGeometry g = BuildKnotGeometry(CopyDrawing(LiveTables()));
        const std::vector<Vec2> at = CrossingsOf(g, a, b);
        if (kind == LineKind::Crossing) {
            // Two cords, both through the middle.
            ASSERT_EQ(at.size(), 2u);
            for (Vec2 x : at) EXPECT_NEAR(std::hypot(x.x - 15, x.y - 10), 0, 1e-9);
        }
        if (kind == LineKind::Wall) {
            EXPECT_EQ(at.size(), 0u);
        }
        if (kind == LineKind::Passage) {
            // One cord on each side of the middle, as far from it as a wall's cords lie from
            // the line: the band of one never meets the other.
            ASSERT_EQ(at.size(), 2u);
            const double offset = kBreakOffset * 10;
            EXPECT_NEAR(std::fabs(at[0].x - 15), offset, 1e-6);
            EXPECT_NEAR(std::fabs(at[1].x - 15), offset, 1e-6);
            EXPECT_GT(std::fabs(at[0].x - at[1].x), offset);
        }
    }
}

TEST_F(LineKindTest, AReversedCrossingPutsTheOtherBandOnTopThereOnly) {
    // "Rendu simple" of the square: 2 pixels from the middle of line 1 along its second strand,
    // the core of that strand when it is on top, the rim of the first strand when that is.
    auto probe = [&](LineKind kindOfLine1, int32_t line) {
        MakeSquare();
        SetLineKind(Tables.L[1], kindOfLine1);
        const KnotworkPicture picture = RenderKnotwork(CopyDrawing(LiveTables()), {400, 400});
        EXPECT_EQ(picture.outcome, RenderOutcome::Finished);
        const LineRecord& r = picture.geometry.drawing.L[size_t(line)];
        const Vec2 m = FramePixel(picture.frame, r.crossing1X, r.crossing1Y);
        const int x = int(std::lround(m.x + 2 * std::sin(r.tangent2)));
        const int y = int(std::lround(m.y + 2 * std::cos(r.tangent2)));
        const uint8_t* px = &picture.bitmap[4 * (size_t(x) + size_t(picture.frame.height - 1 - y) * size_t(picture.frame.width))];
        return std::array<int, 3>{px[2], px[1], px[0]};
    };
    const std::array<int, 3> white = {255, 255, 255}, rim = {100, 100, 200};
    EXPECT_EQ(probe(LineKind::Crossing, 1), white);
    EXPECT_EQ(probe(LineKind::ReversedCrossing, 1), rim);
    // Its neighbours are as before.
    EXPECT_EQ(probe(LineKind::Crossing, 2), probe(LineKind::ReversedCrossing, 2));
}

TEST_F(LineKindTest, CrossingsWithForeignBytesRenderAsCleanOnes) {
    // The same square with nothing, garbage, or a spoilt tag in the unused bytes: the same link
    // fields and the same pieces.
    MakeSquare();
    const KnotGeometry clean = BuildKnotGeometry(CopyDrawing(LiveTables()));
    const std::vector<std::vector<uint8_t>> fills = {
        std::vector<uint8_t>(36, 0xa5), {'T', 'r', 'K', 'd', 2, 0x00}, {'T', 'r', 'K', 'd', 1, 1}};
    for (const auto& fill : fills) {
        MakeSquare();
        for (int32_t i = 1; i <= Tables.lineCount; ++i) std::memcpy(KindBytes(Tables.L[i]), fill.data(), fill.size());
        const KnotGeometry g = BuildKnotGeometry(CopyDrawing(LiveTables()));
        ASSERT_EQ(g.segmentCount, clean.segmentCount);
        EXPECT_EQ(0, std::memcmp(&g.segments[1], &clean.segments[1], sizeof(StrandSegment) * size_t(g.segmentCount)));
        constexpr size_t kFrom = offsetof(LineRecord, crossing1X);
        for (int32_t i = 1; i <= g.drawing.lineCount; ++i) {
            EXPECT_EQ(0, std::memcmp(&g.drawing.L[size_t(i)].linkStartPos, &clean.drawing.L[size_t(i)].linkStartPos, 16));
            EXPECT_EQ(0, std::memcmp(reinterpret_cast<const uint8_t*>(&g.drawing.L[size_t(i)]) + kFrom,
                                     reinterpret_cast<const uint8_t*>(&clean.drawing.L[size_t(i)]) + kFrom,
                                     sizeof(LineRecord) - kFrom));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------------------------

namespace {

class LineKindToolTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        EnsureCanvasSize();
        ToolSettings.SnapTargets = 0;
        Tools.CurrentTool = kToolLineKind;
    }
    void Click(double x, double y, int button = kLeftButton) {
        fake.mouse[1] = {WorldToScreenX(x), WorldToScreenY(y)};
        fake.mouseButtons = button;
        Win_1_MouseDown(button, 0, fake.mouse[1].x, fake.mouse[1].y);
        fake.mouseButtons = 0;
        Win_1_MouseUp(button, 0, fake.mouse[1].x, fake.mouse[1].y);
    }
    // The kind of the line between the points at these positions.
    static LineKind KindBetween(double x1, double y1, double x2, double y2) {
        for (int32_t i = 1; i <= Tables.lineCount; ++i) {
            const PointRecord &a = Tables.P[Tables.L[i].startPoint], &b = Tables.P[Tables.L[i].endPoint];
            if ((a.x == x1 && a.y == y1 && b.x == x2 && b.y == y2) ||
                (a.x == x2 && a.y == y2 && b.x == x1 && b.y == y1))
                return KindOfLine(Tables.L[i]);
        }
        ADD_FAILURE() << "no line from (" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
        return LineKind::Crossing;
    }
};

}  // namespace

TEST_F(LineKindToolTest, AClickGivesTheChosenKindInOneStepAndARightClickTakesItBack) {
    MakeDrawing({{0, 0}, {100, 0}, {100, 100}}, {{1, 2}, {2, 3}});
    ResetUndoHistory();
    for (int32_t kind = 0; kind < kLineKindCount; ++kind) {
        ToolSettings.TDL = kind;
        Click(50, 2);
        EXPECT_EQ(KindOfLine(Tables.L[1]), LineKind(kind));
        EXPECT_EQ(KindOfLine(Tables.L[2]), LineKind::Crossing);
    }
    // Crossing (no change: no step), reversed, wall, passage: three steps.
    EXPECT_EQ(UndoHistory.snapshotCount, 3);
    Click(50, 2, kRightButton);
    EXPECT_EQ(KindOfLine(Tables.L[1]), LineKind::Crossing);
    EXPECT_EQ(UndoHistory.snapshotCount, 4);
    Click(30, 60);   // far from every line: nothing
    EXPECT_EQ(UndoHistory.snapshotCount, 4);
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(KindOfLine(Tables.L[1]), LineKind::Passage);
    ASSERT_TRUE(RedoStep());
    EXPECT_EQ(KindOfLine(Tables.L[1]), LineKind::Crossing);
}

TEST_F(LineKindToolTest, TheDuplicationModeGivesTheKindToTheLinesItMapsOntoTheClickedOne) {
    // Two mirror pairs about the centre (0, 0): the horizontal mirror maps line 1 onto line 2
    // (stored the other way round), and line 3 onto nothing.
    MakeDrawing({{10, 10}, {40, 30}, {-10, 10}, {-40, 30}, {10, 60}, {40, 60}},
                {{1, 2}, {4, 3}, {5, 6}});
    Tools.DuplicationCentre = {0, 0};
    ToolSettings.DuplicationMode = D_H;
    ToolSettings.TDL = int32_t(LineKind::Wall);
    Click(25, 20);
    EXPECT_EQ(KindOfLine(Tables.L[1]), LineKind::Wall);
    EXPECT_EQ(KindOfLine(Tables.L[2]), LineKind::Wall);
    EXPECT_EQ(KindOfLine(Tables.L[3]), LineKind::Crossing);
    EXPECT_EQ(UndoHistory.snapshotCount, 1);
    ToolSettings.DuplicationMode = D_NONE;
    Click(-25, 20, kRightButton);
    EXPECT_EQ(KindOfLine(Tables.L[1]), LineKind::Wall);
    EXPECT_EQ(KindOfLine(Tables.L[2]), LineKind::Crossing);
}

TEST_F(LineKindToolTest, CutsAndFusionsKeepTheKinds) {
    // A wall crossed by a new line: both of its pieces stay walls; the new line's pieces are
    // crossings.
    MakeDrawing({{0, 0}, {100, 0}}, {{1, 2}});
    SetLineKind(Tables.L[1], LineKind::Wall);
    Tools.FirstPoints[1] = {50, -50};
    Tools.EndPoints[1] = {50, 50};
    Tools.FirstPointCount = Tools.EndPointCount = 1;
    CreatePendingLines();
    Tools.FirstPointCount = Tools.EndPointCount = 0;
    ASSERT_EQ(Tables.lineCount, 4);
    EXPECT_EQ(KindBetween(0, 0, 50, 0), LineKind::Wall);
    EXPECT_EQ(KindBetween(50, 0, 100, 0), LineKind::Wall);
    EXPECT_EQ(KindBetween(50, -50, 50, 0), LineKind::Crossing);
    EXPECT_EQ(KindBetween(50, 0, 50, 50), LineKind::Crossing);

    // A point put on a passage: both pieces are passages.
    MakeDrawing({{0, 0}, {100, 0}}, {{1, 2}});
    SetLineKind(Tables.L[1], LineKind::Passage);
    ComputeDuplicatedPositions(30, 0);
    CreatePointsAtDuplicatedPositions();
    ASSERT_EQ(Tables.lineCount, 2);
    EXPECT_EQ(KindBetween(0, 0, 30, 0), LineKind::Passage);
    EXPECT_EQ(KindBetween(30, 0, 100, 0), LineKind::Passage);

    // Two lines that a fusion makes one: the first keeps its kind.
    MakeDrawing({{0, 0}, {100, 0}, {100, 1}}, {{1, 2}, {1, 3}});
    SetLineKind(Tables.L[1], LineKind::ReversedCrossing);
    SetLineKind(Tables.L[2], LineKind::Wall);
    FusePointsInZone(90, -10, 110, 10, true);
    ASSERT_EQ(Tables.lineCount, 1);
    EXPECT_EQ(KindOfLine(Tables.L[1]), LineKind::ReversedCrossing);
}
