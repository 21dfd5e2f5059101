// The render command: fitting, segments and curves, progress titles, the replacement question,
// and what happens when the user acts while the render job runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "render/Render.h"
#include "render/RenderWindow.h"
#include "render/Texts.h"
#include "shell/Windows.h"
#include "support/RenderTestSupport.h"
#include "support/EditorFixture.h"

namespace {

void MakeLoneLine() { MakeDrawing({{0, 0}, {10, 0}}, {{1, 2}}); }
void MakeSquare() {
    MakeDrawing({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
}
void MakeTriangle() {
    MakeDrawing({{0, -10}, {8.660254037844386, 5}, {-8.660254037844386, 5}}, {{1, 2}, {2, 3}, {3, 1}});
}
// n separate horizontal lines of length 1, one above the other.
void MakeStack(int n) {
    MakeDrawing({}, {});
    for (int i = 0; i < n; ++i) {
        const int32_t a = AppendPoint(0, 2.0 * i), b = AppendPoint(1, 2.0 * i);
        AppendLine(a, b);
    }
}

class RenderTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        fake.screen = {200, 200};   // small pictures keep the tests quick
    }
    // The picture of an undisturbed render of the drawing that `make` builds.
    std::vector<uint8_t> ReferencePicture(void (*make)()) {
        make();
        RenderToEnd();
        EXPECT_EQ(Render.RenderFinished, 255);
        std::vector<uint8_t> picture = Render.RenderBitmap;
        Render.RenderActive = 0;
        return picture;
    }
};

// ---------------------------------------------------------------------------------------------
// Segments and curves
// ---------------------------------------------------------------------------------------------

TEST_F(RenderTest, LoneLineGivesTwoCapsDrawnThroughTheCapPoints) {
    MakeLoneLine();
    RenderToEnd();
    ASSERT_EQ(Render.SegmentCount, 2);
    for (int i = 1; i <= 2; ++i) {
        const StrandSegment& s = (*Render.SegmentTable)[i];
        EXPECT_EQ(s.frac, 1);
        EXPECT_EQ(s.x0, 5);
        EXPECT_EQ(s.x1, 5);
        EXPECT_EQ(s.over0, 0);
        EXPECT_EQ(s.over1, 1);
        const CurvePrep c = PrepareSegmentCurve(s.x0, s.y0, s.a0, s.cx, s.cy, s.x1, s.y1, s.a1, s.frac);
        EXPECT_EQ(c.sigma, -1);
        EXPECT_EQ(c.f, 1);
        // The centre line runs from the crossing out to the cap point and back.
        const CurveStep middle = SegmentCurve(c, c.H);
        EXPECT_NEAR(middle.point.x, s.cx, 1e-12);
        EXPECT_NEAR(middle.point.y, s.cy, 1e-12);
        EXPECT_EQ(middle.mu, 1);
    }
    EXPECT_EQ((*Render.SegmentTable)[1].cx, -5);   // the start cap, then the end cap
    EXPECT_EQ((*Render.SegmentTable)[2].cx, 15);
}

TEST_F(RenderTest, SquareKeepsEightSegmentsOuterAndInner) {
    MakeSquare();
    RenderToEnd();
    ASSERT_EQ(Render.SegmentCount, 8);
    int outer = 0, inner = 0;
    for (int i = 1; i <= 8; ++i) {
        const StrandSegment& s = (*Render.SegmentTable)[i];
        const bool outside = s.cx < 0 || s.cx > 10 || s.cy < 0 || s.cy > 10;
        if (s.frac == 0.75) {
            ++outer;
            EXPECT_TRUE(outside) << i;
            EXPECT_EQ(BlendWeight(s.frac), 1);
        } else {
            EXPECT_EQ(s.frac, 0.25) << i;
            ++inner;
            EXPECT_FALSE(outside) << i;
            EXPECT_EQ(BlendWeight(s.frac), 0);
        }
        EXPECT_NE(s.over0, s.over1) << "every piece links an under strand to an over strand";
    }
    EXPECT_EQ(outer, 4);
    EXPECT_EQ(inner, 4);
}

TEST_F(RenderTest, TwoLinesFormingAVee) {
    MakeDrawing({{0, 0}, {10, 0}, {0, 10}}, {{1, 2}, {1, 3}});
    RenderToEnd();
    // Two pieces at the shared point and a cap at each free end; the second line's copies of
    // the first line's pieces are dropped only when they match to the last bit.
    EXPECT_TRUE(Render.SegmentCount == 4 || Render.SegmentCount == 6) << Render.SegmentCount;
    EXPECT_EQ(Render.RenderFinished, 255);
}

TEST_F(RenderTest, AddSegmentDropsExactCopiesForwardAndReversed) {
    std::vector<StrandSegment> table(1);
    int32_t count = 0;
    SegmentIndex index;
    index.Reset(0);
    // From (1, 2) round the corner (3, 4) to (7, 8), under then over.
    const StrandSegment s{1, 2, 0.5, 7, 8, 1.5, 3, 4, 0, 1, 0.75};
    StrandSegment reversed = s;
    std::swap(reversed.x0, reversed.x1);
    std::swap(reversed.y0, reversed.y1);
    std::swap(reversed.a0, reversed.a1);
    std::swap(reversed.over0, reversed.over1);
    EXPECT_TRUE(AddSegment(table, count, index, s));
    EXPECT_FALSE(AddSegment(table, count, index, s));
    EXPECT_FALSE(AddSegment(table, count, index, reversed));
    EXPECT_EQ(count, 1);
    StrandSegment nearly = reversed;
    nearly.frac = std::nextafter(s.frac, 1.0);   // one bit off: stored and drawn again
    EXPECT_TRUE(AddSegment(table, count, index, nearly));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(table[2].frac, nearly.frac);
    // The index finds copies by their bits: zeros of either sign compare equal, so they must
    // find each other.
    StrandSegment zero = s;
    zero.cx = 0.0;
    zero.a1 = -0.0;
    EXPECT_TRUE(AddSegment(table, count, index, zero));
    zero.cx = -0.0;
    zero.a1 = 0.0;
    EXPECT_FALSE(AddSegment(table, count, index, zero));
    std::swap(zero.x0, zero.x1);
    std::swap(zero.y0, zero.y1);
    std::swap(zero.a0, zero.a1);
    std::swap(zero.over0, zero.over1);
    EXPECT_FALSE(AddSegment(table, count, index, zero));
    EXPECT_EQ(count, 3);
}

TEST_F(RenderTest, BlendWeightOfTheCornerSize) {
    const struct {
        double frac, f;
    } cases[] = {{0.25, 0}, {0.5, 0}, {0.6, 0.5}, {0.7, 1}, {0.75, 1}, {1, 1}};
    for (const auto& c : cases) EXPECT_NEAR(BlendWeight(c.frac), c.f, 1e-12) << c.frac;
}

TEST_F(RenderTest, CurveStartsAndEndsOnTheCrossings) {
    const CurvePrep c = PrepareSegmentCurve(10, 10, 0.3, 40, 12, 60, 50, 4.0, 0.65);
    EXPECT_EQ(c.N, 2 * c.H);
    const CurveStep first = SegmentCurve(c, 0), last = SegmentCurve(c, c.N);
    EXPECT_NEAR(first.point.x, 10, 1e-12);
    EXPECT_NEAR(first.point.y, 10, 1e-12);
    EXPECT_NEAR(last.point.x, 60, 1e-12);
    EXPECT_NEAR(last.point.y, 50, 1e-12);
    EXPECT_EQ(first.mu, 0);
    EXPECT_EQ(last.mu, 0);
    // A piece of no length at all still has its two halves.
    EXPECT_EQ(PrepareSegmentCurve(0, 0, 0, 0, 0, 0, 0, 0, 1).N, 2);
}

// ---------------------------------------------------------------------------------------------
// Fitting and the flags
// ---------------------------------------------------------------------------------------------

TEST_F(RenderTest, FinishedRenderShowsTheWindowAndItsFinalTitle) {
    MakeSquare();
    RenderToEnd();
    EXPECT_EQ(Render.RenderActive, 255);
    EXPECT_EQ(Render.RenderFinished, 255);
    EXPECT_TRUE(fake.windows[5].visible);
    EXPECT_EQ(fake.windows[5].clientWidth, 200);
    EXPECT_EQ(fake.windows[5].clientHeight, 200);
    EXPECT_EQ(fake.windows[5].caption, RenderTexts::kFinishedTitle);
    EXPECT_EQ(Render.RenderBitmap.size(), 200u * 200 * 4);
}

TEST_F(RenderTest, WideDrawingsTakeTheScreenWidthAndTallOnesItsHeight) {
    fake.screen = {400, 300};
    MakeDrawing({{0, 0}, {20, 0}}, {{1, 2}});   // box 60 × 40
    RenderToEnd();
    EXPECT_EQ(Render.RenderWidth, 400);
    EXPECT_EQ(Render.RenderHeight, 267);   // 266.67 to the nearest
    Render.RenderActive = 0;
    MakeDrawing({{0, 0}, {0, 20}}, {{1, 2}});   // box 40 × 60
    RenderToEnd();
    EXPECT_EQ(Render.RenderHeight, 300);
    EXPECT_EQ(Render.RenderWidth, 200);
    EXPECT_DOUBLE_EQ(Render.RenderScale, 5);
}

TEST_F(RenderTest, LongThinDrawingStillGetsAPictureOnePixelHigh) {
    fake.screen = {10, 10};
    MakeDrawing({}, {});
    int32_t previous = AppendPoint(0, 0);
    for (int i = 1; i <= 40; ++i) {   // a chain 42 × 2 units with its margin: aspect 21
        const int32_t next = AppendPoint(i, 0);
        AppendLine(previous, next);
        previous = next;
    }
    RenderToEnd();
    EXPECT_EQ(Render.RenderWidth, 10);
    EXPECT_EQ(Render.RenderHeight, 1);
    EXPECT_EQ(Render.RenderFinished, 255);
}

TEST_F(RenderTest, DrawingsThatCannotBeFittedChangeNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        double x2, y2;
        int lines;
        double y1 = 0;            // of the first point, at x = 0
        bool strayPair = false;   // and a line of length 0 at (-5, -5), which is not drawn
    } cases[] = {
        {"no lines", 10, 0, 0},
        {"every line of length 0", 0, 0, 1},
        {"a coordinate that is not a number", nan, 0, 1},
        {"coordinates whose squares overflow", 1e200, 0, 1},
        {"a line so short that its square underflows", 1e-160, 1e-160, 1},
        {"a line too short for where it lies, the box made wide by a line of length 0", 1e-5,
         1e12, 1, 1e12, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetRenderState();
        fake.windows[5].visible = false;
        MakeDrawing({{0, c.y1}, {c.x2, c.y2}}, {});
        if (c.lines) AppendLine(1, 2);
        if (c.strayPair) AppendLine(AppendPoint(-5, -5), AppendPoint(-5, -5));
        const std::vector<LineRecord> lines(Tables.L.begin(), Tables.L.begin() + 3);
        RenderToEnd();
        EXPECT_EQ(Render.RenderActive, 0);
        EXPECT_EQ(Render.RenderFinished, 0);
        EXPECT_FALSE(fake.windows[5].visible);
        EXPECT_TRUE(Render.RenderBitmap.empty());
        EXPECT_EQ(std::memcmp(lines.data(), Tables.L.data(), lines.size() * sizeof(LineRecord)), 0);
    }
}

TEST_F(RenderTest, SelfLinesReachingTheRenderDoNotBreakIt) {
    MakeDrawing({{0, 0}, {10, 0}, {10, 10}}, {{1, 2}, {2, 2}, {2, 3}});
    RenderToEnd();
    EXPECT_EQ(Render.RenderFinished, 255);
    for (int i = 1; i <= Render.SegmentCount; ++i) {
        EXPECT_TRUE(std::isfinite((*Render.SegmentTable)[i].a0));
        EXPECT_TRUE(std::isfinite((*Render.SegmentTable)[i].a1));
    }
}

// The render draws the knot of the drawing as the user sees it: a line from a point to
// itself is not drawn, and points at exactly the same position are one point, so that a line
// between two of them is not drawn either and the lines at either of them meet. The tables
// keep every record; the lines drawn receive their link fields, numbered as in the tables.
TEST_F(RenderTest, SelfLinesAndPointsAtTheSamePositionDrawTheKnotOfTheDrawingAsSeen) {
    const struct {
        const char* what;
        void (*clean)();
        void (*faulty)();
    } cases[] = {
        {"a square with lines from two corners to themselves", MakeSquare,
         [] {
             MakeSquare();
             AppendLine(1, 1);
             AppendLine(3, 3);
         }},
        {"a chain with a line of length 0 in the middle",
         [] { MakeDrawing({{0, 0}, {10, 0}, {20, 5}}, {{1, 2}, {2, 3}}); },
         [] { MakeDrawing({{0, 0}, {10, 0}, {10, 0}, {20, 5}}, {{1, 2}, {2, 3}, {3, 4}}); }},
        {"a square with one corner drawn twice, at 0.0 and -0.0",
         MakeSquare,
         [] {
             MakeDrawing({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-0.0, 0}},
                         {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {4, 1}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetRenderState();
        const std::vector<uint8_t> expected = ReferencePicture(c.clean);
        const int32_t segments = Render.SegmentCount, drawnLines = Tables.lineCount;
        ResetRenderState();
        c.faulty();
        const int32_t lines = Tables.lineCount, points = Tables.pointCount;
        RenderToEnd();
        ASSERT_EQ(Render.RenderFinished, 255);
        EXPECT_EQ(Render.SegmentCount, segments);
        EXPECT_TRUE(Render.RenderBitmap == expected) << "the picture of the clean drawing";
        EXPECT_EQ(Tables.lineCount, lines);
        EXPECT_EQ(Tables.pointCount, points);
        // The lines drawn, and they alone, name their neighbours, by their numbers in the
        // tables: lines that meet the same point, or a point at the same position.
        int32_t linked = 0;
        for (int32_t i = 1; i <= Tables.lineCount; ++i) {
            const LineRecord& r = Tables.L[i];
            if (!r.linkStartPos && !r.linkStartNeg && !r.linkEndPos && !r.linkEndNeg) continue;
            ++linked;
            const PointRecord &s = Tables.P[r.startPoint], &e = Tables.P[r.endPoint];
            EXPECT_EQ(double(r.crossing1X), (s.x + e.x) / 2) << i;
            for (int32_t n : {r.linkStartPos, r.linkStartNeg, r.linkEndPos, r.linkEndNeg}) {
                if (n == 0) continue;
                ASSERT_GE(n, 1);
                ASSERT_LE(n, Tables.lineCount);
                const LineRecord& q = Tables.L[n];
                std::set<std::pair<double, double>> shared;
                for (int32_t a : {r.startPoint, r.endPoint})
                    for (int32_t b : {q.startPoint, q.endPoint})
                        if (Tables.P[a].x == Tables.P[b].x && Tables.P[a].y == Tables.P[b].y)
                            shared.insert({Tables.P[a].x, Tables.P[a].y});
                EXPECT_EQ(shared.size(), 1u) << "line " << i << " and its neighbour " << n;
            }
        }
        EXPECT_EQ(linked, drawnLines);
    }
}

TEST_F(RenderTest, AnActiveRenderIsNotReplacedWithoutTheQuestion) {
    MakeSquare();
    RenderToEnd();
    MakeLoneLine();
    StartRender();
    EXPECT_FALSE(RenderJobRunning());
    EXPECT_EQ(Render.SegmentCount, 8);
}

// The job's titles reach the window in the order it published them, every one of them: the
// timer sets them all, the screen shows the last.
TEST_F(RenderTest, ProgressTitlesEveryHundredLinesWithTheirNumberForm) {
    const struct {
        int lines;
        const char* linkTitle;   // the first link-phase title
    } cases[] = {{400, "25"}, {800, "12.5"}, {300, "33.33"}, {99, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        ResetRenderState();
        MakeStack(c.lines);
        fake.windows[5].captions.clear();
        RenderToEnd();
        const std::vector<std::string>& titles = fake.windows[5].captions;
        ASSERT_FALSE(titles.empty());
        EXPECT_EQ(titles.back(), RenderTexts::kFinishedTitle);
        std::vector<std::string> expected;
        for (const char* prefix : {RenderTexts::kLinksTitle, RenderTexts::kCurvesTitle})
            for (int p = 100; p <= c.lines; p += 100)
                expected.push_back(ProgressTitle(prefix, p * 100.0 / c.lines));
        if (c.linkTitle) {
            EXPECT_EQ(expected.front(), std::string(RenderTexts::kLinksTitle) + c.linkTitle + "%");
            EXPECT_EQ(expected[expected.size() / 2],
                      std::string(RenderTexts::kCurvesTitle) + c.linkTitle + "%");
        }
        // The link and curve titles first, in their order, then those of the drawing.
        ASSERT_GE(titles.size(), expected.size() + 1);
        EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + long(expected.size())),
                  expected);
        for (size_t i = expected.size(); i + 1 < titles.size(); ++i)
            EXPECT_EQ(titles[i].rfind(RenderTexts::kDrawingTitle, 0), 0u) << titles[i];
    }
    // 400 lines give 800 caps: the drawing reports every 100 pieces, 6.25% of each pass.
    ResetRenderState();
    MakeStack(400);
    fake.windows[5].captions.clear();
    RenderToEnd();
    const std::set<std::string> seen(fake.windows[5].captions.begin(),
                                     fake.windows[5].captions.end());
    EXPECT_TRUE(seen.count(std::string(RenderTexts::kDrawingTitle) + "6.25%"));
    EXPECT_TRUE(seen.count(std::string(RenderTexts::kDrawingTitle) + "56.25%"));
}

// ---------------------------------------------------------------------------------------------
// The menu command
// ---------------------------------------------------------------------------------------------

TEST_F(RenderTest, RenduSimpleAsksBeforeReplacingARender) {
    MakeSquare();
    RenderSimpleCommand();
    FinishJob();
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(Render.SegmentCount, 8);

    MakeLoneLine();
    fake.messageAnswers.push_back(MessageAnswer::No);
    RenderSimpleCommand();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, "Supprimer le rendu actuel ?");
    EXPECT_EQ(fake.messages[0].caption, "Un rendu est déjà en cours ou terminé");
    EXPECT_EQ(fake.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(Render.SegmentCount, 8);   // the square stays on show
    EXPECT_EQ(Render.RenderActive, 255);

    fake.messageAnswers.push_back(MessageAnswer::Yes);
    RenderSimpleCommand();
    FinishJob();
    EXPECT_EQ(Render.SegmentCount, 2);
    EXPECT_EQ(Render.RenderFinished, 255);
}

TEST_F(RenderTest, AfterClosingTheWindowANewRenderStartsWithoutTheQuestion) {
    MakeSquare();
    RenderSimpleCommand();
    FinishJob();
    bool cancel = false;
    Win_5_Close(&cancel);
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(fake.windows[5].visible);
    EXPECT_EQ(Render.RenderFinished, 255);
    MakeLoneLine();
    RenderSimpleCommand();
    FinishJob();
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(fake.windows[5].visible);
    EXPECT_EQ(Render.SegmentCount, 2);
}

// ---------------------------------------------------------------------------------------------
// The user acting while the job runs: the job is held at a chosen check (one a line of the link
// and curve phases, then one a piece and a painted step) while the interface thread acts
// ---------------------------------------------------------------------------------------------

TEST_F(RenderTest, EditsMadeDuringTheRenderNeitherReachItNorReceiveItsFields) {
    const std::vector<uint8_t> reference = ReferencePicture(MakeTriangle);
    const struct {
        const char* what;
        uint64_t atCheck;   // the triangle's checks: 1-3 links, 4-6 curves, then the drawing
        void (*edit)();
    } cases[] = {
        {"the tables emptied during the links", 2, [] { ClearDrawing(); }},
        {"a point deleted during the links", 3,
         [] {
             RemovePointRecord(3);
             RemoveLineRecord(3);
             RemoveLineRecord(2);
         }},
        {"another drawing during the links", 1, [] { MakeLoneLine(); }},
        {"a point moved during the segments", 5, [] { Tables.P[1].x += 1; }},
        {"a line added during the drawing", 200, [] { AppendLine(1, AppendPoint(40, 40)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetRenderState();
        MakeTriangle();
        ASSERT_TRUE(StartHeld(c.atCheck));
        c.edit();
        const std::vector<LineRecord> edited(Tables.L.begin(), Tables.L.begin() + 8);
        const int32_t lines = Tables.lineCount, points = Tables.pointCount;
        Render.job->Release();
        FinishJob();
        EXPECT_EQ(Render.RenderFinished, 255);
        EXPECT_TRUE(Render.RenderBitmap == reference) << "the picture is the triangle's";
        // The tables hold the drawing as edited: the render's fields stay out of it.
        EXPECT_EQ(Tables.lineCount, lines);
        EXPECT_EQ(Tables.pointCount, points);
        EXPECT_EQ(std::memcmp(edited.data(), Tables.L.data(), edited.size() * sizeof(LineRecord)), 0);
        for (int32_t i = 1; i <= Tables.lineCount; ++i) {
            EXPECT_EQ(Tables.L[i].kindStartPos, 0) << i;
            EXPECT_EQ(double(Tables.L[i].tangent1), 0) << i;
        }
    }
}

TEST_F(RenderTest, UndisturbedRenderWritesItsFieldsIntoTheTables) {
    MakeTriangle();
    RenderToEnd();
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_NE(Tables.L[i].kindStartPos, 0) << i;
        EXPECT_EQ(double(Tables.L[i].crossing1X), (Tables.P[Tables.L[i].startPoint].x +
                                           Tables.P[Tables.L[i].endPoint].x) / 2);
    }
}

// The close handlers return with the job stopped at the check where it was: nothing more is
// computed, and the title and the picture stay as far as it got.
TEST_F(RenderTest, ClosingTheWindowOrTheMainWindowStopsTheRenderAtOnce) {
    const struct {
        const char* what;
        uint64_t atCheck;
        bool mainWindow;
    } cases[] = {
        {"render window closed in the links", 2, false},
        {"render window closed in the segments", 5, false},
        {"render window closed in the drawing", 100, false},
        {"main window closed in the drawing", 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetRenderState();
        fake.CreateWindow(1, 0, "Tressalor", 0);
        fake.CreateWindow(5, 1, "Fenêtre de rendu", 0);
        MakeTriangle();
        ASSERT_TRUE(StartHeld(c.atCheck));
        bool cancel = false;
        if (c.mainWindow) Win_1_Close();
        else Win_5_Close(&cancel);
        EXPECT_FALSE(RenderJobRunning());
        EXPECT_EQ(Render.jobChecks, c.atCheck) << "the job stopped at the check it was held at";
        EXPECT_EQ(Render.RenderFinished, 0);
        EXPECT_EQ(Render.RenderActive, 0);
        if (!c.mainWindow) {
            EXPECT_NE(fake.windows[5].caption, RenderTexts::kFinishedTitle);
            EXPECT_FALSE(fake.windows[5].visible);
        }
    }
}

TEST_F(RenderTest, ANewRenderReplacesTheRunningOne) {
    const std::vector<uint8_t> reference = ReferencePicture(MakeSquare);
    MakeTriangle();
    ASSERT_TRUE(StartHeld(50));
    MakeSquare();
    fake.messageAnswers.push_back(MessageAnswer::Yes);
    RenderSimpleCommand();   // the user confirms "Rendu simple" while the triangle draws
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(Render.jobChecks, 50u) << "the triangle's job stopped where it was";
    FinishJob();
    EXPECT_EQ(Render.RenderFinished, 255);
    EXPECT_EQ(Render.SegmentCount, 8);
    EXPECT_TRUE(Render.RenderBitmap == reference);
    EXPECT_EQ(fake.windows[5].caption, RenderTexts::kFinishedTitle);
}

// Two painters on a picture of 300 × 300: the close stops both, and the picture stays as far
// as they got.
TEST_F(RenderTest, ClosingTheWindowStopsBothPainters) {
    fake.screen = {300, 300};
    const std::vector<uint8_t> whole = ReferencePicture(MakeSquare);
    const std::vector<uint8_t> black(whole.size(), 0);
    MakeSquare();
    ASSERT_TRUE(StartHeld(2000));   // well into the painting: the square has 8 pieces of many steps
    bool cancel = false;
    Win_5_Close(&cancel);
    EXPECT_FALSE(RenderJobRunning());
    EXPECT_EQ(Render.jobChecks, 2000u);
    ASSERT_EQ(Render.RenderBitmap.size(), whole.size());
    EXPECT_FALSE(Render.RenderBitmap == black);
    EXPECT_FALSE(Render.RenderBitmap == whole);
}

}  // namespace
