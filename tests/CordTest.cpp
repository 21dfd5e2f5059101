// Cords: how many a knot makes, the one under the pointer, and the colours a user gives them:
// kept in the line records, carried through edits, undo and redo, and used by the pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "common/Numbers.h"
#include "model/DrawingFile.h"
#include "model/Patterns.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "platform/Pictures.h"
#include "render/Cords.h"
#include "render/Headless.h"
#include "render/KnotCache.h"
#include "render/Ribbon.h"
#include "render/Render.h"
#include "render/RenderWindow.h"
#include "shell/CordCommands.h"
#include "shell/Keys.h"
#include "shell/MenuCommands.h"
#include "state/Windows.h"
#include "support/EditorFixture.h"
#include "support/FakePictures.h"
#include "support/GeneratedDrawings.h"
#include "support/ScratchFolder.h"
#include "tools/CordColours.h"
#include "tools/Duplication.h"
#include "tools/Tools.h"
#include "view/Information.h"
#include "view/KnotView.h"
#include "view/Redraw.h"

namespace {

constexpr uint32_t kRedCord = CordColour(0x0000ff);     // red in the low byte
constexpr uint32_t kBlueCord = CordColour(0xff0000);

// ---------------------------------------------------------------------------------------------
// An independent count: pieces joined wherever one ends and another goes on, that is at the
// same point in opposite directions. It reads nothing but the pieces.
// ---------------------------------------------------------------------------------------------

struct PieceSets {
    std::vector<int32_t> parent;
    int32_t Root(int32_t a) {
        while (parent[size_t(a)] != a) a = parent[size_t(a)];
        return a;
    }
};

// The component of every piece 1..count (index 0 unused), numbered 0, 1, ... in order.
std::vector<int32_t> JoinedPieces(const std::vector<StrandSegment>& pieces, int32_t count,
                                  int32_t& components) {
    PieceSets sets;
    sets.parent.resize(size_t(count) + 1);
    std::iota(sets.parent.begin(), sets.parent.end(), 0);
    std::map<std::pair<double, double>, std::vector<std::pair<int32_t, double>>> ends;
    for (int32_t i = 1; i <= count; ++i) {
        const StrandSegment& s = pieces[size_t(i)];
        ends[{s.x0 + 0.0, s.y0 + 0.0}].push_back({i, s.a0});
        ends[{s.x1 + 0.0, s.y1 + 0.0}].push_back({i, s.a1});
    }
    for (const auto& [at, here] : ends)
        for (size_t a = 0; a < here.size(); ++a)
            for (size_t b = a + 1; b < here.size(); ++b) {
                const double turn = std::remainder(here[a].second - here[b].second, 2 * M_PI);
                if (std::fabs(std::fabs(turn) - M_PI) < 1e-9)
                    sets.parent[size_t(sets.Root(here[a].first))] = sets.Root(here[b].first);
            }
    std::vector<int32_t> component(size_t(count) + 1, -1);
    std::map<int32_t, int32_t> number;
    for (int32_t i = 1; i <= count; ++i) {
        const auto [it, added] = number.try_emplace(sets.Root(i), int32_t(number.size()));
        component[size_t(i)] = it->second;
    }
    components = int32_t(number.size());
    return component;
}

// The cords of a drawing as FindCords sees them, checked against the independent count: the
// same number, and the same pieces together.
void ExpectCordsMatchPieces(RenderDrawing drawing) {
    const KnotGeometry g = BuildKnotGeometry(std::move(drawing));
    ASSERT_TRUE(g.complete);
    const KnotCords cords = FindCords(g.drawing.View());
    int32_t components = 0;
    const std::vector<int32_t> joined = JoinedPieces(g.segments, g.segmentCount, components);
    EXPECT_EQ(cords.count, components);
    EXPECT_EQ(cords.closed, cords.count);   // every knot of these closes its cords
    const std::vector<int32_t> cordOf = CordsOfPieces(g.drawing.View(), cords, g.segments, g.segmentCount);
    std::map<int32_t, int32_t> cordOfComponent, componentOfCord;
    for (int32_t i = 1; i <= g.segmentCount; ++i) {
        ASSERT_GE(cordOf[size_t(i)], 0) << "piece " << i;
        const auto a = cordOfComponent.try_emplace(joined[size_t(i)], cordOf[size_t(i)]).first;
        const auto b = componentOfCord.try_emplace(cordOf[size_t(i)], joined[size_t(i)]).first;
        EXPECT_EQ(a->second, cordOf[size_t(i)]) << "piece " << i;
        EXPECT_EQ(b->second, joined[size_t(i)]) << "piece " << i;
    }
    // The render's way, the first offer of each piece noted while the table is built: the same.
    std::vector<StrandSegment> table;
    int32_t count = 0;
    std::vector<int32_t> firstOffer;
    ASSERT_TRUE(BuildSegments(g.drawing, {}, table, count, &firstOffer));
    ASSERT_EQ(count, g.segmentCount);
    EXPECT_EQ(CordsOfRender(g.drawing.View(), table, count, &firstOffer).cordOf, cordOf);
}

RenderDrawing DrawingOfFile(const std::string& name) {
    DrawingRecords records;
    EXPECT_EQ(ReadDrawingFile(std::string(TRESSALOR_TEST_DATA) + "/" + name, records), "");
    return DrawingOfRecords(records);
}

RenderDrawing DrawingOfPattern(const std::string& name,
                               std::vector<std::pair<std::string, std::string>> values = {}) {
    const PatternInfo* pattern = FindPattern(name);
    EXPECT_NE(pattern, nullptr) << name;
    PatternValues v = DefaultValues(*pattern);
    for (const auto& [parameter, value] : values)
        EXPECT_EQ(SetPatternParameter(v, parameter, value), "") << parameter;
    return DrawingOfRecords(RecordsOfPattern(BuildPattern(v)));
}

class CordTest : public EditorTest {};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Counting
// ---------------------------------------------------------------------------------------------

TEST(CordCount, MatchesTheCountOfThePiecesJoinedEndToEnd) {
    for (const char* file : {"square.Ent", "triangle.Ent", "treillis.Ent", "lone-line.Ent"}) {
        SCOPED_TRACE(file);
        ExpectCordsMatchPieces(DrawingOfFile(file));
    }
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>
        patterns = {
            {"tresse", {}},
            {"tresse", {{"breaks", "ring"}}},
            {"tresse", {{"breaks", "diagonals"}, {"border", "open"}}},
            {"rosace", {{"twist", "0.25"}}},
            {"frise", {{"ends", "open"}}},
            {"treillis-triangulaire", {}},
            {"treillis-hexagonal", {}},
            {"cadre", {{"shape", "cercle"}}},
        };
    for (const auto& [name, values] : patterns) {
        SCOPED_TRACE(name);
        ExpectCordsMatchPieces(DrawingOfPattern(name, values));
    }
}

TEST_F(CordTest, CountsMatchOnGeneratedDrawingsWithEveryKindOfLine) {
    struct Case {
        const char* name;
        void (*make)();
    };
    const Case cases[] = {
        {"lattice", [] { MakeLattice(9, 7, 10); }},
        {"messy drawing", [] { MakeMessyDrawing(26); }},
        {"another messy drawing", [] { MakeMessyDrawing(2026); }},
    };
    for (const Case& c : cases) {
        for (int kinds = 0; kinds < 2; ++kinds) {
            SCOPED_TRACE(std::string(c.name) + (kinds ? " with walls and passages" : ""));
            c.make();
            if (kinds)
                for (int32_t i = 1; i <= Tables.lineCount; ++i)
                    SetLineKind(Tables.L[i], i % 3 == 0   ? LineKind::Wall
                                             : i % 5 == 0 ? LineKind::Passage
                                             : i % 7 == 0 ? LineKind::ReversedCrossing
                                                          : LineKind::Crossing);
            ExpectCordsMatchPieces(CopyDrawing(LiveTables()));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Storage
// ---------------------------------------------------------------------------------------------

TEST(CordColourStorage, ColoursLiveBehindTheTagBesideTheKind) {
    LineRecord r{};
    EXPECT_FALSE(CordColoursOfLine(r).Any());
    const LineCordColours colours{{kRedCord, 0, kBlueCord, CordColour(0)}};   // black is a colour too
    SetCordColours(r, colours);
    EXPECT_EQ(CordColoursOfLine(r), colours);
    EXPECT_EQ(KindOfLine(r), LineKind::Crossing);

    // The kind and the colours change apart.
    SetLineKind(r, LineKind::Wall);
    EXPECT_EQ(CordColoursOfLine(r), colours);
    SetLineKind(r, LineKind::Crossing);
    EXPECT_EQ(CordColoursOfLine(r), colours);
    EXPECT_EQ(KindOfLine(r), LineKind::Crossing);

    // Exchanging the ends exchanges their half-cords; a mirror image exchanges the sides.
    r.startPoint = 3;
    r.endPoint = 8;
    ExchangeLineEnds(r);
    EXPECT_EQ(r.startPoint, 8);
    EXPECT_EQ(r.endPoint, 3);
    EXPECT_EQ(CordColoursOfLine(r), (LineCordColours{{kBlueCord, CordColour(0), kRedCord, 0}}));
    MirrorCordColours(r);
    EXPECT_EQ(CordColoursOfLine(r), (LineCordColours{{CordColour(0), kBlueCord, 0, kRedCord}}));

    // Without colours and kind the record is a new line's again.
    SetCordColours(r, {});
    const LineRecord fresh = [] {
        LineRecord l{};
        l.startPoint = 8;
        l.endPoint = 3;
        return l;
    }();
    EXPECT_EQ(0, std::memcmp(&r, &fresh, sizeof r));
    // A wall keeps its tag when its colours go.
    SetLineKind(r, LineKind::Wall);
    SetCordColours(r, colours);
    SetCordColours(r, {});
    EXPECT_EQ(KindOfLine(r), LineKind::Wall);
    EXPECT_FALSE(CordColoursOfLine(r).Any());
}

TEST(CordColourStorage, AnythingElseInTheUnusedBytesReadsAsUncoloured) {
    LineRecord coloured{};
    SetCordColours(coloured, {{kRedCord, kRedCord, kBlueCord, kBlueCord}});
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&coloured);
    struct Case {
        const char* name;
        size_t at;      // byte of the record changed
        uint8_t value;
    };
    const Case cases[] = {
        {"no tag", kKindTagOffset + 1, 'x'},
        {"a colour byte changed", kCordColourOffset + 2, 0x11},
        {"a flag that is neither 0 nor 1", kCordColourOffset + 4, 2},
        {"the check changed", kCordColourOffset + 17, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineRecord r = coloured;
        uint8_t* b = reinterpret_cast<uint8_t*>(&r);
        b[c.at] = c.value == bytes[c.at] ? uint8_t(c.value + 1) : c.value;
        EXPECT_FALSE(CordColoursOfLine(r).Any());
    }
    // Another program's bytes everywhere: uncoloured, and taking away colours it has not got
    // leaves them alone.
    LineRecord other{};
    std::memset(other.unused, 0xa5, sizeof other.unused);
    const LineRecord before = other;
    EXPECT_FALSE(CordColoursOfLine(other).Any());
    SetCordColours(other, {});
    EXPECT_EQ(0, std::memcmp(&other, &before, sizeof other));
}

TEST_F(CordTest, ColoursTravelThroughAFileAndThePartsWithoutThemKeepTheirBytes) {
    MakeDrawing({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    SetCordColours(Tables.L[2], {{kRedCord, 0, 0, kBlueCord}});
    SetLineKind(Tables.L[3], LineKind::Passage);
    SetCordColours(Tables.L[3], {{0, kBlueCord, 0, 0}});
    std::memset(Tables.L[4].unused, 0x5a, sizeof Tables.L[4].unused);   // an older file's bytes
    const std::vector<LineRecord> saved(Tables.L.begin() + 1, Tables.L.begin() + 5);

    const std::string path = FreshTestFolder("cords") + "/cords.Ent";
    ASSERT_EQ(WriteDrawingFile(path, &Tables.L[1], Tables.lineCount, &Tables.P[1], Tables.pointCount),
              SaveFailure::None);
    DrawingRecords read;
    ASSERT_EQ(ReadDrawingFile(path, read), "");
    const RenderDrawing back = DrawingOfRecords(read);
    ASSERT_EQ(back.lineCount, 4);
    for (int32_t i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(0, std::memcmp(&back.L[size_t(i)], &saved[size_t(i - 1)], sizeof(LineRecord)));
    }
    EXPECT_EQ(CordColoursOfLine(back.L[2]), (LineCordColours{{kRedCord, 0, 0, kBlueCord}}));
    EXPECT_EQ(KindOfLine(back.L[3]), LineKind::Passage);
    EXPECT_FALSE(CordColoursOfLine(back.L[4]).Any());
}

// ---------------------------------------------------------------------------------------------
// In the editor
// ---------------------------------------------------------------------------------------------

namespace {

// A point on the centre line of the middle of a piece.
Vec2 MiddleOf(const StrandSegment& s) {
    const CurvePrep c = PrepareSegmentCurve(s.x0, s.y0, s.a0, s.cx, s.cy, s.x1, s.y1, s.a1, s.frac);
    return SegmentCurve(c, c.H).point;
}

// The knot view's cords, up to date with the tables, and a point on each cord.
std::vector<Vec2> PointOnEachCord() {
    UpdateKnotCords();
    std::vector<Vec2> out(size_t(KnotView.cords.count), Vec2{NAN, NAN});
    const std::vector<KnotPiece>& pieces = KnotView.cache.Pieces();
    for (size_t id = 1; id < pieces.size(); ++id) {
        const int32_t cord = KnotView.pieceCord[id];
        if (pieces[id].offers > 0 && cord >= 0 && std::isnan(out[size_t(cord)].x))
            out[size_t(cord)] = MiddleOf(pieces[id].segment);
    }
    return out;
}

// The colour the knot view gives the cord through (x, y) (0: the default look).
uint32_t ColourAt(Vec2 p) {
    UpdateKnotCords();
    const int32_t cord = KnotCordAt(p.x, p.y, 1);
    EXPECT_GE(cord, 0);
    return cord >= 0 ? KnotView.cords.colour[size_t(cord)] : 0;
}

// The colour of every cord of the knot view's knot.
std::multiset<uint32_t> CordColours() {
    UpdateKnotCords();
    return {KnotView.cords.colour.begin(), KnotView.cords.colour.end()};
}

// Two squares far apart: four cords, two in each.
void MakeTwoSquares() {
    MakeDrawing({{0, 0}, {40, 0}, {40, 40}, {0, 40}, {100, 0}, {140, 0}, {140, 40}, {100, 40}},
                {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7}, {7, 8}, {8, 5}});
}

// A point placed on the top line of the first figure, (0, 0) to (40 or 50, 0), splits it: a
// triangle becomes a square, a quadrilateral a pentagon.
void SplitTopOfFirstSquare() {
    Tools.CurrentTool = kToolCreatePoint;
    SnapshotBeforeChange();
    ComputeDuplicatedPositions(20, 0);
    CreatePointsAtDuplicatedPositions();
}

}  // namespace

TEST_F(CordTest, TheCordUnderThePointerIsLitWholeWithItsLength) {
    MakeTwoSquares();
    SetKnotViewShown(true);
    RedrawMainWindow();
    ASSERT_EQ(KnotView.cords.count, 4);
    const std::vector<Vec2> on = PointOnEachCord();
    for (int32_t cord = 0; cord < KnotView.cords.count; ++cord) {
        SCOPED_TRACE(cord);
        ASSERT_TRUE(SetKnotViewPointer(true, on[size_t(cord)].x, on[size_t(cord)].y, 1));
        EXPECT_EQ(KnotView.litCord, cord);
        // The pieces lit are exactly one cord of the independent count: all of its pieces.
        std::vector<StrandSegment> table(1);
        std::vector<bool> lit(1, false);
        const std::vector<KnotPiece>& pieces = KnotView.cache.Pieces();
        double length = 0;
        for (size_t id = 1; id < pieces.size(); ++id) {
            if (pieces[id].offers == 0) continue;
            table.push_back(pieces[id].segment);
            lit.push_back(KnotView.pieceCord[id] == cord);
            if (lit.back()) length += PieceLength(pieces[id].segment);
        }
        int32_t components = 0;
        const std::vector<int32_t> joined = JoinedPieces(table, int32_t(table.size()) - 1, components);
        std::set<int32_t> litComponents, unlitComponents;
        for (size_t i = 1; i < table.size(); ++i) (lit[i] ? litComponents : unlitComponents).insert(joined[i]);
        EXPECT_EQ(litComponents.size(), 1u);
        EXPECT_EQ(unlitComponents.count(*litComponents.begin()), 0u);
        EXPECT_GT(length, 0);
        EXPECT_DOUBLE_EQ(KnotView.litLength, length);
        const std::string info = InformationText("");
        const std::string shown = "\r\nCordons : 4 (longueur " + Trim(RoundedText(length, 1)) + ")";
        EXPECT_NE(info.find(shown), std::string::npos) << info;
    }
    EXPECT_TRUE(SetKnotViewPointer(false, 0, 0, 1));
    EXPECT_EQ(KnotView.litCord, -1);
    EXPECT_EQ(InformationText("").find("longueur"), std::string::npos);
}

TEST_F(CordTest, TheCordCountFollowsEveryEditWhileTheKnotIsShown) {
    MakeTwoSquares();
    EXPECT_EQ(InformationText("").find("Cordons"), std::string::npos);   // nothing shown
    SetKnotViewShown(true);
    RedrawMainWindow();
    EXPECT_NE(InformationText("").find("\r\nCordons : 4"), std::string::npos);
    SplitTopOfFirstSquare();   // a pentagon has one cord
    RedrawMainWindow();
    EXPECT_NE(InformationText("").find("\r\nCordons : 3"), std::string::npos);
    UndoCommand();
    RedrawMainWindow();
    EXPECT_NE(InformationText("").find("\r\nCordons : 4"), std::string::npos);
}

TEST_F(CordTest, ColouringACordIsOneUndoStepAndColoursExactlyThatCord) {
    MakeTwoSquares();
    SetKnotViewShown(true);
    RedrawMainWindow();
    const std::vector<Vec2> on = PointOnEachCord();
    ASSERT_EQ(on.size(), 4u);
    const int32_t steps = UndoHistory.snapshotCount;
    ASSERT_TRUE(ColourCordAt(on[1].x, on[1].y, 1, kRedCord));
    EXPECT_EQ(UndoHistory.snapshotCount, steps + 1);
    for (size_t c = 0; c < on.size(); ++c) EXPECT_EQ(ColourAt(on[c]), c == 1 ? kRedCord : 0u) << c;
    // The same colour again changes nothing and takes no step; nothing near, nothing at all.
    ASSERT_TRUE(ColourCordAt(on[1].x, on[1].y, 1, kRedCord));
    EXPECT_EQ(UndoHistory.snapshotCount, steps + 1);
    EXPECT_FALSE(ColourCordAt(70, 20, 1, kBlueCord));
    EXPECT_EQ(UndoHistory.snapshotCount, steps + 1);

    UndoCommand();
    for (const Vec2& p : on) EXPECT_EQ(ColourAt(p), 0u);
    RedoCommand();
    EXPECT_EQ(ColourAt(on[1]), kRedCord);
    // "Couleur par défaut" takes it away, one step again.
    ASSERT_TRUE(ColourCordAt(on[1].x, on[1].y, 1, 0));
    EXPECT_EQ(UndoHistory.snapshotCount, steps + 2);
    for (const Vec2& p : on) EXPECT_EQ(ColourAt(p), 0u);
}

TEST_F(CordTest, TheColourDialogColoursTheCordOrTakesItsColourAway) {
    MakeTwoSquares();
    SetKnotViewShown(true);
    RedrawMainWindow();
    const std::vector<Vec2> on = PointOnEachCord();
    uint32_t colour = 0;
    fake.colourAnswers.push_back({ColourAnswer::Cancel, 0});
    EXPECT_EQ(ColourCordWithDialog(kMainWindow, on[0].x, on[0].y, 1, kFirstCordColour, colour),
              CordDialogOutcome::Cancelled);
    EXPECT_EQ(ColourAt(on[0]), 0u);
    fake.colourAnswers.push_back({ColourAnswer::Chosen, Rgb(10, 200, 30)});
    EXPECT_EQ(ColourCordWithDialog(kMainWindow, on[0].x, on[0].y, 1, kFirstCordColour, colour),
              CordDialogOutcome::Coloured);
    EXPECT_EQ(ColourAt(on[0]), CordColour(Rgb(10, 200, 30)));
    fake.colourAnswers.push_back({ColourAnswer::Default, 0});
    EXPECT_EQ(ColourCordWithDialog(kMainWindow, on[0].x, on[0].y, 1, kFirstCordColour, colour),
              CordDialogOutcome::Coloured);
    EXPECT_EQ(ColourAt(on[0]), 0u);
    // Opened on the default colour first, then on the cord's own.
    ASSERT_EQ(fake.coloursShown.size(), 3u);
    EXPECT_EQ(fake.coloursShown[0], Colour(kFirstCordColour));
    EXPECT_EQ(fake.coloursShown[2], Rgb(10, 200, 30));
    EXPECT_EQ(ColourCordWithDialog(kMainWindow, 70, 20, 1, kFirstCordColour, colour),
              CordDialogOutcome::NoCord);
}

TEST_F(CordTest, ASplitCordKeepsItsColourAndJoinedCordsTakeTheLongerOnes) {
    // A triangle has one cord; a point on a side makes it a square, of two cords: both keep
    // the colour.
    MakeDrawing({{0, 0}, {40, 0}, {20, 30}}, {{1, 2}, {2, 3}, {3, 1}});
    SetKnotViewShown(true);
    RedrawMainWindow();
    ASSERT_EQ(KnotView.cords.count, 1);
    std::vector<Vec2> on = PointOnEachCord();
    ASSERT_TRUE(ColourCordAt(on[0].x, on[0].y, 1, kRedCord));
    SplitTopOfFirstSquare();
    on = PointOnEachCord();
    ASSERT_EQ(on.size(), 2u);
    for (const Vec2& p : on) EXPECT_EQ(ColourAt(p), kRedCord);

    // A quadrilateral's two cords (of different lengths) in two colours, beside a square; the
    // split joins them into one, of the colour of the longer one.
    MakeDrawing({{0, 0}, {50, 0}, {60, 40}, {10, 30}, {100, 0}, {140, 0}, {140, 40}, {100, 40}},
                {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7}, {7, 8}, {8, 5}});
    ClearRedo();
    on = PointOnEachCord();
    ASSERT_TRUE(ColourCordAt(on[0].x, on[0].y, 1, kRedCord));
    ASSERT_TRUE(ColourCordAt(on[1].x, on[1].y, 1, kBlueCord));
    UpdateKnotCords();
    const double red = KnotCordLength(KnotCordAt(on[0].x, on[0].y, 1));
    const double blue = KnotCordLength(KnotCordAt(on[1].x, on[1].y, 1));
    ASSERT_GT(std::fabs(red - blue), 1);
    const uint32_t longer = red > blue ? kRedCord : kBlueCord;
    const int32_t steps = UndoHistory.snapshotCount;
    SplitTopOfFirstSquare();
    // The pentagon's one cord in the longer one's colour; the other square's two uncoloured.
    EXPECT_EQ(CordColours(), (std::multiset<uint32_t>{0, 0, longer}));
    ASSERT_EQ(UndoHistory.snapshotCount, steps + 1);
    UndoCommand();
    EXPECT_EQ(CordColours(), (std::multiset<uint32_t>{0, 0, kRedCord, kBlueCord}));
    EXPECT_EQ(ColourAt(on[0]), kRedCord);
    EXPECT_EQ(ColourAt(on[1]), kBlueCord);
    RedoCommand();
    EXPECT_EQ(CordColours(), (std::multiset<uint32_t>{0, 0, longer}));
}

// ---------------------------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------------------------

TEST_F(CordTest, TheKnotViewAndTheRibbonsPaintTheCordInItsColour) {
    MakeTwoSquares();
    SetKnotViewShown(true);
    RedrawMainWindow();
    const std::vector<Vec2> on = PointOnEachCord();
    const uint32_t green = CordColour(Rgb(0, 160, 0));
    ASSERT_TRUE(ColourCordAt(on[2].x, on[2].y, 1, green));
    RedrawMainWindow();
    // The layer's pixel on the middle of the cord (premultiplied blue, green, red, coverage).
    auto layerPixel = [](Vec2 p) {
        const KnotMapping m = KnotView.mapping;
        const int32_t x = int32_t(std::lround(m.originX + p.x * m.zoom));
        const int32_t y = int32_t(std::lround(m.originY + p.y * m.zoom));
        const uint8_t* px =
            &KnotView.layer[(size_t(KnotView.height - 1 - y) * size_t(KnotView.width) + size_t(x)) * 4];
        return std::vector<int>{px[0], px[1], px[2], px[3]};
    };
    const std::vector<int> coloured = layerPixel(on[2]), plain = layerPixel(on[3]);
    EXPECT_EQ(coloured, (std::vector<int>{0, 160, 0, 255}));
    EXPECT_EQ(plain[3], 255);
    EXPECT_NE(plain, coloured);

    // The ribbons of the command line: the runs of that cord in its colour, the others in the
    // band's.
    const std::string folder = FreshTestFolder("cord-pictures");
    ASSERT_EQ(WriteDrawingFile(folder + "/two.Ent", &Tables.L[1], Tables.lineCount, &Tables.P[1],
                               Tables.pointCount),
              SaveFailure::None);
    FakePictures pictures;
    std::string input = folder + "/two.Ent", output = folder + "/two.svg";
    char* argv[] = {const_cast<char*>("tressalor"), const_cast<char*>("--render"), input.data(),
                    output.data()};
    ASSERT_EQ(RunHeadlessRender(4, argv, pictures), 0);
    ASSERT_EQ(pictures.written.size(), 1u);
    const RibbonPicture& picture = pictures.written[0].picture;
    std::set<Colour> bands;
    for (const RibbonPath& path : picture.paths) bands.insert(path.band);
    EXPECT_EQ(bands, (std::set<Colour>{Rgb(0, 160, 0), RibbonStyle{}.band}));
}

TEST_F(CordTest, InTheRenderWindowTheCordUnderThePointerIsLitAndARightClickColoursIt) {
    MakeTwoSquares();
    fake.screen = {400, 400};
    Win_1_MenuEvent(kItemRenduRuban);
    ASSERT_TRUE(fake.FinishRenderJob());
    ASSERT_TRUE(Render.Cords);
    EXPECT_EQ(Render.Cords->cords.count, 4);
    EXPECT_NE(InformationText("").find("\r\nCordons : 4"), std::string::npos);

    // A point on one cord, in the picture's pixels.
    const PieceTable& table = *Render.SegmentTable;
    const int32_t piece = 1;
    const int32_t cord = Render.Cords->cordOf[piece];
    const Vec2 middle = MiddleOf(table[piece]);
    const Vec2 pixel = FramePixel(CurrentRenderFrame(), middle.x, middle.y);
    Win_5_MouseMove(0, 0, pixel.x, pixel.y);
    EXPECT_EQ(Render.litCord, cord);
    EXPECT_DOUBLE_EQ(Render.litLength, RenderCordLength(cord));
    EXPECT_NE(InformationText("").find("\r\nCordons : 4 (longueur "), std::string::npos);

    // A right click there: the dialog, then the cord in its colour, in the drawing and in the
    // picture redrawn.
    fake.colourAnswers.push_back({ColourAnswer::Chosen, Rgb(0, 160, 0)});
    const int paints = fake.pictureService.paints;
    RenderWindowMouseDown(kRightButton, pixel.x, pixel.y);
    ASSERT_TRUE(fake.FinishRenderJob());
    EXPECT_EQ(fake.pictureService.paints, paints + 1);
    std::set<Colour> bands;
    for (const RibbonPath& path : fake.pictureService.lastPainted.paths) bands.insert(path.band);
    EXPECT_EQ(bands, (std::set<Colour>{Rgb(0, 160, 0), RibbonStyle{}.band}));
    SetKnotViewShown(true);
    EXPECT_EQ(CordColours(), (std::multiset<uint32_t>{0, 0, 0, CordColour(Rgb(0, 160, 0))}));
    EXPECT_EQ(ColourAt(middle), CordColour(Rgb(0, 160, 0)));
}
