// The knot in relief (Relief.h) and its files (Models.h): every solid closed and 2-manifold on
// the samples, patterns with walls and passages and messy drawings; the outline seen from
// above against the ribbon's; the clearance probed over every crossing; the files read back
// by the libraries that wrote them and checked by admesh; the command line's options.
#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <Model/COM/NMR_DLLInterfaces.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "model/Patterns.h"
#include "model/Tables.h"
#include "platform/Models.h"
#include "render/Headless.h"
#include "render/Knotwork.h"
#include "render/Relief.h"
#include "render/Ribbon.h"
#include "support/DrawingFileBytes.h"
#include "support/EditorFixture.h"
#include "support/FakePictures.h"
#include "support/FileSizeLimit.h"
#include "support/GeneratedDrawings.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

struct Knot {
    KnotGeometry geometry;
    StrandTable Strands() const {
        return {geometry.segments.data(), geometry.segmentCount, geometry.drawing.lineCount};
    }
};

Knot KnotOf(RenderDrawing drawing) { return {BuildKnotGeometry(std::move(drawing))}; }

RenderDrawing PatternDrawing(const char* name, std::vector<std::pair<const char*, const char*>> values) {
    PatternValues v = DefaultValues(*FindPattern(name));
    for (const auto& [key, value] : values) EXPECT_EQ(SetPatternParameter(v, key, value), "");
    return DrawingOfRecords(RecordsOfPattern(BuildPattern(v)));
}

// A lattice with every fourth line a passage and every seventh a wall.
RenderDrawing LatticeWithBreaks() {
    RenderDrawing d = PatternDrawing("tresse", {{"columns", "4"}, {"rows", "3"}});
    for (int32_t i = 1; i <= d.lineCount; ++i) {
        if (i % 4 == 0) SetLineKind(d.L[size_t(i)], LineKind::Passage);
        else if (i % 7 == 0) SetLineKind(d.L[size_t(i)], LineKind::Wall);
    }
    return d;
}

ReliefModel ReliefOf(const Knot& knot, const ReliefParameters& p = {}) {
    ReliefModel relief;
    EXPECT_EQ(BuildRelief(knot.Strands(), p, relief), ReliefOutcome::Built);
    return relief;
}

using Point3 = std::array<float, 3>;

Point3 Vertex(const ModelSolid& s, uint32_t v) {
    return {s.positions[3 * v], s.positions[3 * v + 1], s.positions[3 * v + 2]};
}

// The normal of triangle t (b - a) × (c - a), its length twice the triangle's area.
std::array<double, 3> FaceNormal(const ModelSolid& s, size_t t) {
    const uint32_t* i = &s.triangles[3 * t];
    const Point3 a = Vertex(s, i[0]), b = Vertex(s, i[1]), c = Vertex(s, i[2]);
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    return {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
}

// Closed, 2-manifold and outward, as a file reader sees it: vertices at the same position are
// one, every edge lies in exactly two triangles that run along it in opposite directions, no
// triangle is degenerate, and the enclosed volume is positive.
void ExpectSound(const ModelSolid& solid) {
    SCOPED_TRACE(solid.name);
    ASSERT_GT(solid.TriangleCount(), 0u);
    std::map<Point3, uint32_t> numbers;
    std::vector<uint32_t> same(solid.VertexCount());
    for (uint32_t v = 0; v < solid.VertexCount(); ++v) {
        const Point3 p = Vertex(solid, v);
        ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
        same[v] = numbers.emplace(p, uint32_t(numbers.size())).first->second;
    }
    std::map<std::pair<uint32_t, uint32_t>, int> directed;
    double volume = 0;
    size_t degenerate = 0;
    for (size_t t = 0; t < solid.TriangleCount(); ++t) {
        const uint32_t* i = &solid.triangles[3 * t];
        const Point3 a = Vertex(solid, i[0]), b = Vertex(solid, i[1]), c = Vertex(solid, i[2]);
        const std::array<double, 3> n = FaceNormal(solid, t);
        if (std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) <= 1e-9) ++degenerate;
        volume += (double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
                   double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
                   double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0])) / 6;
        for (int e = 0; e < 3; ++e) ++directed[{same[i[e]], same[i[(e + 1) % 3]]}];
    }
    EXPECT_EQ(degenerate, 0u);
    EXPECT_GT(volume, 0);
    size_t wrong = 0;
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        if (count != 1 || back == directed.end() || back->second != 1) ++wrong;
    }
    EXPECT_EQ(wrong, 0u) << "edges not shared by exactly two triangles of opposite directions";
}

// The real crossings of a knot, in drawing units: where ends passing over meet ends passing
// under, with the directions (drawing angles) in which an over band and an under band leave.
struct CrossingPoint {
    Vec2 at;
    double over = 0, under = 0;
};
std::vector<CrossingPoint> CrossingPoints(const Knot& knot) {
    struct Seen {
        int flags = 0;   // bit 1: an over end, bit 2: an under end
        double over = 0, under = 0;
    };
    std::map<std::pair<double, double>, Seen> seen;
    const StrandTable t = knot.Strands();
    for (int32_t i = 1; i <= t.count; ++i) {
        const StrandSegment& g = t.pieces[i];
        for (int e = 0; e < 2; ++e) {
            Seen& s = seen[e ? std::make_pair(g.x1, g.y1) : std::make_pair(g.x0, g.y0)];
            const bool over = (e ? g.over1 : g.over0) != 0;
            s.flags |= over ? 1 : 2;
            // The band's direction there: its curve's first control leg from that end.
            PicturePoint c[7];
            const int cubics = PieceCubics(g, RenderFrame{0, 0, 1, 0, 0}, c);
            const PicturePoint from = e ? c[3 * cubics] : c[0], next = e ? c[3 * cubics - 1] : c[1];
            (over ? s.over : s.under) = std::atan2(next.y - from.y, next.x - from.x);
        }
    }
    std::vector<CrossingPoint> points;
    for (const auto& [p, s] : seen)
        if (s.flags == 3) points.push_back({{p.first, p.second}, s.over, s.under});
    return points;
}

// The heights where a vertical line through (x, y) meets the cords' surfaces, each surface once.
std::vector<double> Probe(const ReliefModel& relief, double x, double y) {
    std::vector<double> hits;
    for (int32_t s = 0; s < relief.cords; ++s) {
        const ModelSolid& solid = relief.model.solids[size_t(s)];
        for (size_t t = 0; t < solid.TriangleCount(); ++t) {
            const Point3 a = Vertex(solid, solid.triangles[3 * t]);
            const Point3 b = Vertex(solid, solid.triangles[3 * t + 1]);
            const Point3 c = Vertex(solid, solid.triangles[3 * t + 2]);
            const double d = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
            if (std::fabs(d) < 1e-12) continue;   // a wall seen edge on
            const double u = ((x - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (y - a[1])) / d;
            const double v = ((b[0] - a[0]) * (y - a[1]) - (x - a[0]) * (b[1] - a[1])) / d;
            if (u < -1e-6 || v < -1e-6 || u + v > 1 + 1e-6) continue;
            hits.push_back(a[2] + u * (b[2] - a[2]) + v * (c[2] - a[2]));
        }
    }
    std::sort(hits.begin(), hits.end());
    hits.erase(std::unique(hits.begin(), hits.end(), [](double p, double q) { return q - p < 1e-4; }),
               hits.end());
    return hits;
}

// The edges along the bands' sides seen from above: those between an upright wall and a top or
// bottom face.

std::vector<std::array<Vec2, 2>> SideEdges(const ModelSolid& solid) {
    std::map<std::pair<uint32_t, uint32_t>, int> kinds;   // bit 1: upright face, bit 2: flat face
    for (size_t t = 0; t < solid.TriangleCount(); ++t) {
        const uint32_t* i = &solid.triangles[3 * t];
        const std::array<double, 3> n = FaceNormal(solid, t);
        const double size = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        const int kind = std::fabs(n[2]) < 1e-3 * size ? 1 : 2;   // the walls stand upright
        for (int e = 0; e < 3; ++e)
            kinds[{std::min(i[e], i[(e + 1) % 3]), std::max(i[e], i[(e + 1) % 3])}] |= kind;
    }
    std::vector<std::array<Vec2, 2>> edges;
    for (const auto& [e, k] : kinds)
        if (k == 3) {
            const Point3 a = Vertex(solid, e.first), b = Vertex(solid, e.second);
            edges.push_back({Vec2{a[0], a[1]}, Vec2{b[0], b[1]}});
        }
    return edges;
}

double DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

struct Sample {
    const char* name;
    RenderDrawing (*drawing)();
};

const Sample kSamples[] = {
    {"square", [] { return ReadSampleDrawing("square.Ent"); }},
    {"triangle", [] { return ReadSampleDrawing("triangle.Ent"); }},
    {"lattice", [] { return ReadSampleDrawing("treillis.Ent"); }},
    {"lone line", [] { return ReadSampleDrawing("lone-line.Ent"); }},
    {"rosette", [] { return PatternDrawing("rosace", {{"folds", "6"}, {"rings", "2"}}); }},
    {"twisted rosette", [] { return PatternDrawing("rosace", {{"folds", "5"}, {"rings", "3"}, {"twist", "0.25"}}); }},
    {"plait with a ring of walls", [] { return PatternDrawing("tresse", {{"breaks", "ring"}}); }},
    {"open plait, diagonal walls", [] { return PatternDrawing("tresse", {{"border", "open"}, {"breaks", "diagonals"}}); }},
    {"lattice with passages and walls", LatticeWithBreaks},
    {"hexagons", [] { return PatternDrawing("treillis-hexagonal", {{"columns", "3"}, {"rows", "3"}}); }},
};

// ---------------------------------------------------------------------------------------------
// Solids, outline, clearance
// ---------------------------------------------------------------------------------------------

TEST(ReliefTest, EverySolidIsClosedManifoldAndOutward) {
    for (const Sample& s : kSamples) {
        for (const TipShape tips : {TipShape::Pointed, TipShape::Round}) {
            SCOPED_TRACE(std::string(s.name) + ", tips " + TipShapeName(tips));
            ReliefParameters withBase;
            withBase.baseMm = 1.5;
            withBase.tips = tips;
            const Knot knot = KnotOf(s.drawing());
            const ReliefModel relief = ReliefOf(knot, withBase);
            ASSERT_EQ(relief.model.solids.size(), size_t(relief.cords) + 1);   // the plate last
            EXPECT_EQ(relief.model.solids.back().name, "socle");
            EXPECT_EQ(size_t(relief.cords), TraceStrands(knot.Strands()).size());
            for (const ModelSolid& solid : relief.model.solids) ExpectSound(solid);
        }
    }
}

// At every crossing a vertical line meets the lower band and then the upper one, the clearance
// apart; the knot is as large as asked, rests on the bed and rises no higher than its step.
TEST(ReliefTest, CrossingsKeepTheClearanceAndTheKnotHasItsSize) {
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.name);
        const Knot knot = KnotOf(s.drawing());
        ReliefParameters p;
        p.sizeMm = 80;
        p.thicknessMm = 2;
        p.clearanceMm = 0.5;
        const ReliefModel relief = ReliefOf(knot, p);
        const std::vector<CrossingPoint> crossings = CrossingPoints(knot);
        EXPECT_EQ(size_t(relief.crossings), crossings.size());
        int probed = 0, missed = 0;
        for (const CrossingPoint& c : crossings) {
            // The crossing point, and the four corners of the patch where the two bands lie one
            // above the other (a little inside it: the bands curve away from their tangents,
            // and at an acute crossing, far from it, that patch is no parallelogram any more).
            const double x = (c.at.x - relief.centreX) * relief.mmPerUnit;
            const double y = (relief.centreY - c.at.y) * relief.mmPerUnit;
            const Vec2 o{std::cos(c.over), -std::sin(c.over)}, u{std::cos(c.under), -std::sin(c.under)};
            const double slant = std::fabs(o.x * u.y - o.y * u.x);
            const double reach = 0.35 * relief.bandWidthMm / std::max(slant, 0.5);
            for (const Vec2 step : {Vec2{0, 0}, Vec2{1, 1}, Vec2{1, -1}, Vec2{-1, 1}, Vec2{-1, -1}}) {
                const double px = x + reach * (step.x * o.x + step.y * u.x);
                const double py = y + reach * (step.x * o.y + step.y * u.y);
                const std::vector<double> z = Probe(relief, px, py);
                ++probed;
                // A corner may lie beyond one of the bands where they curve away, or where a
                // third band comes close (the middle of a twisted rosette): not two whole bands.
                const bool twoBands = z.size() == 4 && std::fabs(z[1] - z[0] - 2) < 1e-3 &&
                                      std::fabs(z[3] - z[2] - 2) < 1e-3;
                if (!twoBands && step.x != 0) {
                    ++missed;
                    continue;
                }
                ASSERT_EQ(z.size(), 4u) << "at " << px << ", " << py;
                EXPECT_NEAR(z[1] - z[0], 2, 1e-3);
                EXPECT_NEAR(z[3] - z[2], 2, 1e-3);
                // The mesh follows the curved bands by chords: a hair below at the corners.
                EXPECT_GE(z[2] - z[1], 0.5 - (step.x != 0 ? 2e-3 : 1e-4)) << "at " << px << ", " << py;
            }
        }
        EXPECT_LE(missed, probed / 4);   // a quarter in the twisted rosette, none in most
        float low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
        for (const ModelSolid& solid : relief.model.solids)
            for (size_t v = 0; v < solid.positions.size(); ++v) {
                low[v % 3] = std::min(low[v % 3], solid.positions[v]);
                high[v % 3] = std::max(high[v % 3], solid.positions[v]);
            }
        EXPECT_NEAR(std::max(high[0] - low[0], high[1] - low[1]), 80, 0.8);
        EXPECT_FLOAT_EQ(low[2], 0);
        EXPECT_LE(high[2], crossings.empty() ? 2.0f : 2 + 2.5f + 1e-4f);
    }
}

// Every cord comes down to the bed: no solid is held up by the others alone.
TEST(ReliefTest, EveryCordTouchesTheBed) {
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.name);
        const ReliefModel relief = ReliefOf(KnotOf(s.drawing()));
        for (const ModelSolid& solid : relief.model.solids) {
            float lowest = INFINITY;
            for (size_t v = 2; v < solid.positions.size(); v += 3) lowest = std::min(lowest, solid.positions[v]);
            EXPECT_FLOAT_EQ(lowest, 0) << solid.name;
        }
    }
}

// Seen from above, the ribbon's outline (drawn at the model's scale, band as wide, no outline
// stroke, the same tips) lies along the sides of the bands: its points are within a small
// share of the band of a side edge of the model; a cut end under a crossing lies the ribbon's
// gap beyond the edge of the band above.
TEST(ReliefTest, OutlineFromAboveFollowsTheRibbon) {
    constexpr double kPixelsPerMm = 100;
    for (const Sample& s : kSamples) {
        for (const TipShape tips : {TipShape::Pointed, TipShape::Round}) {
            SCOPED_TRACE(std::string(s.name) + ", tips " + TipShapeName(tips));
            const Knot knot = KnotOf(s.drawing());
            ReliefParameters p;
            p.tips = tips;
            const ReliefModel relief = ReliefOf(knot, p);
            std::vector<std::array<Vec2, 2>> edges;
            for (int32_t c = 0; c < relief.cords; ++c) {
                const auto e = SideEdges(relief.model.solids[size_t(c)]);
                edges.insert(edges.end(), e.begin(), e.end());
            }
            // Pixel (x, y) is model point ((x − side / 2) / kPixelsPerMm, (side / 2 − y) / kPixelsPerMm).
            const int32_t side = int32_t(2 * 60 * kPixelsPerMm);
            const RenderFrame frame{side, side, relief.mmPerUnit * kPixelsPerMm,
                                    -relief.centreX * relief.mmPerUnit * kPixelsPerMm,
                                    -relief.centreY * relief.mmPerUnit * kPixelsPerMm};
            RibbonStyle style;
            style.bandWidth = relief.bandWidthMm * kPixelsPerMm;
            style.outlineWidth = 0;
            style.tips = tips;
            const RibbonPicture ribbon = BuildRibbon(knot.Strands(), frame, style);
            ASSERT_FALSE(ribbon.points.empty());
            const double tolerance = RibbonGap(style.bandWidth, 0) / kPixelsPerMm + 0.1 * relief.bandWidthMm;
            double worst = 0;
            for (const PicturePoint& q : ribbon.points) {
                const Vec2 p{(q.x - side / 2) / kPixelsPerMm, (side / 2 - q.y) / kPixelsPerMm};
                double nearest = INFINITY;
                for (const auto& e : edges) nearest = std::min(nearest, DistanceToSegment(p, e[0], e[1]));
                worst = std::max(worst, nearest);
            }
            EXPECT_LE(worst, tolerance) << "band " << relief.bandWidthMm << " mm";
        }
    }
}

class ReliefDrawingsTest : public EditorTest {};

TEST_F(ReliefDrawingsTest, MessyDrawingsGiveSoundSolids) {
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        MessOptions options;
        options.cols = 7;
        options.rows = 6;
        MakeMessyDrawing(seed, options);
        const Knot knot = KnotOf(CopyDrawing(LiveTables()));
        const ReliefModel relief = ReliefOf(knot);
        for (const ModelSolid& solid : relief.model.solids) ExpectSound(solid);
        // Bands of other lines may pass close by in such drawings, so the probe can meet more
        // than the crossing's two: those two are at their levels all the same.
        const ReliefParameters p;
        const double levels[4] = {relief.lowZ - p.thicknessMm / 2, relief.lowZ + p.thicknessMm / 2,
                                  relief.highZ - p.thicknessMm / 2, relief.highZ + p.thicknessMm / 2};
        for (const CrossingPoint& c : CrossingPoints(knot)) {
            const std::vector<double> z = Probe(relief, (c.at.x - relief.centreX) * relief.mmPerUnit,
                                                (relief.centreY - c.at.y) * relief.mmPerUnit);
            for (const double level : levels)
                EXPECT_TRUE(std::any_of(z.begin(), z.end(), [level](double h) { return std::fabs(h - level) < 1e-4; }))
                    << "no surface at " << level;
        }
    }
}

TEST(ReliefTest, ParametersThatCannotMakeAModelAreRefused) {
    const Knot knot = KnotOf(ReadSampleDrawing("square.Ent"));
    const struct {
        const char* what;
        ReliefParameters p;
    } cases[] = {
        {"no size", [] { ReliefParameters p; p.sizeMm = 0; return p; }()},
        {"no thickness", [] { ReliefParameters p; p.thicknessMm = 0; return p; }()},
        {"a step lower than thickness and clearance", [] { ReliefParameters p; p.heightMm = 1; return p; }()},
        {"a band wider than half the knot", [] { ReliefParameters p; p.bandWidthMm = 40; return p; }()},
        {"not a number", [] { ReliefParameters p; p.clearanceMm = NAN; return p; }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(CheckReliefParameters(c.p), "");
        ReliefModel relief;
        EXPECT_EQ(BuildRelief(knot.Strands(), c.p, relief), ReliefOutcome::Refused);
    }
    ReliefModel relief;
    const StrandTable none{};
    EXPECT_EQ(BuildRelief(none, {}, relief), ReliefOutcome::Empty);
    RenderControl stop;
    stop.keepGoing = [] { return false; };
    EXPECT_EQ(BuildRelief(knot.Strands(), {}, relief, stop), ReliefOutcome::Stopped);
}

// ---------------------------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------------------------

using Triangle = std::array<float, 9>;

// A triangle's corners from its lowest one on, in its own turning order, rounded to a
// thousandth of a millimetre (OBJ is text).
Triangle Canonical(Point3 a, Point3 b, Point3 c) {
    std::array<Point3, 3> v{a, b, c};
    const size_t first = size_t(std::min_element(v.begin(), v.end()) - v.begin());
    Triangle t;
    for (size_t k = 0; k < 3; ++k)
        for (size_t i = 0; i < 3; ++i) t[3 * k + i] = std::round(v[(first + k) % 3][i] * 1000) / 1000;
    return t;
}

std::vector<Triangle> TrianglesOf(const SolidModel& model) {
    std::vector<Triangle> out;
    for (const ModelSolid& s : model.solids)
        for (size_t t = 0; t < s.TriangleCount(); ++t)
            out.push_back(Canonical(Vertex(s, s.triangles[3 * t]), Vertex(s, s.triangles[3 * t + 1]),
                                    Vertex(s, s.triangles[3 * t + 2])));
    std::sort(out.begin(), out.end());
    return out;
}

// Read back with assimp: the triangles, and the number of meshes.
std::vector<Triangle> ReadWithAssimp(const std::string& path, unsigned& meshes) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, 0);
    EXPECT_NE(scene, nullptr) << importer.GetErrorString();
    std::vector<Triangle> out;
    meshes = 0;
    if (!scene) return out;
    meshes = scene->mNumMeshes;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        auto at = [mesh](unsigned i) {
            const aiVector3D v = mesh->mVertices[i];
            return Point3{v.x, v.y, v.z};
        };
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            EXPECT_EQ(face.mNumIndices, 3u);
            if (face.mNumIndices == 3) out.push_back(Canonical(at(face.mIndices[0]), at(face.mIndices[1]), at(face.mIndices[2])));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Read back with lib3mf: the triangles, and the number of mesh objects.
std::vector<Triangle> ReadWithLib3mf(const std::string& path, unsigned& objects) {
    using namespace NMR;
    std::vector<Triangle> out;
    objects = 0;
    PLib3MFModel* model = nullptr;
    EXPECT_EQ(lib3mf_createmodel(&model), LIB3MF_OK);
    PLib3MFModelReader* reader = nullptr;
    EXPECT_EQ(lib3mf_model_queryreader(model, "3mf", &reader), LIB3MF_OK);
    EXPECT_EQ(lib3mf_reader_readfromfileutf8(reader, path.c_str()), LIB3MF_OK);
    PLib3MFModelResourceIterator* it = nullptr;
    EXPECT_EQ(lib3mf_model_getmeshobjects(model, &it), LIB3MF_OK);
    BOOL more = false;
    while (it && lib3mf_resourceiterator_movenext(it, &more) == LIB3MF_OK && more) {
        PLib3MFModelResource* mesh = nullptr;
        lib3mf_resourceiterator_getcurrent(it, &mesh);
        ++objects;
        DWORD vertexCount = 0, triangleCount = 0;
        lib3mf_meshobject_getvertexcount(mesh, &vertexCount);
        lib3mf_meshobject_gettrianglecount(mesh, &triangleCount);
        std::vector<MODELMESHVERTEX> vertices(vertexCount);
        std::vector<MODELMESHTRIANGLE> triangles(triangleCount);
        lib3mf_meshobject_getvertices(mesh, vertices.data(), vertexCount, nullptr);
        lib3mf_meshobject_gettriangleindices(mesh, triangles.data(), triangleCount, nullptr);
        auto at = [&](DWORD i) {
            const float* p = vertices[i].m_fPosition;
            return Point3{p[0], p[1], p[2]};
        };
        for (const MODELMESHTRIANGLE& t : triangles)
            out.push_back(Canonical(at(t.m_nIndices[0]), at(t.m_nIndices[1]), at(t.m_nIndices[2])));
        lib3mf_release(mesh);
    }
    if (it) lib3mf_release(it);
    if (reader) lib3mf_release(reader);
    if (model) lib3mf_release(model);
    std::sort(out.begin(), out.end());
    return out;
}

// admesh's report of a file: the number after each label of the counts of faults.
std::map<std::string, double> AdmeshReport(const std::string& path) {
    std::map<std::string, double> report;
    FILE* pipe = popen(("admesh '" + path + "' 2>&1").c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (!pipe) return report;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        const std::string text(line);
        // "Label   :  value" once or twice on a line.
        size_t from = 0;
        for (size_t colon; (colon = text.find(':', from)) != std::string::npos;) {
            std::string label = text.substr(from, colon - from);
            while (!label.empty() && label.back() == ' ') label.pop_back();
            while (!label.empty() && label.front() == ' ') label.erase(0, 1);
            char* end = nullptr;
            const double value = std::strtod(text.c_str() + colon + 1, &end);
            report[label] = value;
            from = size_t(end - text.c_str());
            if (from <= colon) break;
        }
    }
    EXPECT_EQ(pclose(pipe), 0);
    return report;
}

TEST(ReliefFilesTest, EachFormatReadsBackTheSameTriangles) {
    const std::string dir = FreshTestFolder("relief");
    const Knot knot = KnotOf(PatternDrawing("tresse", {{"columns", "3"}, {"rows", "2"}, {"breaks", "cross"}}));
    ReliefParameters p;
    p.baseMm = 1;
    const ReliefModel relief = ReliefOf(knot, p);
    const std::vector<Triangle> expected = TrianglesOf(relief.model);
    const unsigned solids = unsigned(relief.model.solids.size());
    const struct {
        const char* file;
        ModelFormat format;
        unsigned meshes;   // objects read back: every solid its own, but STL has none
    } formats[] = {{"knot.stl", ModelFormat::Stl, 1},
                   {"knot.obj", ModelFormat::Obj, solids},
                   {"knot.glb", ModelFormat::Glb, solids},
                   {"knot.3mf", ModelFormat::ThreeMf, solids}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.file);
        const std::string path = dir + "/" + f.file;
        ASSERT_EQ(WriteModelFile(path, f.format, relief.model), "");
        unsigned meshes = 0;
        const std::vector<Triangle> read =
            f.format == ModelFormat::ThreeMf ? ReadWithLib3mf(path, meshes) : ReadWithAssimp(path, meshes);
        EXPECT_EQ(meshes, f.meshes);
        EXPECT_EQ(read.size(), expected.size());
        EXPECT_TRUE(read == expected);
    }
    const std::map<std::string, double> report = AdmeshReport(dir + "/knot.stl");
    EXPECT_EQ(report.at("Number of facets"), double(expected.size()));
    EXPECT_EQ(report.at("Number of parts"), double(solids));
    for (const char* fault : {"Degenerate facets", "Edges fixed", "Facets removed", "Facets added",
                              "Facets reversed", "Backwards edges", "Normals fixed",
                              "Total disconnected facets"})
        EXPECT_EQ(report.at(fault), 0) << fault;
    EXPECT_GT(report.at("Volume"), 0);
    EXPECT_NE(WriteModelFile(dir + "/no/such/folder/knot.stl", ModelFormat::Stl, relief.model), "");
    EXPECT_NE(WriteModelFile(dir + "/no/such/folder/knot.3mf", ModelFormat::ThreeMf, relief.model), "");
    fs::remove_all(dir);
}

// A model that cannot be written whole (a full disk) leaves the one it would replace as it was,
// the OBJ's colours too, and nothing else behind.
TEST(ReliefFilesTest, AFailedWriteKeepsThePreviousModel) {
    const std::string dir = FreshTestFolder("relief-full");
    const ReliefModel small = ReliefOf(KnotOf(PatternDrawing("tresse", {{"columns", "2"}, {"rows", "2"}})), {});
    const ReliefModel large = ReliefOf(KnotOf(PatternDrawing("tresse", {{"columns", "8"}, {"rows", "6"}})), {});
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const struct {
        const char* file;
        ModelFormat format;
        const char* also;   // a file written with it
    } formats[] = {{"knot.stl", ModelFormat::Stl, nullptr},
                   {"knot.obj", ModelFormat::Obj, "knot.mtl"},
                   {"knot.glb", ModelFormat::Glb, nullptr},
                   {"knot.3mf", ModelFormat::ThreeMf, nullptr}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.file);
        const std::string path = dir + "/" + f.file;
        ASSERT_EQ(WriteModelFile(path, f.format, small.model), "");
        const std::string before = bytes(path);
        const std::string alsoBefore = f.also ? bytes(dir + "/" + f.also) : "";
        ASSERT_FALSE(before.empty());
        {
            FileSizeLimit full(before.size() + 512);
            ASSERT_TRUE(full.set());
            EXPECT_NE(WriteModelFile(path, f.format, large.model), "");
        }
        EXPECT_EQ(bytes(path), before);
        if (f.also) {
            EXPECT_EQ(bytes(dir + "/" + f.also), alsoBefore);
        }
    }
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        ++files;
        EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
    }
    EXPECT_EQ(files, 5u);
}

// ---------------------------------------------------------------------------------------------
// The command line
// ---------------------------------------------------------------------------------------------

class ReliefCommandTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        dir = FreshTestFolder("relief-command");
        square = dir + "/square.Ent";
        const std::vector<uint8_t> bytes = DrawingFileBytes({{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                                                            {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
        FILE* f = std::fopen(square.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    void TearDown() override {
        fs::remove_all(dir);
        EditorTest::TearDown();
    }
    int Run(const char* command, std::vector<std::string> args) {
        args.insert(args.begin(), {"tressalor", command});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        return std::string(command) == "--render" ? RunHeadlessRender(int(argv.size()), argv.data(), pictures)
                                                  : RunPatternCommand(int(argv.size()), argv.data(), pictures);
    }
    std::string dir, square;
    FakePictures pictures;
};

TEST_F(ReliefCommandTest, WritesTheModelInTheFormatOfItsName) {
    const struct {
        const char* file;
        ModelFormat format;
    } cases[] = {{"a.stl", ModelFormat::Stl}, {"b.3MF", ModelFormat::ThreeMf},
                 {"c.obj", ModelFormat::Obj}, {"d.glb", ModelFormat::Glb}};
    for (const auto& c : cases) {
        pictures.models.clear();
        const std::string out = dir + "/" + c.file;
        ASSERT_EQ(Run("--render", {square, out, "--size-mm", "40", "--thickness", "2", "--clearance", "0.5",
                                   "--height=3", "--base", "1", "--width", "4"}), 0) << c.file;
        ASSERT_EQ(pictures.models.size(), 1u);
        EXPECT_EQ(pictures.models[0].path, out);
        EXPECT_EQ(pictures.models[0].format, c.format);
        EXPECT_EQ(pictures.models[0].model.solids.size(), 3u);   // two rings and the plate
    }
    EXPECT_TRUE(pictures.written.empty());
    // Round tips: the cords go round the corners, the model changes and stays sound.
    std::vector<float> pointedCord;
    for (const char* tips : {"pointed", "round"}) {
        SCOPED_TRACE(tips);
        pictures.models.clear();
        ASSERT_EQ(Run("--render", {square, dir + "/t.stl", "--width", "4", "--tips", tips}), 0);
        ASSERT_EQ(pictures.models.size(), 1u);
        for (const ModelSolid& solid : pictures.models[0].model.solids) ExpectSound(solid);
        if (std::string(tips) == "round")
            EXPECT_NE(pictures.models[0].model.solids[0].positions, pointedCord);
        else
            pointedCord = pictures.models[0].model.solids[0].positions;
    }
    // A pattern straight to a model: the model, never a picture under its name.
    pictures.models.clear();
    ASSERT_EQ(Run("--pattern", {"rosace", "--folds", "5", dir + "/r.stl", "--size-mm", "30"}), 0);
    ASSERT_EQ(pictures.models.size(), 1u);
    EXPECT_TRUE(pictures.written.empty());
    EXPECT_EQ(pictures.models[0].format, ModelFormat::Stl);
    pictures.writeWorks = false;
    EXPECT_EQ(Run("--render", {square, dir + "/e.stl"}), 1);
}

TEST_F(ReliefCommandTest, BadOptionsAndUnfittableDrawingsAreRefused) {
    const std::string stl = dir + "/out.stl";
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{square, stl, "--size-mm", "abc"}, 2},
        {{square, stl, "--size-mm", "-4"}, 2},
        {{square, stl, "--thickness"}, 2},
        {{square, stl, "--thickness", "0"}, 2},
        {{square, stl, "--height", "1"}, 2},          // below thickness + clearance
        {{square, stl, "--size", "300x300"}, 2},      // a picture's option
        {{square, stl, "--style", "ribbon"}, 2},
        {{square, stl, "--tips", "square"}, 2},
        {{square, stl, "--tips", "round", "--outline", "2"}, 2},   // a ribbon's option still refused
        {{square, dir + "/out.png", "--base", "2"}, 2},   // a model's option on a picture
        {{square, dir + "/out.step"}, 2},
        {{dir + "/missing.Ent", stl}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size() > 2 ? c.args[2] : c.args[1]);
        EXPECT_EQ(Run("--render", c.args), c.status);
    }
    // A drawing whose lines all have no length: refused as a picture of it would be.
    const std::string dot = dir + "/dot.Ent";
    const std::vector<uint8_t> bytes = DrawingFileBytes({{5, 5}, {5, 5}}, {{1, 2}});
    FILE* f = std::fopen(dot.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    EXPECT_EQ(Run("--render", {dot, stl}), 1);
    EXPECT_EQ(Run("--render", {dot, dir + "/dot.png"}), 1);
    EXPECT_TRUE(pictures.models.empty());
}

}  // namespace
