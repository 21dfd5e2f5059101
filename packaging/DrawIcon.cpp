// DrawIcon.cpp: the program's icon, a small knot drawn by the program's own code at build time.
//
// draw_icon <drawing.Ent> <icon.svg> <side> writes
//   - the knot's drawing, a grid of two squares by two, saved as the editor saves drawings; the
//     build renders each PNG size of the icon from it with
//     `tressalor --render <drawing.Ent> <icon.png> --size <size>x<size>`;
//   - the scalable icon: the render of that drawing on a <side> × <side> screen as vector
//     strokes. The render's segment table gives the pieces of strand; each half of a piece is
//     the very curve the painter samples (PrepareSegmentCurve, SegmentCurve), written as one
//     cubic Bézier curve, in the painter's order: first the halves that lie under at their
//     crossing, then the halves that lie over, each pass as the band's rim then its core.
//     Black behind, as in the PNGs.
// Exit status 0 when both files were written, 1 otherwise.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/Numbers.h"
#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "render/Knotwork.h"
#include "render/Render.h"
#include "render/RenderWindow.h"

namespace {

// A 3 × 3 grid of points kStep units apart, joined along its rows and its columns.
void MakeKnot() {
    AllocateTables();
    constexpr double kStep = 60;
    for (int row = -1; row <= 1; ++row)
        for (int column = -1; column <= 1; ++column) AppendPoint(column * kStep, row * kStep);
    auto point = [](int column, int row) { return (row + 1) * 3 + (column + 1) + 1; };
    for (int a = -1; a <= 1; ++a)
        for (int b = -1; b <= 0; ++b) {
            AppendLine(point(b, a), point(b + 1, a));   // along row a
            AppendLine(point(a, b), point(a, b + 1));   // along column a
        }
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

std::string Hex(Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", ColourRed(c), ColourGreen(c),
                  ColourBlue(c));
    return text;
}

// The part of a piece each pass paints, by which end lies over its crossing: the under pass
// takes the halves at the crossings where the piece is under, the over pass the others.
struct Part {
    bool paint;
    double tFrom, tTo;
};
Part PassPart(int pass, bool over0, bool over1) {
    if (over0 == over1) return {over0 == (pass == 1), 0, 1};
    const bool firstHalf = (pass == 1) == over0;
    return firstHalf ? Part{true, 0, 0.5} : Part{true, 0.5, 1};
}

// One cubic Bézier curve.
struct Cubic {
    Vec2 p[4];
};

Vec2 CubicPoint(const Cubic& c, double s) {
    Vec2 point, tangent;
    CurveCubic(c.p[0], c.p[1], c.p[2], c.p[3], s, point, tangent);
    return point;
}

// Half `half` of a piece's curve (0: steps 0..H, 1: steps H..N) as one cubic. On each half the
// direct cubic (cut in two at its middle) and the curve through the corner are cubics of the
// same parameter, so their blend by the weight f is a cubic too, with the blended control
// points: the path follows the painter's curve exactly, not through samples of it.
Cubic HalfCurve(const CurvePrep& c, int half) {
    const Vec2 a = CurveLerp(c.P0, c.Q0, 0.5), b = CurveLerp(c.Q0, c.Q1, 0.5);
    const Vec2 e = CurveLerp(c.Q1, c.P1, 0.5);
    const Vec2 ab = CurveLerp(a, b, 0.5), be = CurveLerp(b, e, 0.5);
    const Vec2 middle = CurveLerp(ab, be, 0.5);
    const Cubic direct = half == 0 ? Cubic{{c.P0, a, ab, middle}} : Cubic{{middle, be, e, c.P1}};
    const Cubic corner =
        half == 0 ? Cubic{{c.P0, c.QA0, c.QA1, c.C}} : Cubic{{c.C, c.QB0, c.QB1, c.P1}};
    Cubic blend;
    for (int i = 0; i < 4; ++i) blend.p[i] = CurveLerp(direct.p[i], corner.p[i], c.f);
    return blend;
}

// Whether `half` lies on the painter's samples of that half, to a millionth of a pixel: the
// icon must not drift from the render if the curves change.
bool FollowsTheSteps(const CurvePrep& c, int half, const Cubic& curve) {
    for (int32_t k = half * c.H; k <= (half + 1) * c.H; ++k) {
        const Vec2 want = SegmentCurve(c, k).point;
        const Vec2 got = CubicPoint(curve, double(k - half * c.H) / c.H);
        if (!(std::hypot(got.x - want.x, got.y - want.y) < 1e-6)) return false;
    }
    return true;
}

// The curve of piece g in pixels, as the painter prepares it.
CurvePrep PieceCurve(const RenderFrame& f, const StrandSegment& g) {
    const Vec2 p0 = FramePixel(f, g.x0, g.y0), c = FramePixel(f, g.cx, g.cy);
    const Vec2 p1 = FramePixel(f, g.x1, g.y1);
    return PrepareSegmentCurve(p0.x, p0.y, g.a0, c.x, c.y, p1.x, p1.y, g.a1, g.frac);
}

// The halves tFrom..tTo (0 to 0.5, 0.5 to 1, or 0 to 1) of a piece's curve as an SVG path;
// empty when the curve cannot be written as cubics.
std::string PiecePath(const CurvePrep& prep, double tFrom, double tTo) {
    std::string d;
    for (int half = tFrom < 0.5 ? 0 : 1; half <= (tTo > 0.5 ? 1 : 0); ++half) {
        const Cubic curve = HalfCurve(prep, half);
        if (!FollowsTheSteps(prep, half, curve)) return std::string();
        if (d.empty()) d = "M" + Number(curve.p[0].x) + " " + Number(curve.p[0].y);
        d += " C";
        for (int i = 1; i < 4; ++i) d += " " + Number(curve.p[i].x) + " " + Number(curve.p[i].y);
    }
    return d;
}

// The finished render as SVG, or empty when a piece cannot be written as cubics. The rim
// strokes keep flat ends, so that the end of a half laid over another leaves that one's core
// whole; the round ends of the core strokes close the seams where two pieces of one pass meet.
// Where a piece changes passes at its middle (often at the point of a loop), a disc of rim
// under both halves rounds the band's outline as a join within one path would.
std::string RenderAsSvg(const KnotworkPicture& knot) {
    const int32_t w = knot.frame.width, h = knot.frame.height;
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(w) + "\" height=\"" + std::to_string(h) +
                      "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">\n" +
                      "<rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                      "\" fill=\"#000000\"/>\n";
    // The painter blends the core into the rim over the pixel inside the core's edge, and the
    // rim into the background over the pixel outside the band: each stroke's edge stands in the
    // middle of its blend.
    const double rimWidth = kBandWidth + 1, coreWidth = kBandWidth * (1 - 2 * kRimFraction) - 1;
    for (int pass = 0; pass < 2; ++pass) {
        std::string paths, discs;
        for (int32_t i = 1; i <= knot.geometry.segmentCount; ++i) {
            const StrandSegment& g = knot.geometry.segments[size_t(i)];
            const Part part = PassPart(pass, g.over0 != 0, g.over1 != 0);
            if (!part.paint) continue;
            const CurvePrep curve = PieceCurve(knot.frame, g);
            const std::string d = PiecePath(curve, part.tFrom, part.tTo);
            if (d.empty()) return std::string();
            paths += "<path d=\"" + d + "\"/>\n";
            if (pass == 0 && (g.over0 != 0) != (g.over1 != 0)) {
                const Vec2 middle = HalfCurve(curve, 1).p[0];
                discs += "<circle cx=\"" + Number(middle.x) + "\" cy=\"" + Number(middle.y) +
                         "\" r=\"" + Number(rimWidth / 2) + "\" fill=\"" + Hex(kRimColour) +
                         "\" stroke=\"none\"/>\n";
            }
        }
        svg += "<g fill=\"none\" stroke=\"" + Hex(kRimColour) + "\" stroke-width=\"" +
               Number(rimWidth) + "\" stroke-linecap=\"butt\" stroke-linejoin=\"round\">\n" +
               discs + paths + "</g>\n";
        svg += "<g fill=\"none\" stroke=\"" + Hex(kCoreColour) + "\" stroke-width=\"" +
               Number(coreWidth) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n" +
               paths + "</g>\n";
    }
    return svg + "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::atoi(argv[3]) < 16) {
        std::fprintf(stderr, "usage: draw_icon <drawing.Ent> <icon.svg> <side, 16 or more>\n");
        return 2;
    }
    const std::string drawing = argv[1], picture = argv[2];
    const int side = std::atoi(argv[3]);

    MakeKnot();
    if (WriteDrawingFile(drawing, &Tables.L[1], Tables.lineCount, &Tables.P[1],
                         Tables.pointCount) != SaveFailure::None) {
        std::fprintf(stderr, "draw_icon: cannot write %s\n", drawing.c_str());
        return 1;
    }

    // The render of `--render` on a screen of the icon's size.
    const KnotworkPicture knot = RenderKnotwork(TakeRenderCopy(), IntSize{side, side});
    const bool finished = knot.outcome == RenderOutcome::Finished;
    const std::string svg = finished ? RenderAsSvg(knot) : std::string();
    if (!finished) {
        std::fprintf(stderr, "draw_icon: the knot did not render\n");
        return 1;
    }
    if (svg.empty()) {
        std::fprintf(stderr, "draw_icon: the render's curves are no longer cubics by halves\n");
        return 1;
    }

    std::ofstream out(picture, std::ios::binary);
    out << svg;
    out.close();
    if (!out) {
        std::fprintf(stderr, "draw_icon: cannot write %s\n", picture.c_str());
        return 1;
    }
    return 0;
}
