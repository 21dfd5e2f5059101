// The pure render (Knotwork.h): the editor's picture, table and link fields from its own copy
// of a drawing, its normalisation against the tables', the stop check and the progress, the
// drawings that cannot be fitted, two renders at once, and a stop check holding the painters.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "support/RenderTestSupport.h"
#include "render/Knotwork.h"
#include "render/Render.h"
#include "support/GeneratedDrawings.h"

namespace {

void MakeMessy(uint64_t seed) {
    MessOptions options;
    options.duplicateLines = 40;
    options.selfLines = 6;
    MakeMessyDrawing(seed, options);
}

// Both drawings byte for byte: counts, then records 0..count.
void ExpectSameDrawing(const RenderDrawing& a, const RenderDrawing& b) {
    ASSERT_EQ(a.lineCount, b.lineCount);
    ASSERT_EQ(a.pointCount, b.pointCount);
    ASSERT_GE(a.L.size(), size_t(a.lineCount) + 1);
    ASSERT_GE(b.L.size(), size_t(b.lineCount) + 1);
    EXPECT_EQ(std::memcmp(a.L.data(), b.L.data(), (size_t(a.lineCount) + 1) * sizeof(LineRecord)),
              0);
    EXPECT_EQ(
        std::memcmp(a.P.data(), b.P.data(), (size_t(a.pointCount) + 1) * sizeof(PointRecord)), 0);
}

class RenderKnotworkTest : public RenderFixture {};

TEST_F(RenderKnotworkTest, NormaliseDrawingDoesWhatNormaliseLinesDoes) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        MakeMessy(seed);
        if (seed % 2 == 0)   // point numbers beyond the count, which read zero records
            for (int32_t i = 5; i <= Tables.lineCount; i += 31)
                Tables.L[i].endPoint = Tables.pointCount + 3;
        const int32_t drawn = Tables.lineCount;
        RenderDrawing copy = TakeRenderCopy();
        NormaliseDrawing(copy);
        EXPECT_LT(copy.lineCount, drawn) << "duplicates removed";
        NormaliseLines();
        ExpectSameDrawing(copy, TakeRenderCopy());
        EXPECT_EQ(copy.L.size(), size_t(copy.lineCount) + 1);
        NormaliseDrawing(copy);   // nothing left to do
        ExpectSameDrawing(copy, TakeRenderCopy());
    }
}

// One point per position, no line from a point to itself, no line twice; the lines kept in
// their order, with the numbers they had; points and the tables' records untouched.
TEST_F(RenderKnotworkTest, SimplifyDrawingJoinsPointsAtOnePositionAndDropsWhatIsLeftOfNoLength) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 1 and 4 at (0, 0) (4 at -0.0), 2 and 5 at (10, 0), 6 and 7 not a number.
    MakeDrawing({{0, 0}, {10, 0}, {10, 10}, {-0.0, 0}, {10, 0}, {nan, 1}, {nan, 1}},
                {{1, 2}, {4, 5}, {2, 2}, {3, 5}, {1, 4}, {6, 7}, {3, 9}, {9, 1}, {3, 2}});
    const std::vector<LineRecord> tables(Tables.L.begin(), Tables.L.begin() + 10);
    RenderDrawing copy = TakeRenderCopy();
    SimplifyDrawing(copy);
    const std::vector<std::pair<int32_t, int32_t>> ends = {{1, 2}, {3, 2}, {6, 7}, {3, 1}};
    ASSERT_EQ(copy.lineCount, int32_t(ends.size()));
    // 4-5 is 1-2 again, 2-2 and 1-4 have no length, 3-2 is 3-5 again; 9 is out of the table,
    // so it reads as the point at (0, 0), 1: 9-1 has no length. Points that are not a number
    // are at no position.
    EXPECT_EQ(copy.source, (std::vector<int32_t>{0, 1, 4, 6, 7}));
    for (int32_t i = 1; i <= copy.lineCount; ++i) {
        EXPECT_EQ(copy.L[i].startPoint, ends[size_t(i) - 1].first) << i;
        EXPECT_EQ(copy.L[i].endPoint, ends[size_t(i) - 1].second) << i;
    }
    EXPECT_EQ(copy.pointCount, 7);
    EXPECT_EQ(std::memcmp(copy.P.data(), Tables.P.data(), 8 * sizeof(PointRecord)), 0);
    EXPECT_EQ(std::memcmp(tables.data(), Tables.L.data(), tables.size() * sizeof(LineRecord)), 0);
}

// The pure render of a drawing as drawn gives what StartRender leaves: the picture, its
// mapping, the segment table, and the link fields it writes into the tables (the lines it
// draws, numbered as in the tables).
TEST_F(RenderKnotworkTest, GivesTheEditorsPictureTableAndLinkFields) {
    const struct {
        const char* name;
        void (*make)();
        IntSize screen;
    } cases[] = {
        {"messy 1", [] { MakeMessy(1); }, {320, 240}},
        {"messy 2, tall screen", [] { MakeMessy(2); }, {97, 300}},
        {"lattice, two painters", [] { MakeLatticeOfLines(900, 12); }, {640, 480}},
        // From 4096 lines up, a render that nothing watches links its lines on two threads.
        {"messy, large enough to be linked by two threads",
         [] {
             MessOptions options;
             options.cols = 64;
             options.rows = 48;
             options.duplicateLines = 60;
             options.selfLines = 8;
             MakeMessyDrawing(7, options);
         },
         {400, 300}},
        {"lone line", [] { MakeDrawing({{0, 0}, {10, 0}}, {{1, 2}}); }, {50, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRenderState();
        c.make();
        const RenderDrawing asDrawn = TakeRenderCopy();
        const KnotworkPicture pure = RenderKnotwork(asDrawn, c.screen);
        const KnotGeometry geometry = BuildKnotGeometry(asDrawn);
        fake.screen = c.screen;
        RenderToEnd();
        ASSERT_EQ(Render.RenderFinished, 255);
        ASSERT_EQ(pure.outcome, RenderOutcome::Finished);

        EXPECT_EQ(pure.frame.width, Render.RenderWidth);
        EXPECT_EQ(pure.frame.height, Render.RenderHeight);
        EXPECT_EQ(pure.frame.scale, Render.RenderScale);
        EXPECT_EQ(pure.frame.offsetX, Render.RenderOffsetX);
        EXPECT_EQ(pure.frame.offsetY, Render.RenderOffsetY);
        EXPECT_TRUE(std::equal(pure.bitmap.begin(), pure.bitmap.end(), Render.RenderBitmap.begin(),
                               Render.RenderBitmap.end()))
            << "the picture";

        for (const KnotGeometry* g : {&pure.geometry, &geometry}) {
            EXPECT_TRUE(g->complete);
            EXPECT_EQ(g->linkedLines, g->drawing.lineCount);
            ASSERT_EQ(g->segmentCount, Render.SegmentCount);
            EXPECT_EQ(std::memcmp(g->segments.data(), Render.SegmentTable->data(),
                                  (size_t(g->segmentCount) + 1) * sizeof(StrandSegment)),
                      0)
                << "the segment table";
            // Normalised, simplified and linked; the tables' lines hold its fields.
            RenderDrawing tables = TakeRenderCopy();
            SimplifyDrawing(tables);
            EXPECT_EQ(g->drawing.source, tables.source);
            RenderDrawing renumbered = g->drawing;
            auto renumber = [&](int32_t n) { return n ? g->drawing.source[size_t(n)] : 0; };
            for (int32_t i = 1; i <= renumbered.lineCount; ++i) {
                LineRecord& r = renumbered.L[i];
                r.linkStartPos = renumber(r.linkStartPos);
                r.linkStartNeg = renumber(r.linkStartNeg);
                r.linkEndPos = renumber(r.linkEndPos);
                r.linkEndNeg = renumber(r.linkEndNeg);
            }
            ExpectSameDrawing(renumbered, tables);
        }
    }
}

TEST_F(RenderKnotworkTest, DrawingsThatCannotBeFittedGiveNoPicture) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        double x2, y2;
        int lines;
        FitRefusal why;
        double y1 = 0;   // of the first point, at x = 0
    } cases[] = {
        {"no lines", 10, 0, 0, FitRefusal::NoLength},
        {"every line of length 0", 0, 0, 1, FitRefusal::NoLength},
        {"a coordinate that is not a number", nan, 0, 1, FitRefusal::TooLarge},
        {"coordinates whose squares overflow", 1e200, 0, 1, FitRefusal::TooLarge},
        {"a line so short that its square underflows", 1e-160, 1e-160, 1, FitRefusal::TooSmall},
        {"a line too short for where it lies", 1e-5, 1e12, 1, FitRefusal::TooSmall, 1e12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeDrawing({{0, c.y1}, {c.x2, c.y2}}, {});
        if (c.lines) AppendLine(1, 2);
        EXPECT_EQ(WhyNotFitted(LiveTables()), c.why);
        EXPECT_FALSE(DrawingFits(LiveTables()));
        RenderFrame frame;
        EXPECT_FALSE(FitPicture(LiveTables(), {100, 100}, frame));
        bool asked = false;
        RenderControl control;
        control.keepGoing = [&]() { return asked = true; };
        const KnotworkPicture picture = RenderKnotwork(TakeRenderCopy(), {100, 100}, control);
        EXPECT_EQ(picture.outcome, RenderOutcome::CannotBeFitted);
        EXPECT_TRUE(picture.bitmap.empty());
        EXPECT_EQ(picture.frame.width, 0);
        EXPECT_FALSE(asked);
    }
    // Counts that the records do not back are cut to them.
    RenderDrawing lying;
    lying.lineCount = 50;
    lying.pointCount = 7;
    EXPECT_EQ(RenderKnotwork(lying, {10, 10}).outcome, RenderOutcome::CannotBeFitted);
}

// Every phase asks the stop check at every step, on the calling thread, and reports its
// progress there with the editor's percentages; the first "no" stops the render at once.
TEST_F(RenderKnotworkTest, AsksTheStopCheckAndReportsProgressOnTheCallingThread) {
    MakeLatticeOfLines(400, 10);   // 400 lines: progress every 100
    const RenderDrawing drawing = TakeRenderCopy();
    const std::thread::id caller = std::this_thread::get_id();
    int64_t asked = 0;
    bool otherThread = false;
    std::vector<std::pair<RenderPhase, double>> reports;
    RenderControl control;
    control.keepGoing = [&]() {
        otherThread |= std::this_thread::get_id() != caller;
        ++asked;
        return true;
    };
    control.progress = [&](RenderPhase phase, double percent) {
        otherThread |= std::this_thread::get_id() != caller;
        reports.emplace_back(phase, percent);
    };
    const KnotworkPicture picture = RenderKnotwork(drawing, {600, 600}, control);   // two painters
    ASSERT_EQ(picture.outcome, RenderOutcome::Finished);
    EXPECT_FALSE(otherThread);
    const int32_t lines = picture.geometry.drawing.lineCount;
    const int32_t pieces = picture.geometry.segmentCount;
    EXPECT_GT(asked, 2 * int64_t(lines) + 2 * int64_t(pieces)) << "every line, piece and step";

    std::vector<std::pair<RenderPhase, double>> expected;
    for (RenderPhase phase : {RenderPhase::Links, RenderPhase::Curves})
        for (int32_t p = 100; p <= lines; p += 100) expected.emplace_back(phase, p * 100.0 / lines);
    for (int pass = 0; pass < 2; ++pass)
        for (int32_t i = 100; i <= pieces; i += 100)
            expected.emplace_back(RenderPhase::Drawing, i * 50.0 / pieces + 50 * pass);
    EXPECT_EQ(reports, expected);

    // Stopped in each phase: asked no more after the first "no". (One painter: its checks
    // come in a fixed number.)
    int64_t askedOnOne = 0;
    RenderControl counting;
    counting.keepGoing = [&]() { return ++askedOnOne > 0; };
    ASSERT_EQ(RenderKnotwork(drawing, {200, 200}, counting).outcome, RenderOutcome::Finished);
    for (int64_t stopAt : {int64_t(1), int64_t(lines / 2), int64_t(lines) + 7,
                           int64_t(2 * lines) + 5, askedOnOne / 2, askedOnOne}) {
        SCOPED_TRACE(testing::Message() << "stopped at check " << stopAt);
        int64_t calls = 0;
        RenderControl stopping;
        stopping.keepGoing = [&]() { return ++calls < stopAt; };
        const KnotworkPicture stopped = RenderKnotwork(drawing, {200, 200}, stopping);
        EXPECT_EQ(stopped.outcome, RenderOutcome::Stopped);
        EXPECT_EQ(calls, stopAt);
        if (stopAt <= lines) {
            EXPECT_EQ(stopped.geometry.linkedLines, stopAt - 1);
            EXPECT_FALSE(stopped.geometry.complete);
        } else {
            EXPECT_EQ(stopped.geometry.linkedLines, lines);
        }
    }
}

// No global state: two renders at once, each on two painters, give the pictures of one render
// at a time.
TEST_F(RenderKnotworkTest, RunsTwiceAtOnce) {
    MakeMessy(3);
    const RenderDrawing first = TakeRenderCopy();
    MakeLatticeOfLines(2000, 7);
    const RenderDrawing second = TakeRenderCopy();
    const KnotworkPicture firstAlone = RenderKnotwork(first, {700, 500});
    const KnotworkPicture secondAlone = RenderKnotwork(second, {600, 600});
    KnotworkPicture firstTogether, secondTogether;
    std::thread a([&] { firstTogether = RenderKnotwork(first, {700, 500}); });
    std::thread b([&] { secondTogether = RenderKnotwork(second, {600, 600}); });
    a.join();
    b.join();
    ASSERT_EQ(firstTogether.outcome, RenderOutcome::Finished);
    ASSERT_EQ(secondTogether.outcome, RenderOutcome::Finished);
    EXPECT_TRUE(firstTogether.bitmap == firstAlone.bitmap);
    EXPECT_TRUE(secondTogether.bitmap == secondAlone.bitmap);
    EXPECT_EQ(firstTogether.geometry.segmentCount, firstAlone.geometry.segmentCount);
}

// A caller that shows the growing picture asks for it; each painter hands over its own rows,
// on its own thread, between two of its steps: every hand-over of the rows of a stripe is a
// picture of that stripe as it was painted so far (it only ever gains bands), the last one is
// the finished stripe, and the picture comes out as one painter paints it.
TEST_F(RenderKnotworkTest, EachPainterHandsOverItsOwnRows) {
    MakeLatticeOfLines(1200, 10);
    const KnotGeometry geometry = BuildKnotGeometry(TakeRenderCopy());
    ASSERT_TRUE(geometry.complete);
    RenderFrame frame;
    ASSERT_TRUE(FitPicture(geometry.drawing.View(), {500, 500}, frame));
    const StrandTable strands{geometry.segments.data(), geometry.segmentCount,
                              geometry.drawing.lineCount};
    auto target = [&](std::vector<uint8_t>& bitmap) {
        bitmap.assign(size_t(frame.width) * size_t(frame.height) * 4, 0);
        RenderTarget t;
        t.frame = frame;
        t.pixels = bitmap.data();
        t.bytes = bitmap.size();
        return t;
    };
    std::vector<uint8_t> alone, shown;
    ASSERT_TRUE(PaintBands(strands, target(alone), {}, 1));

    const RenderTarget shownTarget = target(shown);
    const size_t row = size_t(frame.width) * 4;
    std::atomic<uint64_t> wanted{0};
    std::mutex mutex;
    std::map<int32_t, std::vector<uint8_t>> lastOf;   // rowFrom → the stripe last handed over
    std::set<std::thread::id> painters;
    int64_t calls = 0;
    bool shrank = false;
    RenderControl control;
    control.keepGoing = [&] {
        if (++calls % 500 == 0) wanted.fetch_add(1);
        return true;
    };
    control.pictureWanted = &wanted;
    control.paintedRows = [&](int32_t rowFrom, int32_t rowTo) {
        // Bottom-up: rows rowFrom..rowTo − 1 from the top are one block.
        const uint8_t* first = shown.data() + size_t(frame.height - rowTo) * row;
        std::vector<uint8_t> stripe(first, first + size_t(rowTo - rowFrom) * row);
        std::lock_guard<std::mutex> lock(mutex);
        painters.insert(std::this_thread::get_id());
        std::vector<uint8_t>& last = lastOf[rowFrom];
        if (!last.empty()) {
            // Lit bytes stay lit: a band once painted is never taken away.
            for (size_t i = 0; i < stripe.size(); ++i) shrank |= last[i] != 0 && stripe[i] == 0;
        }
        last = std::move(stripe);
    };
    ASSERT_TRUE(PaintBands(strands, shownTarget, control, 2));
    EXPECT_TRUE(shown == alone);
    ASSERT_EQ(lastOf.size(), 2u) << "both stripes handed over";
    EXPECT_EQ(painters.size(), 2u) << "each on its own painter's thread";
    EXPECT_FALSE(shrank);
    std::vector<uint8_t> joined;
    for (auto it = lastOf.rbegin(); it != lastOf.rend(); ++it)   // bottom-up: the lower first
        joined.insert(joined.end(), it->second.begin(), it->second.end());
    // The lower painter hands over its finished stripe when it is through; the upper one's last
    // hand-over may come before its last steps.
    const size_t lowerBytes = lastOf.rbegin()->second.size();
    EXPECT_TRUE(std::equal(joined.begin(), joined.begin() + long(lowerBytes), alone.begin()));

    // A "no" stops the second painter too.
    std::vector<uint8_t> stopped;
    int64_t stopCalls = 0;
    RenderControl stopping;
    stopping.keepGoing = [&] { return ++stopCalls < 2000; };
    EXPECT_FALSE(PaintBands(strands, target(stopped), stopping, 2));
    EXPECT_EQ(stopCalls, 2000);
}

}  // namespace
