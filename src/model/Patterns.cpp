// Patterns.cpp: the ready-made drawings.
//
// Each builder places its points on a lattice of whole numbers (a key per point), so that a
// point reached twice, a line named twice or a line from a point to itself are dropped exactly,
// without comparing doubles. BuildPattern → one builder per kind → Builder::Point / Line.
#include "model/Patterns.h"

#include <cassert>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <unordered_map>
#include <unordered_set>

namespace {

// The choices of the plait's breaks, in the order of their parameter.
enum Breaks { kNoBreaks, kRingBreaks, kCrossBreaks, kRowBreaks, kDiagonalBreaks };

const PatternParameter kCellParameter{"cell", "Taille de la case", ParameterType::Real, 5, 1000, 50, {}, {}};

}  // namespace

const std::vector<PatternInfo> kPatterns = {
    {PatternKind::Plait, "tresse", "Tresse",
     {{"columns", "Colonnes", ParameterType::Whole, 1, 200, 6, {}, {}},
      {"rows", "Lignes", ParameterType::Whole, 1, 200, 4, {}, {}},
      kCellParameter,
      {"border", "Bord", ParameterType::Choice, 0, 1, 0, {"closed", "open"}, {"fermé", "ouvert"}},
      {"breaks", "Ruptures", ParameterType::Choice, 0, 4, 0,
       {"none", "ring", "cross", "rows", "diagonals"},
       {"aucune", "anneau", "croix", "une rangée sur deux", "diagonales"}},
      {"step", "Pas des diagonales", ParameterType::Whole, 2, 50, 3, {}, {}}}},
    {PatternKind::Rosette, "rosace", "Rosace",
     {{"folds", "Branches", ParameterType::Whole, 3, 50, 8, {}, {}},
      {"rings", "Anneaux", ParameterType::Whole, 1, 200, 3, {}, {}},
      {"radius", "Rayon", ParameterType::Real, 10, 100000, 200, {}, {}},
      {"twist", "Torsion", ParameterType::Real, -0.5, 0.5, 0.25, {}, {}}}},
    {PatternKind::Strip, "frise", "Frise",
     {{"length", "Longueur en motifs", ParameterType::Whole, 1, 100, 4, {}, {}},
      {"height", "Hauteur en cases", ParameterType::Whole, 1, 20, 3, {}, {}},
      kCellParameter,
      {"ends", "Extrémités", ParameterType::Choice, 0, 1, 0, {"closed", "open"}, {"fermées", "ouvertes"}}}},
    {PatternKind::TriangularLattice, "treillis-triangulaire", "Treillis triangulaire",
     {{"columns", "Colonnes", ParameterType::Whole, 1, 150, 8, {}, {}},
      {"rows", "Lignes", ParameterType::Whole, 1, 150, 6, {}, {}},
      kCellParameter}},
    {PatternKind::HexagonalLattice, "treillis-hexagonal", "Treillis hexagonal",
     {{"columns", "Colonnes", ParameterType::Whole, 1, 150, 6, {}, {}},
      {"rows", "Lignes", ParameterType::Whole, 1, 150, 4, {}, {}},
      kCellParameter}},
    {PatternKind::Frame, "cadre", "Cadre",
     {{"shape", "Forme", ParameterType::Choice, 0, 1, 0, {"rectangle", "cercle"}, {"rectangle", "cercle"}},
      {"width", "Largeur en cases", ParameterType::Whole, 1, 20, 2, {}, {}},
      {"columns", "Colonnes (rectangle)", ParameterType::Whole, 3, 200, 12, {}, {}},
      {"rows", "Lignes (rectangle)", ParameterType::Whole, 3, 200, 8, {}, {}},
      {"segments", "Segments (cercle)", ParameterType::Whole, 8, 400, 32, {}, {}},
      {"radius", "Rayon intérieur (cercle)", ParameterType::Real, 10, 100000, 200, {}, {}},
      kCellParameter}},
};

const PatternInfo* FindPattern(const std::string& name) {
    for (const PatternInfo& p : kPatterns)
        if (name == p.name) return &p;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------------------------

namespace {

int IndexOf(const PatternInfo& pattern, const std::string& name) {
    for (size_t i = 0; i < pattern.parameters.size(); ++i)
        if (name == pattern.parameters[i].name) return int(i);
    return -1;
}

std::string NumberText(double v, ParameterType type) {
    char text[64];
    if (type == ParameterType::Whole) std::snprintf(text, sizeof text, "%.0f", v);
    else std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string Refusal(const PatternParameter& p, const std::string& text) {
    using namespace PatternTexts;
    std::string head = std::string(p.label) + " (--" + p.name + ")";
    if (p.type == ParameterType::Choice) {
        std::string list;
        for (const char* c : p.choices) list += (list.empty() ? "" : ", ") + std::string(c);
        return head + kChoiceExpected + list + ", pas « " + text + kQuoteEnd;
    }
    return head + (p.type == ParameterType::Whole ? kWholeExpected : kRealExpected) +
           NumberText(p.least, p.type) + kRangeTo + NumberText(p.most, p.type) + kRangeEnd + text +
           kQuoteEnd;
}

bool InRange(const PatternParameter& p, double v) {
    if (!std::isfinite(v) || v < p.least || v > p.most) return false;
    return p.type == ParameterType::Real || v == std::floor(v);
}

}  // namespace

double PatternValues::Get(const char* name) const {
    const int i = IndexOf(*pattern, name);
    assert(i >= 0 && "a builder asks for a parameter its pattern does not have");
    return values[size_t(i)];
}

PatternValues DefaultValues(const PatternInfo& pattern) {
    PatternValues v;
    v.pattern = &pattern;
    for (const PatternParameter& p : pattern.parameters) v.values.push_back(p.start);
    return v;
}

std::string SetPatternParameter(PatternValues& values, const std::string& name,
                                const std::string& text) {
    const int i = IndexOf(*values.pattern, name);
    if (i < 0) return std::string(PatternTexts::kUnknownParameter) + values.pattern->name + " : --" + name;
    const PatternParameter& p = values.pattern->parameters[size_t(i)];
    if (p.type == ParameterType::Choice) {
        for (size_t c = 0; c < p.choices.size(); ++c) {
            if (text == p.choices[c]) {
                values.values[size_t(i)] = double(c);
                return {};
            }
        }
        return Refusal(p, text);
    }
    // A plain decimal number, the whole text of it: no blanks, no hexadecimal, no "inf".
    const char* allowed = p.type == ParameterType::Whole ? "-+0123456789" : "-+0123456789.eE";
    if (text.empty() || text.size() > 32 || text.find_first_not_of(allowed) != std::string::npos)
        return Refusal(p, text);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !InRange(p, v)) return Refusal(p, text);
    values.values[size_t(i)] = v;
    return {};
}

std::string SetPatternValue(PatternValues& values, const std::string& name, double value) {
    const int i = IndexOf(*values.pattern, name);
    if (i < 0) return std::string(PatternTexts::kUnknownParameter) + values.pattern->name + " : --" + name;
    const PatternParameter& p = values.pattern->parameters[size_t(i)];
    if (!InRange(p, value)) {
        return Refusal(p, p.type == ParameterType::Choice ? NumberText(value, ParameterType::Whole)
                                                          : NumberText(value, p.type));
    }
    values.values[size_t(i)] = value;
    return {};
}

std::string CheckPatternValues(const PatternValues& values) {
    for (size_t i = 0; i < values.values.size(); ++i) {
        const PatternParameter& p = values.pattern->parameters[i];
        if (!InRange(p, values.values[i])) return Refusal(p, NumberText(values.values[i], p.type));
    }
    switch (values.pattern->kind) {
        case PatternKind::Plait: {
            const int breaks = int(values.Get("breaks"));
            const double c = values.Get("columns"), r = values.Get("rows");
            if (breaks == kRingBreaks && (c < 3 || r < 3)) return PatternTexts::kRingTooSmall;
            if (breaks == kCrossBreaks && (c < 2 || r < 2)) return PatternTexts::kCrossTooSmall;
            break;
        }
        case PatternKind::Frame: {
            const double w = values.Get("width");
            if (values.Get("shape") == 0 && (values.Get("columns") <= 2 * w || values.Get("rows") <= 2 * w))
                return PatternTexts::kFrameTooNarrow;
            break;
        }
        default: break;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------------------------

namespace {

// Points keyed by whole lattice coordinates, lines by their two points, each kept once.
class Builder {
public:
    int32_t Point(int32_t i, int32_t j, double x, double y) {
        const int64_t key = (int64_t(i) << 32) ^ int64_t(uint32_t(j));
        const auto [it, added] = pointOf_.try_emplace(key, int32_t(drawing.points.size()));
        if (added) drawing.points.push_back({x, y});
        return it->second;
    }
    void Line(int32_t a, int32_t b, LineKind kind = LineKind::Crossing) {
        if (a == b) return;
        const uint64_t key = (uint64_t(uint32_t(std::min(a, b))) << 32) | uint32_t(std::max(a, b));
        if (!lines_.insert(key).second) return;
        drawing.lines.push_back({a, b, kind});
    }
    PatternDrawing drawing;

private:
    std::unordered_map<int64_t, int32_t> pointOf_;
    std::unordered_set<uint64_t> lines_;
};

// A square grid of columns × rows cells of side `cell`, its lines crossings unless `wall` says
// otherwise; `closed`: the left and right sides are lines too (otherwise the rows end there,
// free, and the cords loop back round their last points).
template <typename Wall>
void SquareGrid(Builder& b, int32_t columns, int32_t rows, double cell, bool closed, Wall wall) {
    auto at = [&](int32_t i, int32_t j) { return b.Point(i, j, i * cell, j * cell); };
    for (int32_t j = 0; j <= rows; ++j)
        for (int32_t i = 0; i <= columns; ++i) at(i, j);
    for (int32_t j = 0; j <= rows; ++j) {
        for (int32_t i = 0; i <= columns; ++i) {
            if (i < columns)
                b.Line(at(i, j), at(i + 1, j), wall(true, i, j) ? LineKind::Wall : LineKind::Crossing);
            if (j < rows && (closed || (i > 0 && i < columns)))
                b.Line(at(i, j), at(i, j + 1), wall(false, i, j) ? LineKind::Wall : LineKind::Crossing);
        }
    }
}

void BuildPlait(Builder& b, const PatternValues& v) {
    const int32_t c = int32_t(v.Get("columns")), r = int32_t(v.Get("rows"));
    const int breaks = int(v.Get("breaks"));
    const int32_t step = int32_t(v.Get("step"));
    const int32_t mc = c / 2, mr = r / 2;
    // `horizontal`: the line from (i, j) to (i + 1, j); otherwise from (i, j) to (i, j + 1).
    auto wall = [&](bool horizontal, int32_t i, int32_t j) {
        switch (breaks) {
            case kRingBreaks:   // the rectangle one cell inside the border
                return horizontal ? (j == 1 || j == r - 1) && i >= 1 && i < c - 1
                                  : (i == 1 || i == c - 1) && j >= 1 && j < r - 1;
            case kCrossBreaks:   // the middle lines, stopping a cell short of the border
                return horizontal ? j == mr && i >= 1 && i < c - 1 : i == mc && j >= 1 && j < r - 1;
            case kRowBreaks:   // every second inner row, a cell short of either side
                return horizontal && j % 2 == 0 && j > 0 && j < r && i >= 1 && i < c - 1;
            case kDiagonalBreaks: {   // staircases along every step-th diagonal, inside the border
                const int32_t d = horizontal ? i - j : i - 1 - j;
                const bool inside = horizontal ? j > 0 && j < r : i > 0 && i < c;
                return inside && ((d % step) + step) % step == 0;
            }
            default: return false;
        }
    };
    SquareGrid(b, c, r, v.Get("cell"), v.Get("border") == 0, wall);
}

// A plait one motif high and `length` motifs long, each motif a square of height × height
// cells; walls between the motifs leave only their middle open, so the squares read as links.
void BuildStrip(Builder& b, const PatternValues& v) {
    const int32_t h = int32_t(v.Get("height")), n = int32_t(v.Get("length"));
    auto wall = [&](bool horizontal, int32_t i, int32_t j) {
        return !horizontal && h >= 3 && i % h == 0 && i > 0 && i < n * h && (j == 0 || j == h - 1);
    };
    SquareGrid(b, n * h, h, v.Get("cell"), v.Get("ends") == 0, wall);
}

// Rings of points about the centre, each a polygon, joined ring to ring by spokes; each ring is
// turned by `twist` of a fold from the one inside it.
//
// Evenly spaced rings suit an untwisted rosette. Turned, a ring's corners point at the sides of
// the next ring out, whose side is nearer the centre than its corners: the rings are spaced so
// that each lies inside the next whatever the turn (its radius times f = cos(π/n − turn) /
// cos(π/n) reaches the next ring's side), with half as much again as room for the cords.
void BuildRosette(Builder& b, const PatternValues& v) {
    const int32_t n = int32_t(v.Get("folds")), rings = int32_t(v.Get("rings"));
    const double radius = v.Get("radius"), twist = v.Get("twist");
    const double fold = 2 * std::numbers::pi / n;
    const double f = std::cos(std::numbers::pi / n - std::fabs(twist) * fold) / std::cos(std::numbers::pi / n);
    std::vector<double> r(size_t(rings) + 1, 0.0);
    r[1] = 1;
    for (int32_t k = 2; k <= rings; ++k)
        r[size_t(k)] = std::max(r[size_t(k) - 1] + 1, r[size_t(k) - 1] * (1.5 * f - 0.5));
    for (double& rk : r) rk *= radius / r[size_t(rings)];
    auto at = [&](int32_t k, int32_t i) {
        if (k == 0) return b.Point(0, 0, 0, 0);
        const double a = fold * (i + k * twist), rk = r[size_t(k)];
        return b.Point(k, ((i % n) + n) % n, rk * std::sin(a), rk * std::cos(a));
    };
    for (int32_t k = 1; k <= rings; ++k) {
        for (int32_t i = 0; i < n; ++i) {
            b.Line(at(k - 1, i), at(k, i));
            b.Line(at(k, i), at(k, i + 1));
        }
    }
}

// Points of equilateral triangles, one side horizontal: odd rows shifted by half a side.
void BuildTriangles(Builder& b, const PatternValues& v) {
    const int32_t c = int32_t(v.Get("columns")), r = int32_t(v.Get("rows"));
    const double s = v.Get("cell"), h = s * std::sqrt(3.0) / 2;
    auto at = [&](int32_t i, int32_t j) { return b.Point(i, j, (i + (j % 2) * 0.5) * s, j * h); };
    for (int32_t j = 0; j <= r; ++j) {
        for (int32_t i = 0; i <= c; ++i) {
            if (i < c) b.Line(at(i, j), at(i + 1, j));
            if (j == r) continue;
            // The two points below: at −½ and +½ of a side.
            const int32_t left = j % 2 == 0 ? i - 1 : i, right = left + 1;
            if (left >= 0) b.Line(at(i, j), at(left, j + 1));
            if (right <= c) b.Line(at(i, j), at(right, j + 1));
        }
    }
}

// Hexagons with two sides horizontal, columns of them with every odd column half a hexagon
// lower. Lattice units: half a side across, half a hexagon's height down.
void BuildHexagons(Builder& b, const PatternValues& v) {
    const int32_t c = int32_t(v.Get("columns")), r = int32_t(v.Get("rows"));
    const double s = v.Get("cell"), ux = s / 2, uy = s * std::sqrt(3.0) / 2;
    static const int32_t corner[6][2] = {{2, 0}, {1, 1}, {-1, 1}, {-2, 0}, {-1, -1}, {1, -1}};
    for (int32_t col = 0; col < c; ++col) {
        for (int32_t row = 0; row < r; ++row) {
            const int32_t cx = 3 * col, cy = 2 * row + (col % 2);
            int32_t p[6];
            for (int k = 0; k < 6; ++k) {
                const int32_t i = cx + corner[k][0], j = cy + corner[k][1];
                p[k] = b.Point(i, j, i * ux, j * uy);
            }
            for (int k = 0; k < 6; ++k) b.Line(p[k], p[(k + 1) % 6]);
        }
    }
}

// A band of `width` cells: round a rectangle of columns × rows cells, or round a circle.
void BuildFrame(Builder& b, const PatternValues& v) {
    const int32_t w = int32_t(v.Get("width"));
    const double s = v.Get("cell");
    if (v.Get("shape") == 0) {
        const int32_t c = int32_t(v.Get("columns")), r = int32_t(v.Get("rows"));
        auto at = [&](int32_t i, int32_t j) { return b.Point(i, j, i * s, j * s); };
        auto inBand = [&](int32_t i, int32_t j) { return i < w || i >= c - w || j < w || j >= r - w; };
        for (int32_t j = 0; j < r; ++j) {
            for (int32_t i = 0; i < c; ++i) {
                if (!inBand(i, j)) continue;
                b.Line(at(i, j), at(i + 1, j));
                b.Line(at(i + 1, j), at(i + 1, j + 1));
                b.Line(at(i, j + 1), at(i + 1, j + 1));
                b.Line(at(i, j), at(i, j + 1));
            }
        }
        return;
    }
    const int32_t n = int32_t(v.Get("segments"));
    const double inner = v.Get("radius"), step = 2 * std::numbers::pi / n;
    auto at = [&](int32_t k, int32_t i) {
        i = ((i % n) + n) % n;
        const double rk = inner + k * s;
        return b.Point(k, i, rk * std::sin(i * step), rk * std::cos(i * step));
    };
    for (int32_t k = 0; k <= w; ++k) {
        for (int32_t i = 0; i < n; ++i) {
            b.Line(at(k, i), at(k, i + 1));
            if (k < w) b.Line(at(k, i), at(k + 1, i));
        }
    }
}

}  // namespace

PatternDrawing BuildPattern(const PatternValues& values) {
    assert(CheckPatternValues(values).empty() && "values are checked before a pattern is built");
    Builder b;
    switch (values.pattern->kind) {
        case PatternKind::Plait: BuildPlait(b, values); break;
        case PatternKind::Rosette: BuildRosette(b, values); break;
        case PatternKind::Strip: BuildStrip(b, values); break;
        case PatternKind::TriangularLattice: BuildTriangles(b, values); break;
        case PatternKind::HexagonalLattice: BuildHexagons(b, values); break;
        case PatternKind::Frame: BuildFrame(b, values); break;
    }
    return std::move(b.drawing);
}

DrawingRecords RecordsOfPattern(const PatternDrawing& drawing) {
    DrawingRecords r;
    r.pointCount = int32_t(drawing.points.size());
    r.lineCount = int32_t(drawing.lines.size());
    r.P.assign(size_t(r.pointCount) + 1, PointRecord{});
    r.L.assign(size_t(r.lineCount) + 1, LineRecord{});
    for (int32_t k = 1; k <= r.pointCount; ++k) {
        r.P[size_t(k)].x = drawing.points[size_t(k - 1)].x;
        r.P[size_t(k)].y = drawing.points[size_t(k - 1)].y;
    }
    for (int32_t i = 1; i <= r.lineCount; ++i) {
        const PatternLine& l = drawing.lines[size_t(i - 1)];
        LineRecord& record = r.L[size_t(i)];
        record.startPoint = l.a + 1;
        record.endPoint = l.b + 1;
        SetLineKind(record, l.kind);
    }
    return r;
}

std::string DescribePatterns() {
    std::string out;
    for (const PatternInfo& p : kPatterns) {
        out += std::string(p.name) + " : " + p.title + "\n";
        for (const PatternParameter& q : p.parameters) {
            out += std::string("    --") + q.name + "  " + q.label + " : ";
            if (q.type == ParameterType::Choice) {
                for (size_t c = 0; c < q.choices.size(); ++c)
                    out += std::string(c ? "|" : "") + q.choices[c];
                out += std::string(" (") + q.choices[size_t(q.start)] + " par défaut)\n";
            } else {
                out += NumberText(q.least, q.type) + " à " + NumberText(q.most, q.type) + " (" +
                       NumberText(q.start, q.type) + " par défaut)\n";
            }
        }
    }
    return out;
}
