// Geometry.h: angles and the geometric functions shared by the renderer and the tools.
//
// Angle θ is the direction (sin θ, cos θ): 0 points along +y (down on the screen), π/2 along
// +x; the positive sense (increasing angle) turns counter-clockwise on the screen.
//
// The functions of line numbers read the lines and points through a `DrawingView`, so that
// the renderer can run them on its private copy of the drawing and a test on a fixture. They
// read only `startPoint`, `endPoint` and the point coordinates, never the link fields.
// Depends on the tables' record layouts only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "model/Tables.h"

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;
constexpr double kHalfPi = kPi / 2;
constexpr double kQuarterPi = kPi / 4;

struct Vec2 {
    double x = 0;
    double y = 0;
};

// The lines and points a computation works on, numbered from 1 like the tables.
struct DrawingView {
    const PointRecord* P = nullptr;   // P[1..pointCount]
    const LineRecord* L = nullptr;    // L[1..lineCount]
    int32_t pointCount = 0;
    int32_t lineCount = 0;
};

enum class LineEnd { Start, End };
enum class Sense { Positive, Negative };

// `LinkKind` values of the link fields.
constexpr int32_t kLinkNone = 0;
constexpr int32_t kLinkStartStart = 11;   // neighbour's start is this line's start
constexpr int32_t kLinkEndStart = 12;     // neighbour's end is this line's start
constexpr int32_t kLinkStartEnd = 21;     // neighbour's start is this line's end
constexpr int32_t kLinkEndEnd = 22;       // neighbour's end is this line's end

struct Neighbour {
    int32_t line = 0;   // 0: none
    int32_t kind = kLinkNone;
};

struct SharedEnd {
    bool found = false;
    Vec2 O;   // the common point
    Vec2 A;   // far end of the first line
    Vec2 B;   // far end of the second line
};

// ---------------------------------------------------------------------------------------------
// Angles
// ---------------------------------------------------------------------------------------------

// Direction of the segment from (x1, y1) to (x2, y2), in [0, 2π); 0 for a zero segment.
double SegmentAngle(double x1, double y1, double x2, double y2);
// Signed turn in [-π, π] from direction O→A to direction O→B.
double TurnAngle(double ox, double oy, double ax, double ay, double bx, double by);
// The same turn from the two directions' angles (SegmentAngle of O→A, then of O→B).
double TurnBetween(double a1, double a2);
// Weight of a corner from its size as a fraction of a turn: 1 below 0.2, 0 above 0.8.
double CornerWeight(double x);
// Angle of a strand at M coming from C and going on to D (mean of both directions).
double CrossingTangent(Vec2 c, Vec2 m, Vec2 d);

// ---------------------------------------------------------------------------------------------
// Lines of a drawing
// ---------------------------------------------------------------------------------------------

DrawingView LiveTables();                                  // the editor's `Tables`
Vec2 PointAt(const DrawingView& d, int32_t point);         // (0, 0) for a number out of range
Vec2 LineStart(const DrawingView& d, int32_t line);
Vec2 LineEndPoint(const DrawingView& d, int32_t line);
double LineLength(const DrawingView& d, int32_t line);
Vec2 LineMidpoint(const DrawingView& d, int32_t line);
double LineDirection(const DrawingView& d, int32_t line);  // start to end
double LongestLine(const DrawingView& d);                  // 0 with no lines
// Common endpoint of lines a and b by coordinates, tested in a fixed order.
SharedEnd SharedEndpoint(const DrawingView& d, int32_t a, int32_t b);
// TurnAngle about the common point from a to b; -0.0 when they share no endpoint.
double LineTurn(const DrawingView& d, int32_t a, int32_t b);
// Angle in [0, 2π) swept in the positive sense from a to b about their common point.
double PositiveSweep(const DrawingView& d, int32_t a, int32_t b);
// Unit vector along the bisector of the corner from a to b on the given side; (0, 0) when
// they share no endpoint.
Vec2 CornerBisector(const DrawingView& d, int32_t a, int32_t b, Sense sense);
// The lines at each point number, each list in increasing line order, so that a neighbour
// search reads the lines of one point instead of the whole table. A line joining a point to
// itself is listed once. Built on one drawing; stale once its lines change.
class LineAdjacency {
public:
    explicit LineAdjacency(const DrawingView& d);
    // Lines whose start or end point number is `point`, in increasing order.
    const int32_t* begin(int32_t point) const;
    const int32_t* end(int32_t point) const;

private:
    int32_t pointCount_ = 0;
    std::vector<int32_t> first_;   // first_[point]..first_[point + 1]: its run in lines_
    std::vector<int32_t> lines_;
    // Point numbers outside 1..pointCount (damaged records), each with its lines.
    std::vector<std::pair<int32_t, std::vector<int32_t>>> strays_;
    const std::vector<int32_t>* Stray(int32_t point) const;
};

// The next line about the given end of `line` in the given sense (by point numbers): the
// candidates are the other lines at that point, in increasing order.
Neighbour FindNeighbour(const DrawingView& d, const LineAdjacency& adjacency, int32_t line,
                        LineEnd end, Sense sense);
// The same search over the lines [first, last) at that point, in increasing order (an index
// kept up to date by its owner instead of a LineAdjacency).
Neighbour FindNeighbour(const DrawingView& d, const int32_t* first, const int32_t* last,
                        int32_t line, LineEnd end, Sense sense);
// The choice among candidates met in increasing line order: whether a candidate with turn g
// replaces the choice with turn m.
inline bool TurnReplaces(Sense sense, double g, double m) {
    if (sense == Sense::Positive)
        return (g > 0 && m > 0 && g < m) || (g > 0 && m < 0) || (g < 0 && m < 0 && g < m);
    return (g < 0 && m < 0 && g > m) || (g > 0 && m > 0 && g > m) || (g < 0 && m > 0);
}
// The kind of the link from `line` to `neighbour` at the given end.
int32_t NeighbourKind(const DrawingView& d, int32_t line, LineEnd end, int32_t neighbour);
