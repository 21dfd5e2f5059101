// Ready-made patterns: their counts, the invariants every drawing keeps, their symmetries, the
// cords of cases worked out by hand, the refusals of their parameters, and the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/DrawingBytes.h"
#include "model/Patterns.h"
#include "render/Headless.h"
#include "render/Knotwork.h"
#include "render/Ribbon.h"
#include "model/DrawingFile.h"
#include "model/Undo.h"
#include "shell/PatternCommand.h"
#include "support/EditorFixture.h"
#include "support/FakePictures.h"
#include "support/TestBitmaps.h"

namespace {

namespace fs = std::filesystem;

using Settings = std::vector<std::pair<std::string, std::string>>;

PatternValues ValuesOf(const std::string& name, const Settings& settings) {
    const PatternInfo* pattern = FindPattern(name);
    EXPECT_NE(pattern, nullptr) << name;
    PatternValues v = DefaultValues(*pattern);
    for (const auto& [key, text] : settings) EXPECT_EQ(SetPatternParameter(v, key, text), "") << key;
    EXPECT_EQ(CheckPatternValues(v), "");
    return v;
}

PatternDrawing Build(const std::string& name, const Settings& settings) {
    return BuildPattern(ValuesOf(name, settings));
}

int Walls(const PatternDrawing& d) {
    return int(std::count_if(d.lines.begin(), d.lines.end(),
                             [](const PatternLine& l) { return l.kind == LineKind::Wall; }));
}

// The closed cords of the knot the drawing makes, as the ribbon traces them.
int Cords(const PatternDrawing& d) {
    const KnotGeometry g = BuildKnotGeometry(DrawingOfRecords(RecordsOfPattern(d)));
    const std::vector<KnotStrand> strands =
        TraceStrands({g.segments.data(), g.segmentCount, g.drawing.lineCount});
    for (const KnotStrand& s : strands) EXPECT_TRUE(s.closed);
    return int(strands.size());
}

// Written apart from the builders: the plain quadratic checks.
double Cross(PatternPoint o, PatternPoint a, PatternPoint b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

void ExpectSoundDrawing(const PatternDrawing& d, const std::string& what) {
    const double tolerance = 1e-9;
    std::set<std::pair<int32_t, int32_t>> seen;
    for (const PatternLine& l : d.lines) {
        ASSERT_GE(l.a, 0);
        ASSERT_LT(l.a, int32_t(d.points.size()));
        ASSERT_GE(l.b, 0);
        ASSERT_LT(l.b, int32_t(d.points.size()));
        EXPECT_NE(l.a, l.b) << what << ": a line from a point to itself";
        EXPECT_TRUE(seen.insert({std::min(l.a, l.b), std::max(l.a, l.b)}).second)
            << what << ": line " << l.a << "-" << l.b << " twice";
    }
    for (size_t p = 0; p < d.points.size(); ++p) {
        for (size_t q = p + 1; q < d.points.size(); ++q) {
            EXPECT_GT(std::hypot(d.points[p].x - d.points[q].x, d.points[p].y - d.points[q].y), 1e-6)
                << what << ": points " << p << " and " << q << " at one position";
        }
    }
    // No two lines meet but at a shared end, and no line passes over a point.
    for (size_t i = 0; i < d.lines.size(); ++i) {
        const PatternPoint a = d.points[size_t(d.lines[i].a)], b = d.points[size_t(d.lines[i].b)];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        for (size_t k = 0; k < d.points.size(); ++k) {
            if (int32_t(k) == d.lines[i].a || int32_t(k) == d.lines[i].b) continue;
            const PatternPoint p = d.points[k];
            const double along = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (length * length);
            if (along > 0 && along < 1 && std::fabs(Cross(a, b, p)) / length < tolerance * length) {
                ADD_FAILURE() << what << ": point " << k << " lies on line " << i;
            }
        }
        for (size_t j = i + 1; j < d.lines.size(); ++j) {
            const PatternLine& m = d.lines[j];
            if (m.a == d.lines[i].a || m.a == d.lines[i].b || m.b == d.lines[i].a || m.b == d.lines[i].b)
                continue;
            const PatternPoint c = d.points[size_t(m.a)], e = d.points[size_t(m.b)];
            const double d1 = Cross(a, b, c), d2 = Cross(a, b, e), d3 = Cross(c, e, a), d4 = Cross(c, e, b);
            if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
                ADD_FAILURE() << what << ": lines " << i << " and " << j << " cross";
            }
        }
    }
}

// The drawing mapped by `f` is the drawing itself: every point lands on a point, every line on
// a line of the same kind.
template <typename Map>
void ExpectSymmetric(const PatternDrawing& d, Map f, const std::string& what) {
    std::vector<int32_t> image(d.points.size(), -1);
    for (size_t p = 0; p < d.points.size(); ++p) {
        const PatternPoint q = f(d.points[p]);
        for (size_t k = 0; k < d.points.size(); ++k) {
            if (std::hypot(q.x - d.points[k].x, q.y - d.points[k].y) < 1e-6) image[p] = int32_t(k);
        }
        ASSERT_GE(image[p], 0) << what << ": point " << p << " has no image";
    }
    std::set<std::tuple<int32_t, int32_t, LineKind>> lines;
    for (const PatternLine& l : d.lines) lines.insert({std::min(l.a, l.b), std::max(l.a, l.b), l.kind});
    for (const PatternLine& l : d.lines) {
        const int32_t a = image[size_t(l.a)], b = image[size_t(l.b)];
        EXPECT_TRUE(lines.count({std::min(a, b), std::max(a, b), l.kind}))
            << what << ": line " << l.a << "-" << l.b << " has no image";
    }
}

PatternPoint Centre(const PatternDrawing& d) {
    double xmin = HUGE_VAL, xmax = -HUGE_VAL, ymin = HUGE_VAL, ymax = -HUGE_VAL;
    for (const PatternPoint& p : d.points) {
        xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    }
    return {(xmin + xmax) / 2, (ymin + ymax) / 2};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Counts and invariants
// ---------------------------------------------------------------------------------------------

// The counts worked out from each construction:
// - a plait of C × R cells: (C+1)(R+1) points, C(R+1) rows of lines and R(C+1) columns, less
//   the 2R of the two sides when they are open; walls as the breaks lay them (6 × 4: the ring
//   4 + 4 across and 2 + 2 down, the cross 4 across and 2 down, the rows the one inner even row
//   less a cell at each end, the diagonals 6 across and 7 down, counted cell by cell);
// - a rosette: 1 + folds × rings points, folds × (2 rings) lines;
// - a strip of L motifs of H × H: the plait of LH × H, two walls on each of the L − 1 joins;
// - a triangular lattice: (C+1)(R+1) points, (R+1)C along the rows and R(2C+1) between them;
// - hexagons: one alone has 6 and 6; 2 × 2 have 24 sides of which 5 are shared, and Euler's
//   V − E + F = 2 with F = 5 gives 16 points;
// - a rectangular frame 12 × 8 of width 2: the 13 × 9 grid points less the 7 × 3 inside the
//   hole, the 108 + 104 grid lines less the 24 + 28 inside it; a round frame of 32 segments
//   and width 2: 3 rings of 32 points, 3 × 32 arcs and 2 × 32 spokes.
TEST(PatternTest, CountsOfPointsLinesAndWalls) {
    struct Case {
        const char* pattern;
        Settings settings;
        size_t points, lines;
        int walls;
    };
    const Case cases[] = {
        {"tresse", {}, 35, 58, 0},
        {"tresse", {{"border", "open"}}, 35, 50, 0},
        {"tresse", {{"breaks", "ring"}}, 35, 58, 12},
        {"tresse", {{"breaks", "cross"}}, 35, 58, 6},
        {"tresse", {{"breaks", "rows"}}, 35, 58, 4},
        {"tresse", {{"breaks", "diagonals"}}, 35, 58, 13},
        {"tresse", {{"columns", "1"}, {"rows", "1"}}, 4, 4, 0},
        {"rosace", {}, 25, 48, 0},
        {"rosace", {{"folds", "3"}, {"rings", "1"}}, 4, 6, 0},
        {"rosace", {{"folds", "50"}, {"rings", "2"}, {"twist", "-0.5"}}, 101, 200, 0},
        {"frise", {}, 52, 87, 6},
        {"frise", {{"ends", "open"}}, 52, 81, 6},
        {"frise", {{"height", "2"}, {"length", "3"}}, 21, 32, 0},
        {"treillis-triangulaire", {}, 63, 158, 0},
        {"treillis-triangulaire", {{"columns", "1"}, {"rows", "1"}}, 4, 5, 0},
        {"treillis-hexagonal", {{"columns", "1"}, {"rows", "1"}}, 6, 6, 0},
        {"treillis-hexagonal", {{"columns", "2"}, {"rows", "2"}}, 16, 19, 0},
        {"cadre", {}, 96, 160, 0},
        {"cadre", {{"shape", "cercle"}}, 96, 160, 0},
    };
    for (const Case& c : cases) {
        std::string what = c.pattern;
        for (const auto& [k, v] : c.settings) what += " --" + k + " " + v;
        const PatternDrawing d = Build(c.pattern, c.settings);
        EXPECT_EQ(d.points.size(), c.points) << what;
        EXPECT_EQ(d.lines.size(), c.lines) << what;
        EXPECT_EQ(Walls(d), c.walls) << what;
        ExpectSoundDrawing(d, what);
    }
}

// The extremes of the ranges that shape the drawing: the most twisted rosettes with few and
// many folds and rings, lattices of odd sizes, the thinnest frames.
TEST(PatternTest, ExtremeParametersStillGiveSoundDrawings) {
    const std::pair<const char*, Settings> cases[] = {
        {"rosace", {{"folds", "3"}, {"rings", "6"}, {"twist", "0.5"}}},
        {"rosace", {{"folds", "3"}, {"rings", "6"}, {"twist", "-0.5"}}},
        {"rosace", {{"folds", "50"}, {"rings", "8"}, {"twist", "0.5"}}},
        {"rosace", {{"folds", "7"}, {"rings", "1"}, {"twist", "0.5"}}},
        {"tresse", {{"columns", "7"}, {"rows", "5"}, {"breaks", "diagonals"}, {"step", "2"}}},
        {"tresse", {{"columns", "3"}, {"rows", "3"}, {"breaks", "ring"}, {"border", "open"}}},
        {"treillis-triangulaire", {{"columns", "5"}, {"rows", "7"}, {"cell", "7.5"}}},
        {"treillis-hexagonal", {{"columns", "5"}, {"rows", "3"}}},
        {"cadre", {{"columns", "3"}, {"rows", "3"}, {"width", "1"}}},
        {"cadre", {{"shape", "cercle"}, {"segments", "8"}, {"width", "5"}, {"radius", "10"}}},
    };
    for (const auto& [pattern, settings] : cases) {
        std::string what = pattern;
        for (const auto& [k, v] : settings) what += " --" + k + " " + v;
        ExpectSoundDrawing(Build(pattern, settings), what);
    }
}

TEST(PatternTest, SymmetricPatternsMapOntoThemselves) {
    auto mirrors = [](const PatternDrawing& d, const std::string& what) {
        const PatternPoint c = Centre(d);
        ExpectSymmetric(d, [c](PatternPoint p) { return PatternPoint{2 * c.x - p.x, p.y}; }, what + " across");
        ExpectSymmetric(d, [c](PatternPoint p) { return PatternPoint{p.x, 2 * c.y - p.y}; }, what + " down");
    };
    mirrors(Build("tresse", {}), "plait");
    mirrors(Build("tresse", {{"breaks", "ring"}}), "plait with a ring");
    mirrors(Build("tresse", {{"breaks", "cross"}}), "plait with a cross");
    mirrors(Build("frise", {{"ends", "open"}}), "strip");
    mirrors(Build("cadre", {}), "frame");
    // Odd columns of hexagons sit half a hexagon lower: with an odd count, the lattice is its
    // own mirror image across only.
    const PatternDrawing hexagons = Build("treillis-hexagonal", {{"columns", "3"}, {"rows", "2"}});
    const PatternPoint c = Centre(hexagons);
    ExpectSymmetric(hexagons, [c](PatternPoint p) { return PatternPoint{2 * c.x - p.x, p.y}; }, "hexagons");

    auto turns = [](const PatternDrawing& d, int n, const std::string& what) {
        const double a = 2 * std::numbers::pi / n, c = std::cos(a), s = std::sin(a);
        ExpectSymmetric(d, [=](PatternPoint p) { return PatternPoint{c * p.x - s * p.y, s * p.x + c * p.y}; }, what);
    };
    turns(Build("rosace", {{"folds", "5"}, {"twist", "0.3"}}), 5, "rosette");
    turns(Build("rosace", {{"folds", "12"}, {"rings", "4"}, {"twist", "-0.5"}}), 12, "twisted rosette");
    turns(Build("cadre", {{"shape", "cercle"}, {"segments", "20"}}), 20, "round frame");
}

// Cords worked out by hand:
// - one cell (a square): each line's crossing joins its neighbours' on both faces, a chain of
//   four two-sided loops, the torus link of two cords;
// - two cells side by side (7 lines): followed crossing by crossing, one cord passes all 14
//   arcs of the three faces (4 + 4 inside, 6 outside), so there is one cord;
// - the smallest rosette (a centre and a triangle, the tetrahedron's graph): the Borromean
//   rings, three cords;
// - one cell with open sides: two lone lines, each one cord looped at both ends.
TEST(PatternTest, CordsOfCasesWorkedOutByHand) {
    EXPECT_EQ(Cords(Build("tresse", {{"columns", "1"}, {"rows", "1"}})), 2);
    EXPECT_EQ(Cords(Build("tresse", {{"columns", "2"}, {"rows", "1"}})), 1);
    EXPECT_EQ(Cords(Build("rosace", {{"folds", "3"}, {"rings", "1"}})), 3);
    EXPECT_EQ(Cords(Build("tresse", {{"columns", "1"}, {"rows", "1"}, {"border", "open"}})), 2);
}

// ---------------------------------------------------------------------------------------------
// Refusals
// ---------------------------------------------------------------------------------------------

TEST(PatternTest, ValuesOutOfRangeAreRefusedWithTheirMessage) {
    struct Case {
        const char* pattern;
        const char* name;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"tresse", "columns", "0", "Colonnes (--columns) : un nombre entier de 1 à 200 est attendu, pas « 0 »."},
        {"tresse", "columns", "201", "Colonnes (--columns) : un nombre entier de 1 à 200 est attendu, pas « 201 »."},
        {"tresse", "columns", "2.5", "Colonnes (--columns) : un nombre entier de 1 à 200 est attendu, pas « 2.5 »."},
        {"tresse", "rows", "abc", "Lignes (--rows) : un nombre entier de 1 à 200 est attendu, pas « abc »."},
        {"tresse", "cell", "", "Taille de la case (--cell) : un nombre de 5 à 1000 est attendu, pas «  »."},
        {"tresse", "cell", "1e999", "Taille de la case (--cell) : un nombre de 5 à 1000 est attendu, pas « 1e999 »."},
        {"tresse", "border", "shut",
         "Bord (--border) : une de ces valeurs est attendue : closed, open, pas « shut »."},
        {"rosace", "folds", "2", "Branches (--folds) : un nombre entier de 3 à 50 est attendu, pas « 2 »."},
        {"rosace", "folds", "51", "Branches (--folds) : un nombre entier de 3 à 50 est attendu, pas « 51 »."},
        {"rosace", "twist", "0.6", "Torsion (--twist) : un nombre de -0.5 à 0.5 est attendu, pas « 0.6 »."},
        {"rosace", "twist", "nan", "Torsion (--twist) : un nombre de -0.5 à 0.5 est attendu, pas « nan »."},
        {"rosace", "columns", "3", "Paramètre inconnu pour le motif rosace : --columns"},
    };
    for (const Case& c : cases) {
        PatternValues v = DefaultValues(*FindPattern(c.pattern));
        const std::vector<double> before = v.values;
        EXPECT_EQ(SetPatternParameter(v, c.name, c.text), c.message);
        EXPECT_EQ(v.values, before);
    }
    PatternValues v = DefaultValues(*FindPattern("rosace"));
    EXPECT_EQ(SetPatternValue(v, "rings", 0), "Anneaux (--rings) : un nombre entier de 1 à 200 est attendu, pas « 0 ».");
    EXPECT_EQ(SetPatternValue(v, "rings", 200), "");
}

TEST(PatternTest, ValuesThatDoNotFitTogetherAreRefused) {
    const std::pair<std::pair<const char*, Settings>, const char*> cases[] = {
        {{"cadre", {{"columns", "4"}, {"width", "2"}}}, PatternTexts::kFrameTooNarrow},
        {{"cadre", {{"rows", "6"}, {"width", "3"}}}, PatternTexts::kFrameTooNarrow},
        {{"tresse", {{"columns", "2"}, {"breaks", "ring"}}}, PatternTexts::kRingTooSmall},
        {{"tresse", {{"rows", "1"}, {"breaks", "cross"}}}, PatternTexts::kCrossTooSmall},
    };
    for (const auto& [request, message] : cases) {
        PatternValues v = DefaultValues(*FindPattern(request.first));
        for (const auto& [k, t] : request.second) ASSERT_EQ(SetPatternParameter(v, k, t), "");
        EXPECT_EQ(CheckPatternValues(v), message);
    }
    // A round frame does not care for the rectangle's sizes.
    PatternValues round = DefaultValues(*FindPattern("cadre"));
    ASSERT_EQ(SetPatternParameter(round, "shape", "cercle"), "");
    ASSERT_EQ(SetPatternParameter(round, "columns", "4"), "");
    EXPECT_EQ(CheckPatternValues(round), "");
}

// ---------------------------------------------------------------------------------------------
// The command line
// ---------------------------------------------------------------------------------------------

class PatternCommandTest : public ::testing::Test {
protected:
    void SetUp() override { dir = FreshTestFolder("pattern"); }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"tressalor", "--pattern"});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        return RunPatternCommand(int(argv.size()), argv.data(), pictures);
    }
    bool NeedsFullService(std::vector<std::string> args) {
        args.insert(args.begin(), {"tressalor", "--pattern"});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        return PatternCommandNeedsFullService(int(argv.size()), argv.data());
    }
    fs::path dir;
    FakePictures pictures;
};

TEST_F(PatternCommandTest, WritesTheDrawingWithItsKinds) {
    const std::string path = (dir / "plait.Ent").string();
    ASSERT_EQ(Run({"tresse", "--columns", "6", "--rows=4", "--breaks", "ring", path}), 0);
    DrawingRecords file;
    ASSERT_EQ(ReadDrawingFile(path, file), "");
    EXPECT_EQ(file.pointCount, 35);
    EXPECT_EQ(file.lineCount, 58);
    int walls = 0;
    for (int32_t i = 1; i <= file.lineCount; ++i) walls += KindOfLine(file.L[size_t(i)]) == LineKind::Wall;
    EXPECT_EQ(walls, 12);
    EXPECT_TRUE(pictures.written.empty());
    EXPECT_FALSE(NeedsFullService({"tresse", path}));
}

TEST_F(PatternCommandTest, RendersPicturesWithTheRenderOptions) {
    const std::string png = (dir / "rosette.png").string(), svg = (dir / "rosette.svg").string();
    EXPECT_FALSE(NeedsFullService({"rosace", png, "--size", "200x100"}));
    ASSERT_EQ(Run({"rosace", "--folds", "5", png, "--size", "200x100"}), 0);
    EXPECT_TRUE(NeedsFullService({"rosace", svg, "--strand-colours"}));
    EXPECT_TRUE(NeedsFullService({"rosace", (dir / "rosette.stl").string()}));   // a model: the mesh libraries
    ASSERT_EQ(Run({"rosace", "--folds", "5", svg, "--strand-colours"}), 0);
    ASSERT_EQ(pictures.written.size(), 2u);
    EXPECT_EQ(pictures.written[0].path, png);
    EXPECT_FALSE(pictures.written[0].ribbon);
    EXPECT_EQ(pictures.written[0].height, 100);
    EXPECT_TRUE(pictures.written[1].ribbon);
}

TEST_F(PatternCommandTest, ListAndBadArguments) {
    EXPECT_EQ(Run({"list"}), 0);
    const std::string out = (dir / "out.Ent").string();
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"spirale", out},
        {"tresse", "--columns", "0", out},
        {"tresse", "--columns", "abc", out},
        {"tresse", "--folds", "5", out},
        {"tresse", "--columns"},
        {"rosace", "--folds", "51", out},
        {"cadre", "--width", "9", out},
        {"tresse", out, "--size", "100x100"},
        {"tresse"},
        {"tresse", out, out},
        {"tresse", (dir / "out.txt").string()},
    };
    for (const std::vector<std::string>& args : bad) {
        std::string what;
        for (const std::string& a : args) what += a + " ";
        EXPECT_EQ(Run(args), 2) << what;
        EXPECT_FALSE(NeedsFullService(args)) << what;
    }
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(pictures.written.empty());
    // A drawing that cannot be written: a folder in its place.
    fs::create_directory(dir / "taken.Ent");
    EXPECT_EQ(Run({"tresse", (dir / "taken.Ent").string()}), 1);
}

// ---------------------------------------------------------------------------------------------
// "Fichier > Nouveau motif..."
// ---------------------------------------------------------------------------------------------

namespace {

class NewPatternTest : public EditorTest {
protected:
    // The fields of a page with some of them changed, by label.
    std::vector<FormField> Fields(int page, const std::vector<std::pair<std::string, double>>& changes) {
        std::vector<FormField> fields = PatternPages()[size_t(page)].fields;
        for (const auto& [label, value] : changes) {
            bool found = false;
            for (FormField& f : fields) {
                if (f.label == label) f.number = value, found = true;
            }
            EXPECT_TRUE(found) << label;
        }
        return fields;
    }
};

}  // namespace

TEST_F(NewPatternTest, APatternBecomesTheDrawingInOneUndoStep) {
    MakeDrawing({{0, 0}, {10, 0}}, {{1, 2}});
    UnsavedChanges = false;
    ResetUndoHistory();
    fake.patternAnswers.push_back({0, Fields(0, {{"Colonnes", 6}, {"Lignes", 4}, {"Ruptures", 1}})});
    NewPatternCommand();
    ASSERT_EQ(fake.patternPagesShown.size(), kPatterns.size());
    EXPECT_EQ(fake.patternPagesShown[1].title, "Rosace");
    EXPECT_EQ(fake.patternPreviewRefusal, "");
    EXPECT_GT(fake.patternPreviewPaths, 0u);
    ASSERT_EQ(Tables.pointCount, 35);
    ASSERT_EQ(Tables.lineCount, 58);
    int walls = 0;
    for (int32_t i = 1; i <= Tables.lineCount; ++i) walls += KindOfLine(Tables.L[i]) == LineKind::Wall;
    EXPECT_EQ(walls, 12);
    EXPECT_EQ(CurrentFileName, "");
    EXPECT_TRUE(UnsavedChanges);
    EXPECT_EQ(UndoHistory.snapshotCount, 1);
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(Tables.lineCount, 1);
}

TEST_F(NewPatternTest, CancelRefusalsAndUnsavedChanges) {
    MakeDrawing({{0, 0}, {10, 0}}, {{1, 2}});
    UnsavedChanges = false;
    ResetUndoHistory();
    // "Annuler".
    NewPatternCommand();
    EXPECT_EQ(Tables.lineCount, 1);
    // Values that do not fit together: the preview says why, and nothing changes.
    const int frame = int(FindPattern("cadre") - kPatterns.data());
    fake.patternAnswers.push_back({frame, Fields(frame, {{"Colonnes (rectangle)", 4}})});
    fake.messages.clear();
    NewPatternCommand();
    EXPECT_EQ(fake.patternPreviewRefusal, PatternTexts::kFrameTooNarrow);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, PatternTexts::kFrameTooNarrow);
    EXPECT_EQ(Tables.lineCount, 1);
    EXPECT_EQ(UndoHistory.snapshotCount, 0);
    // Unsaved changes: asked first; "Annuler" there keeps the drawing.
    UnsavedChanges = true;
    fake.messages.clear();
    fake.patternAnswers.push_back({0, Fields(0, {})});
    fake.messageAnswers = {MessageAnswer::Cancel};
    NewPatternCommand();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(Tables.lineCount, 1);
    // "Non": the pattern replaces it, and Ctrl+Z brings it back.
    fake.patternAnswers.push_back({0, Fields(0, {})});
    fake.messageAnswers = {MessageAnswer::No};
    NewPatternCommand();
    EXPECT_EQ(Tables.lineCount, 58);
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(Tables.lineCount, 1);
}

// The accepted values and their page come back the next time the dialog opens; a kept text
// that is no value of its field (a hand edit, another version's settings) leaves the default.
TEST_F(NewPatternTest, TheDialogOpensOnTheLastAcceptedValues) {
    const int rosette = int(FindPattern("rosace") - kPatterns.data());
    const std::vector<FormField> defaults = PatternPages()[size_t(rosette)].fields;
    NewPatternCommand();   // cancelled: nothing kept
    EXPECT_EQ(fake.patternPageShown, 0);
    fake.patternAnswers.push_back({rosette, Fields(rosette, {{"Branches", 9}, {"Anneaux", 2}})});
    NewPatternCommand();
    NewPatternCommand();   // cancelled: shows what the last one kept
    EXPECT_EQ(fake.patternPageShown, rosette);
    EXPECT_EQ(fake.patternPagesShown[size_t(rosette)].fields[0].number, 9);
    EXPECT_EQ(fake.patternPagesShown[size_t(rosette)].fields[1].number, 2);

    fake.WriteStringList("motifs/rosace", {"neuf", "1e9", "350"});
    fake.WriteStringList("motifs/page", {"99"});
    NewPatternCommand();
    EXPECT_EQ(fake.patternPageShown, 0);
    const std::vector<FormField>& shown = fake.patternPagesShown[size_t(rosette)].fields;
    EXPECT_EQ(shown[0].number, defaults[0].number);
    EXPECT_EQ(shown[1].number, defaults[1].number);
    EXPECT_EQ(shown[2].number, 350);
}
