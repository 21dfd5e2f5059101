// The ribbon look as data (Ribbon.h): strands followed through their crossings, the curves of
// the simple look as cubics, one outline per run of band, the gaps under the crossings (probed
// with points inside and outside the outlines), colours and widths, and drawings that should
// not break it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "model/DrawingBytes.h"
#include "model/Patterns.h"
#include "render/Knotwork.h"
#include "render/Ribbon.h"
#include "support/DrawingFileBytes.h"
#include "support/EditorFixture.h"
#include "support/GeneratedDrawings.h"

namespace {

// A drawing, its geometry and its frame on a screen of `side` × `side` pixels.
struct Knot {
    KnotGeometry geometry;
    RenderFrame frame;
    StrandTable Strands() const {
        return {geometry.segments.data(), geometry.segmentCount, geometry.drawing.lineCount};
    }
};

Knot KnotOf(RenderDrawing drawing, int side = 600) {
    Knot k;
    NormaliseDrawing(drawing);
    EXPECT_TRUE(FitPicture(drawing.View(), {side, side}, k.frame));
    k.geometry = BuildKnotGeometry(std::move(drawing));
    return k;
}

// Whether p lies inside the outline of a path (non-zero rule, as the platform fills it).
bool Inside(const RibbonPicture& picture, const RibbonPath& path, Vec2 p) {
    int winding = 0;
    const PicturePoint* q = PathPoints(picture, path);
    for (uint32_t polygon = 0, count = path.count; polygon < 2 && count > 0;
         ++polygon, q += count, count = path.holeCount)
        for (uint32_t i = 0; i < count; ++i) {
            const PicturePoint a = q[i], b = q[(i + 1) % count];
            const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
            if (a.y > p.y && b.y <= p.y && side < 0) --winding;
        }
    return winding != 0;
}

// The paths whose outlines hold p.
std::vector<size_t> PathsAt(const RibbonPicture& picture, Vec2 p) {
    std::vector<size_t> found;
    for (size_t i = 0; i < picture.paths.size(); ++i)
        if (Inside(picture, picture.paths[i], p)) found.push_back(i);
    return found;
}


// ---------------------------------------------------------------------------------------------
// Strands
// ---------------------------------------------------------------------------------------------

TEST(RibbonStrandsTest, EveryPieceOnceAlongStrandsThatAlternateOverAndUnder) {
    const struct {
        const char* file;
        size_t strands;    // closed strands of the knot
        int pieces;        // distinct pieces: two a line
    } samples[] = {{"lone-line.Ent", 1, 2},
                   {"triangle.Ent", 1, 6},    // the table holds a near copy too
                   {"square.Ent", 2, 8},      // two rings linked
                   {"treillis.Ent", 1, 40}};  // nine near copies
    for (const auto& s : samples) {
        SCOPED_TRACE(s.file);
        const Knot knot = KnotOf(ReadSampleDrawing(s.file));
        const StrandTable table = knot.Strands();
        const std::vector<KnotStrand> strands = TraceStrands(table);
        ASSERT_EQ(strands.size(), s.strands);
        std::set<int32_t> seen;
        int steps = 0;
        for (const KnotStrand& strand : strands) {
            EXPECT_TRUE(strand.closed);
            const size_t n = strand.steps.size();
            for (size_t k = 0; k < n; ++k) {
                EXPECT_TRUE(seen.insert(strand.steps[k].piece).second) << "piece taken twice";
                ++steps;
                // Where a step ends the next begins: same crossing, same over flag, going on in
                // the opposite direction to the one it came from; the flag then changes.
                const StrandStep& a = strand.steps[k];
                const StrandStep& b = strand.steps[(k + 1) % n];
                const StrandSegment& g = table.pieces[a.piece];
                const StrandSegment& h = table.pieces[b.piece];
                const double ax = a.reversed ? g.x0 : g.x1, ay = a.reversed ? g.y0 : g.y1;
                const double aa = a.reversed ? g.a0 : g.a1;
                const int32_t aOver = a.reversed ? g.over0 : g.over1;
                const double bx = b.reversed ? h.x1 : h.x0, by = b.reversed ? h.y1 : h.y0;
                const double ba = b.reversed ? h.a1 : h.a0;
                const int32_t bOver = b.reversed ? h.over1 : h.over0;
                const int32_t bLeaves = b.reversed ? h.over0 : h.over1;
                EXPECT_EQ(ax, bx);
                EXPECT_EQ(ay, by);
                EXPECT_EQ(aOver, bOver);
                EXPECT_NEAR(std::fabs(std::remainder(aa - ba, kTwoPi)), kPi, 1e-9);
                EXPECT_NE(bOver, bLeaves) << "over and under alternate along the strand";
            }
        }
        EXPECT_EQ(steps, s.pieces);
    }
}

// ---------------------------------------------------------------------------------------------
// The curves
// ---------------------------------------------------------------------------------------------

// The cubics are the painter's curve itself: every step the simple look paints lies on them.
TEST(RibbonCurvesTest, PieceCubicsPassThroughEveryStepOfThePainter) {
    for (const char* file : {"lone-line.Ent", "triangle.Ent", "treillis.Ent"}) {
        SCOPED_TRACE(file);
        const Knot knot = KnotOf(ReadSampleDrawing(file), 900);
        const StrandTable table = knot.Strands();
        for (int32_t i = 1; i <= table.count; ++i) {
            const StrandSegment& g = table.pieces[i];
            const Vec2 p0 = FramePixel(knot.frame, g.x0, g.y0), c = FramePixel(knot.frame, g.cx, g.cy);
            const Vec2 p1 = FramePixel(knot.frame, g.x1, g.y1);
            const CurvePrep prep =
                PrepareSegmentCurve(p0.x, p0.y, g.a0, c.x, c.y, p1.x, p1.y, g.a1, g.frac);
            PicturePoint points[7];
            const int cubics = PieceCubics(g, knot.frame, points);
            ASSERT_EQ(cubics, prep.f == 0 ? 1 : 2);
            for (int32_t k = 0; k <= prep.N; ++k) {
                const Vec2 want = SegmentCurve(prep, k).point;
                const int half = cubics == 1 || k < prep.H ? 0 : 1;
                const double t = cubics == 1 ? double(k) / prep.N : double(k - half * prep.H) / prep.H;
                const PicturePoint* q = points + 3 * half;
                Vec2 got, tangent;
                CurveCubic({q[0].x, q[0].y}, {q[1].x, q[1].y}, {q[2].x, q[2].y}, {q[3].x, q[3].y},
                           t, got, tangent);
                ASSERT_NEAR(got.x, want.x, 1e-6) << "piece " << i << " step " << k;
                ASSERT_NEAR(got.y, want.y, 1e-6) << "piece " << i << " step " << k;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The picture
// ---------------------------------------------------------------------------------------------

// Points along the centre line of a piece, a quarter pixel apart, from its end `end` (0 or 1).
std::vector<Vec2> WalkFrom(const StrandSegment& piece, int end, const RenderFrame& frame) {
    PicturePoint points[7];
    const int cubics = PieceCubics(piece, frame, points);
    if (end == 1) std::reverse(points, points + 1 + 3 * cubics);
    std::vector<Vec2> walk;
    for (int c = 0; c < cubics; ++c) {
        const PicturePoint* q = points + 3 * c;
        for (int k = 0; k <= 4000; ++k) {
            Vec2 p, tangent;
            CurveCubic({q[0].x, q[0].y}, {q[1].x, q[1].y}, {q[2].x, q[2].y}, {q[3].x, q[3].y},
                       k / 4000.0, p, tangent);
            if (walk.empty() || std::hypot(p.x - walk.back().x, p.y - walk.back().y) >= 0.25)
                walk.push_back(p);
        }
    }
    return walk;
}

// One outline per run, with either shape of tip: the knots here pass over and under in turn, so a strand shows a run
// from each crossing where it passes under to the next, and there are as many runs as
// crossings, one a line. Walking away from any crossing along the strand that passes under,
// one is first on the band above, then in a gap at least as wide as asked, then on the band
// below again.
TEST(RibbonPictureTest, OneOutlinePerRunAndAGapOnEachSideOfEveryCrossing) {
    for (const char* file : {"lone-line.Ent", "triangle.Ent", "square.Ent", "treillis.Ent"})
    for (const TipShape tips : {TipShape::Pointed, TipShape::Round}) {
        SCOPED_TRACE(file);
        SCOPED_TRACE(TipShapeName(tips));
        const Knot knot = KnotOf(ReadSampleDrawing(file));
        RibbonStyle style;
        style.tips = tips;
        const RibbonPicture picture = BuildRibbon(knot.Strands(), knot.frame, style);
        const RenderDrawing& d = knot.geometry.drawing;
        ASSERT_EQ(picture.paths.size(), size_t(d.lineCount));
        EXPECT_EQ(picture.width, knot.frame.width);
        EXPECT_EQ(picture.height, knot.frame.height);
        for (const RibbonPath& path : picture.paths) {
            EXPECT_GE(path.count, 4u);
            EXPECT_EQ(path.holeCount, 0u);
            EXPECT_EQ(path.band, style.band);
            for (uint32_t i = 0; i < path.count; ++i) {
                const PicturePoint p = PathPoints(picture, path)[i];
                EXPECT_TRUE(p.x >= 0 && p.x <= picture.width && p.y >= 0 && p.y <= picture.height);
            }
        }
        const double gap = RibbonGap(picture.bandWidth, picture.outlineWidth);
        const StrandTable table = knot.Strands();
        for (int32_t line = 1; line <= d.lineCount; ++line) {
            SCOPED_TRACE(line);
            const LineRecord& r = d.L[size_t(line)];
            const Vec2 x = FramePixel(knot.frame, r.crossing1X, r.crossing1Y);
            const std::vector<size_t> top = PathsAt(picture, x);
            ASSERT_EQ(top.size(), 1u);
            int sides = 0;
            std::set<double> anglesSeen;   // a near copy of a piece walks the same way
            for (int32_t i = 1; i <= table.count; ++i)
                for (int end = 0; end < 2; ++end) {
                    const StrandSegment& g = table.pieces[i];
                    const bool here = end == 0 ? g.x0 == r.crossing1X && g.y0 == r.crossing1Y
                                               : g.x1 == r.crossing1X && g.y1 == r.crossing1Y;
                    if (!here || (end == 0 ? g.over0 : g.over1) != 0) continue;
                    if (!anglesSeen.insert(end == 0 ? g.a0 : g.a1).second) continue;
                    ++sides;
                    // Top band, then the gap, then the band below.
                    int stage = 0;
                    double gapLength = 0;
                    size_t below = 0;
                    const std::vector<Vec2> walk = WalkFrom(g, end, knot.frame);
                    for (size_t k = 0; k < walk.size(); ++k) {
                        const std::vector<size_t> at = PathsAt(picture, walk[k]);
                        if (stage == 0 && at == top) continue;
                        if (stage <= 1 && at.empty()) {
                            if (stage == 1)
                                gapLength += std::hypot(walk[k].x - walk[k - 1].x,
                                                        walk[k].y - walk[k - 1].y);
                            stage = 1;
                            continue;
                        }
                        ASSERT_EQ(stage, 1) << "no gap after the band above";
                        ASSERT_EQ(at.size(), 1u);
                        below = at[0];
                        stage = 2;
                        break;
                    }
                    ASSERT_EQ(stage, 2) << "the band below does not show again";
                    // Between the outlines' middles: the gap and half an outline on each side.
                    EXPECT_GE(gapLength, gap + picture.outlineWidth - 0.5);
                    if (picture.paths.size() > 1) {
                        EXPECT_NE(below, top[0]);
                    }
                }
            EXPECT_EQ(sides, 2);
        }
    }
}

TEST(RibbonPictureTest, EachStrandItsOwnColourWidthsAndColoursAsAsked) {
    const Knot knot = KnotOf(ReadSampleDrawing("square.Ent"));
    RibbonStyle style;
    style.strandColours = true;
    style.bandWidth = 17;
    style.outlineWidth = 0;
    style.outline = Rgb(1, 2, 3);
    style.background = Rgb(4, 5, 6);
    style.transparent = true;
    const RibbonPicture picture = BuildRibbon(knot.Strands(), knot.frame, style);
    EXPECT_EQ(picture.bandWidth, 17);
    EXPECT_EQ(picture.outlineWidth, 0);
    EXPECT_EQ(picture.outline, Rgb(1, 2, 3));
    EXPECT_EQ(picture.background, Rgb(4, 5, 6));
    EXPECT_TRUE(picture.transparent);
    // The square's two rings: two runs each, each ring in its colour.
    const std::vector<KnotStrand> strands = TraceStrands(knot.Strands());
    ASSERT_EQ(strands.size(), 2u);
    ASSERT_EQ(picture.paths.size(), 4u);
    std::vector<Colour> colours;
    for (const RibbonPath& path : picture.paths) colours.push_back(path.band);
    EXPECT_EQ(colours, (std::vector<Colour>{kStrandPalette[0], kStrandPalette[0],
                                            kStrandPalette[1], kStrandPalette[1]}));

    // Automatic widths: the outline follows the band it outlines.
    style = RibbonStyle{};
    style.bandWidth = 12;
    EXPECT_EQ(BuildRibbon(knot.Strands(), knot.frame, style).outlineWidth, AutomaticOutlineWidth(12));
    style.bandWidth = 0;
    const RibbonPicture automatic = BuildRibbon(knot.Strands(), knot.frame, style);
    EXPECT_EQ(automatic.bandWidth, AutomaticBandWidth(knot.Strands(), knot.frame));
    EXPECT_GT(automatic.bandWidth, 1);
    EXPECT_EQ(automatic.outlineWidth, AutomaticOutlineWidth(automatic.bandWidth));
}

// Zoomed in, the runs wholly outside the picture are left out; the others keep their shape.
TEST(RibbonPictureTest, RunsOutsideThePictureAreLeftOut) {
    const Knot knot = KnotOf(ReadSampleDrawing("treillis.Ent"));
    RenderFrame zoomed = knot.frame;
    zoomed.scale *= 4;
    RibbonStyle style;
    style.bandWidth = 10;
    const RibbonPicture whole = BuildRibbon(knot.Strands(), knot.frame, style);
    const RibbonPicture part = BuildRibbon(knot.Strands(), zoomed, style);
    EXPECT_GT(part.paths.size(), 0u);
    EXPECT_LT(part.paths.size(), whole.paths.size());
    for (const RibbonPath& path : part.paths) {
        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        for (uint32_t i = 0; i < path.count; ++i) {
            const PicturePoint p = PathPoints(part, path)[i];
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        EXPECT_TRUE(maxX >= -part.outlineWidth && minX <= part.width + part.outlineWidth &&
                    maxY >= -part.outlineWidth && minY <= part.height + part.outlineWidth);
    }
}

class RibbonDrawingsTest : public EditorTest {};

// Copies of lines, lines from a point to itself, points on points: whatever reaches the
// render gives outlines of finite points, and every piece is in one strand.
TEST_F(RibbonDrawingsTest, MessyDrawingsGiveFinitePictures) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        MessOptions options;
        options.duplicateLines = 20;
        options.selfLines = 6;
        MakeMessyDrawing(seed, options);
        const Knot knot = KnotOf(CopyDrawing(LiveTables()), 500);
        const StrandTable table = knot.Strands();
        size_t steps = 0;
        for (const KnotStrand& strand : TraceStrands(table)) steps += strand.steps.size();
        EXPECT_LE(steps, size_t(table.count));
        EXPECT_GE(steps, size_t(table.count) / 2);
        RibbonStyle style;
        style.strandColours = true;
        const RibbonPicture picture = BuildRibbon(table, knot.frame, style);
        EXPECT_FALSE(picture.paths.empty());
        for (const PicturePoint& p : picture.points) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        for (const RibbonPath& path : picture.paths)
            ASSERT_LE(size_t(path.first) + path.count + path.holeCount, picture.points.size());
    }
}

// Two threads build the very picture one builds (same points to the bit, same paths in the same
// order), on a lattice of many stretches of runs, zoomed in so that some runs are left out, and
// on a messy drawing with round tips and a colour per strand. Stopped at any of its checks, the
// build says so on either count of threads; the progress climbs from 0 to 100 on the calling
// thread.
TEST_F(RibbonDrawingsTest, TwoThreadsBuildThePictureOfOne) {
    struct Case {
        const char* what;
        Knot knot;
        RibbonStyle style;
    };
    std::vector<Case> cases;
    MakeLatticeOfLines(3000, 20);
    cases.push_back({"lattice", KnotOf(CopyDrawing(LiveTables()), 900), RibbonStyle{}});
    Case zoomed = cases.back();
    zoomed.what = "lattice, zoomed in";
    zoomed.knot.frame.scale *= 3;
    cases.push_back(zoomed);
    MakeMessyDrawing(4);
    RibbonStyle messy;
    messy.tips = TipShape::Round;
    messy.strandColours = true;
    cases.push_back({"messy", KnotOf(CopyDrawing(LiveTables()), 500), messy});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RibbonPicture one, two;
        ASSERT_TRUE(BuildRibbon(c.knot.Strands(), c.knot.frame, c.style, {}, one, 1));
        RenderControl control;
        control.progressStep = 100;
        std::vector<double> progress;
        control.progress = [&](RenderPhase phase, double percent) {
            EXPECT_EQ(phase, RenderPhase::Drawing);
            progress.push_back(percent);
        };
        ASSERT_TRUE(BuildRibbon(c.knot.Strands(), c.knot.frame, c.style, control, two, 2));
        ASSERT_FALSE(one.paths.empty());
        EXPECT_EQ(two.bandWidth, one.bandWidth);
        EXPECT_EQ(two.outlineWidth, one.outlineWidth);
        ASSERT_EQ(two.points.size(), one.points.size());
        for (size_t i = 0; i < one.points.size(); ++i)
            ASSERT_TRUE(two.points[i].x == one.points[i].x && two.points[i].y == one.points[i].y) << i;
        ASSERT_EQ(two.paths.size(), one.paths.size());
        for (size_t i = 0; i < one.paths.size(); ++i) {
            const RibbonPath &a = one.paths[i], &b = two.paths[i];
            ASSERT_TRUE(a.first == b.first && a.count == b.count && a.holeCount == b.holeCount &&
                        a.band == b.band)
                << i;
        }
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        for (double percent : progress) EXPECT_TRUE(percent >= 0 && percent <= 100);
        if (one.paths.size() > 1000) {
            EXPECT_FALSE(progress.empty());
        }

        for (int threads : {1, 2})
            for (int stopAt : {1, 2, 3, 4, 5, 9}) {
                SCOPED_TRACE(std::to_string(threads) + " threads, stopped at check " + std::to_string(stopAt));
                int asked = 0;
                RenderControl stopping;
                stopping.keepGoing = [&] { return ++asked < stopAt; };
                RibbonPicture stopped;
                const bool built = BuildRibbon(c.knot.Strands(), c.knot.frame, c.style, stopping,
                                               stopped, threads);
                // A small picture may be done before its later checks.
                EXPECT_EQ(built, asked < stopAt);
                EXPECT_LE(asked, stopAt);
            }
    }
}

// ---------------------------------------------------------------------------------------------
// Tips
// ---------------------------------------------------------------------------------------------

double Turn(PicturePoint a, PicturePoint b, PicturePoint c) {
    const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy);
}

// Whether segments ab and cd cross or touch, ends that they share aside.
bool SegmentsMeet(PicturePoint a, PicturePoint b, PicturePoint c, PicturePoint d) {
    auto orient = [](PicturePoint o, PicturePoint p, PicturePoint q) {
        const double v = (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
        return (v > 0) - (v < 0);
    };
    const int d1 = orient(c, d, a), d2 = orient(c, d, b), d3 = orient(a, b, c), d4 = orient(a, b, d);
    return d1 * d2 < 0 && d3 * d4 < 0;
}

// The pairs of edges of the closed polygons of a path (its outline and a ring's inner edge)
// that cross: none for an outline that never crosses itself.
int Crossings(const RibbonPicture& picture, const RibbonPath& path) {
    struct Edge {
        PicturePoint a, b;
    };
    std::vector<Edge> edges;
    const PicturePoint* q = PathPoints(picture, path);
    for (uint32_t polygon = 0, count = path.count; polygon < 2 && count > 0;
         ++polygon, q += count, count = path.holeCount)
        for (uint32_t i = 0; i < count; ++i) edges.push_back({q[i], q[(i + 1) % count]});
    int crossings = 0;
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t j = i + 1; j < edges.size(); ++j)
            crossings += SegmentsMeet(edges[i].a, edges[i].b, edges[j].a, edges[j].b);
    return crossings;
}

Knot PatternKnot(const char* name, std::vector<std::pair<const char*, const char*>> values) {
    PatternValues v = DefaultValues(*FindPattern(name));
    for (const auto& [parameter, value] : values) EXPECT_EQ(SetPatternParameter(v, parameter, value), "");
    return KnotOf(DrawingOfRecords(RecordsOfPattern(BuildPattern(v))));
}

// Round tips on the samples and on patterns with sharp and with wide corners, at the automatic
// band and at a wide one: every outline is closed (at least a triangle, finite points) and none
// crosses itself; the strand still reaches every corner point (the band covers it).
TEST(RibbonTipsTest, RoundTipsGiveClosedOutlinesThatNeverCrossThemselves) {
    struct Case {
        std::string what;
        Knot knot;
    };
    std::vector<Case> cases;
    for (const char* file : {"lone-line.Ent", "triangle.Ent", "square.Ent", "treillis.Ent"})
        cases.push_back({file, KnotOf(ReadSampleDrawing(file))});
    cases.push_back({"rosette", PatternKnot("rosace", {{"folds", "7"}, {"rings", "2"}, {"twist", "0.25"}})});
    cases.push_back({"plait", PatternKnot("tresse", {{"columns", "4"}, {"rows", "3"}, {"border", "open"}})});
    cases.push_back({"hexagons", PatternKnot("treillis-hexagonal", {{"columns", "3"}, {"rows", "3"}})});
    for (const Case& c : cases)
        for (const double bandWidth : {0.0, 20.0}) {
            SCOPED_TRACE(c.what + " band " + std::to_string(bandWidth));
            RibbonStyle style;
            style.tips = TipShape::Round;
            style.bandWidth = bandWidth;
            const StrandTable table = c.knot.Strands();
            const RibbonPicture picture = BuildRibbon(table, c.knot.frame, style);
            ASSERT_FALSE(picture.paths.empty());
            for (size_t i = 0; i < picture.paths.size(); ++i) {
                SCOPED_TRACE(i);
                const RibbonPath& path = picture.paths[i];
                EXPECT_GE(path.count, 3u);
                for (uint32_t k = 0; k < path.count + path.holeCount; ++k) {
                    const PicturePoint p = PathPoints(picture, path)[k];
                    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
                }
                EXPECT_EQ(Crossings(picture, path), 0);
            }
            for (int32_t i = 1; i <= table.count; ++i) {
                const StrandSegment& g = table.pieces[i];
                if (BlendWeight(g.frac) < 1) continue;   // no point to go round
                const Vec2 corner = FramePixel(c.knot.frame, g.cx, g.cy);
                EXPECT_FALSE(PathsAt(picture, corner).empty()) << "piece " << i;
            }
        }
}

// The centre line's joints: one that turns is replaced by a cubic through the corner point that
// leaves and arrives along the legs; the line's ends stay, and a straight joint is left alone.
TEST(RibbonTipsTest, RoundCornersJoinTheLegsSmoothlyThroughTheCornerPoint) {
    auto line = [](PicturePoint a, PicturePoint b) {
        return std::vector<PicturePoint>{a, {a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3},
                                         {a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3}};
    };
    const struct {
        const char* what;
        PicturePoint start, corner, end;
        bool rounded;
    } cases[] = {
        {"straight on", {0, 0}, {100, 0}, {200, 0}, false},
        {"quarter turn", {0, 0}, {100, 0}, {100, 100}, true},
        {"hairpin", {0, 0}, {100, 0}, {0, 15}, true},
        {"slight bend", {0, 0}, {100, 0}, {200, 20}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PicturePoint> run = line(c.start, c.corner);
        const std::vector<PicturePoint> second = line(c.corner, c.end);
        run.insert(run.end(), second.begin(), second.end());
        run.push_back(c.end);
        const std::vector<PicturePoint> before = run;
        RoundCorners(run, 20);
        ASSERT_EQ(run.size() % 3, 1u);
        EXPECT_EQ(run.front().x, c.start.x);
        EXPECT_EQ(run.back().y, c.end.y);
        if (!c.rounded) {
            EXPECT_EQ(run.size(), before.size());
            continue;
        }
        ASSERT_EQ(run.size(), 10u);   // three cubics: leg, turn, leg
        // Smooth at both joints: the handles on either side are in line.
        for (size_t joint : {3u, 6u})
            EXPECT_LT(Turn(run[joint - 1], run[joint], run[joint + 1]), 1e-9) << joint;
        // The turn's middle is the corner point.
        const PicturePoint middle{(run[3].x + 3 * run[4].x + 3 * run[5].x + run[6].x) / 8,
                                  (run[3].y + 3 * run[4].y + 3 * run[5].y + run[6].y) / 8};
        EXPECT_NEAR(middle.x, c.corner.x, 0.5);
        EXPECT_NEAR(middle.y, c.corner.y, 0.5);
    }
}

TEST(RibbonTipsTest, TipShapesAsText) {
    for (const TipShape tips : {TipShape::Pointed, TipShape::Round}) {
        TipShape read = tips == TipShape::Round ? TipShape::Pointed : TipShape::Round;
        EXPECT_TRUE(ParseTipShape(TipShapeName(tips), read));
        EXPECT_EQ(read, tips);
    }
    TipShape kept = TipShape::Round;
    for (const char* bad : {"", "Round", "pointue", "rounded"}) EXPECT_FALSE(ParseTipShape(bad, kept)) << bad;
    EXPECT_EQ(kept, TipShape::Round);
}

TEST(RibbonColoursTest, ColoursAsText) {
    EXPECT_EQ(ColourText(Rgb(0x12, 0xab, 0xF0)), "#12abf0");
    const struct {
        const char* text;
        bool good;
        Colour colour;
    } cases[] = {{"#12abf0", true, Rgb(0x12, 0xab, 0xf0)}, {"#12ABF0", true, Rgb(0x12, 0xab, 0xf0)},
                 {"#000000", true, 0},                     {"12abf0", false, 0},
                 {"#12abf", false, 0},                     {"#12abf00", false, 0},
                 {"#12abg0", false, 0},                    {"", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Colour colour = Rgb(9, 9, 9);
        EXPECT_EQ(ParseColourText(c.text, colour), c.good);
        EXPECT_EQ(colour, c.good ? c.colour : Rgb(9, 9, 9));
    }
}

}  // namespace
