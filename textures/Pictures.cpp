// Pictures.cpp: the drawings. Coordinates are pixels, x right and y down, (0, 0) the top-left
// corner of the picture; a pixel's centre is at (x + 0.5, y + 0.5).
//
// Index: colours and looks - common parts (button faces, points, arrows, hand, magnifier) -
// pictograms of the toolbox - panel and render window pictures - cursors - the two tables.
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace tex {

namespace {

// --- Colours and looks -----------------------------------------------------------------------

const Rgba kInk = Rgb(45, 48, 60);
const Rgba kPointFill = Rgb(45, 105, 215);
const Rgba kPointRim = Rgb(20, 45, 110);
const Rgba kPaleFill = Rgb(150, 185, 240);
const Rgba kPaleRim = Rgb(75, 105, 165);
const Rgba kRed = Rgb(215, 35, 35);
const Rgba kRedRim = Rgb(115, 10, 10);
const Rgba kGreen = Rgb(45, 160, 60);
const Rgba kGreenRim = Rgb(15, 85, 30);
const Rgba kWhite = Rgb(255, 255, 255);
const Rgba kBlack = Rgb(0, 0, 0);
const Rgba kHoverBlue = Rgb(0, 100, 200);   // the panel's pointed-at text colour

enum class Look { Normal, Hover, Pressed };
constexpr Look kLooks[] = {Look::Normal, Look::Hover, Look::Pressed};

// --- Common parts ----------------------------------------------------------------------------

// A raised button face filling the picture; pointed at it turns pale blue with a blue frame,
// pressed it turns darker with a shadow along its top and left edges (it looks sunken).
Picture ButtonFace(int w, int h, double radius, Look look) {
    Picture p(w, h, kPanelGrey);
    struct Colours {
        Rgba rim, top, bottom;
    };
    const Colours c = look == Look::Hover     ? Colours{kHoverBlue, Rgb(240, 247, 255), Rgb(192, 218, 250)}
                      : look == Look::Pressed ? Colours{Rgb(85, 92, 108), Rgb(168, 176, 192), Rgb(204, 210, 222)}
                                              : Colours{Rgb(128, 128, 128), Rgb(252, 252, 252), Rgb(216, 216, 216)};
    Fill(p, Box(0, 0, w, h, radius), c.rim);
    const Shape inner = Box(1, 1, w - 1, h - 1, std::max(0.0, radius - 1));
    Fill(p, inner, VerticalGradient(1, h - 1, c.top, c.bottom));
    if (look == Look::Pressed)
        Fill(p, Subtract(inner, Box(2.6, 2.6, w + 2.0, h + 2.0, radius)), Rgb(0, 0, 0, 0.28f));
    else   // a thin light line under the top edge gives the raised look
        Fill(p, Subtract(inner, Box(1, 2, w, h, radius)), Rgb(255, 255, 255, 0.8f));
    return p;
}

// A face with its pictogram; the pressed pictogram sits one pixel lower and to the right.
Picture Button(int w, int h, double radius, Look look, const std::function<void(Picture&)>& draw) {
    Picture p = ButtonFace(w, h, radius, look);
    Picture icon(w, h);
    draw(icon);
    const int shift = look == Look::Pressed ? 1 : 0;
    Composite(p, icon, shift, shift);
    return p;
}

void Point(Picture& p, double cx, double cy, double r, Rgba fill = kPointFill, Rgba rim = kPointRim) {
    Outlined(p, Disk(cx, cy, r), fill, rim, 1.0);
    Fill(p, Disk(cx - r * 0.35, cy - r * 0.35, r * 0.32), Rgb(255, 255, 255, 0.75f));
}

// A straight arrow from `from` to `to` (the tip), shaft radius `r`.
Shape Arrow(Pt from, Pt to, double r, double headLength, double headHalfWidth) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double len = std::hypot(dx, dy);
    const double ux = dx / len, uy = dy / len;
    const Pt base{to.x - ux * headLength, to.y - uy * headLength};
    return Union({Capsule(from.x, from.y, base.x + ux * 0.5, base.y + uy * 0.5, r),
                  Polygon({to,
                           {base.x - uy * headHalfWidth, base.y + ux * headHalfWidth},
                           {base.x + uy * headHalfWidth, base.y - ux * headHalfWidth}})});
}

// Four arrows from the centre (16, 16) of a 32x32 picture.
Shape FourWayArrow() {
    return Union({Box(6, 14.7, 26, 17.3), Box(14.7, 6, 17.3, 26),
                  Polygon({{16, 1.5}, {21, 8}, {11, 8}}), Polygon({{16, 30.5}, {11, 24}, {21, 24}}),
                  Polygon({{1.5, 16}, {8, 11}, {8, 21}}), Polygon({{30.5, 16}, {24, 21}, {24, 11}})});
}

// An open hand, palm to the viewer, fingers up, in a 32x32 picture.
struct HandShape {
    Shape palm = Box(8.8, 14.5, 25.4, 28.5, 5.0);
    Shape thumb = Capsule(10.5, 22.5, 5.0, 15.8, 2.1);
    std::vector<Shape> fingers = {Capsule(10.9, 8.0, 10.9, 18, 2.05), Capsule(15.1, 5.0, 15.1, 18, 2.05),
                                  Capsule(19.3, 6.0, 19.3, 18, 2.05), Capsule(23.3, 9.5, 23.3, 18, 1.9)};
    Shape Silhouette() const {
        std::vector<Shape> all = fingers;
        all.push_back(palm);
        all.push_back(thumb);
        return Union(all);
    }
};

// Each finger gets its own rim so that the fingers stay apart; the palm covers their roots.
void Hand(Picture& p, Rgba skin, Rgba rim) {
    const HandShape hand;
    Fill(p, Grow(hand.Silhouette(), 1.1), rim);
    Fill(p, hand.thumb, skin);
    for (const Shape& f : hand.fingers) Outlined(p, f, skin, rim, 0.9);
    Fill(p, hand.palm, skin);
}

// A magnifying glass: lens centre and radius, handle to `handleEnd`; sign +1 draws a plus in
// the lens, -1 a minus, 0 nothing.
void Magnifier(Picture& p, double cx, double cy, double r, Pt handleEnd, int sign, double scale = 1.0) {
    const double d = 1 / std::sqrt(2.0);
    Outlined(p, Capsule(cx + d * (r + 0.5), cy + d * (r + 0.5), handleEnd.x, handleEnd.y, 2.4 * scale),
             Rgb(95, 70, 50), Rgb(45, 30, 20), 0.9);
    Fill(p, Disk(cx, cy, r), Rgb(215, 235, 255, 0.9f));
    // A glint on the glass, upper left.
    std::vector<Pt> arc;
    for (double a = -2.75; a <= -1.9; a += 0.05)
        arc.push_back({cx + (r - 3.0 * scale) * std::cos(a), cy + (r - 3.0 * scale) * std::sin(a)});
    Fill(p, Polyline(arc, 0.9 * scale), Rgb(255, 255, 255, 0.95f));
    Fill(p, Ring(cx, cy, r, 1.5 * scale), Rgb(55, 65, 85));
    if (sign != 0) {
        const double a = r * 0.5, w = 1.4 * scale;
        Shape mark = Capsule(cx - a, cy, cx + a, cy, w);
        if (sign > 0) mark = Union({mark, Capsule(cx, cy - a, cx, cy + a, w)});
        Fill(p, mark, sign > 0 ? Rgb(20, 120, 40) : Rgb(170, 25, 25));
    }
}

// --- Pictograms of the toolbox (32x32, drawn on a transparent picture) -----------------------

void DrawCreatePoint(Picture& p) {
    Point(p, 13.5, 18.5, 6.0);
    Outlined(p, Union({Capsule(24, 4.5, 24, 13.5, 1.5), Capsule(19.5, 9, 28.5, 9, 1.5)}), kGreen, kGreenRim, 0.9);
}

void DrawMovePoint(Picture& p) {
    Fill(p, FourWayArrow(), kInk);
    Point(p, 16, 16, 3.4);
}

void DrawFusionPoint(Picture& p) {
    Point(p, 6.5, 7.5, 3.6, kPaleFill, kPaleRim);
    Point(p, 25.5, 7.5, 3.6, kPaleFill, kPaleRim);
    Fill(p, Union({Arrow({9, 11}, {14, 18.5}, 1.1, 4.5, 3.2), Arrow({23, 11}, {18, 18.5}, 1.1, 4.5, 3.2)}), kInk);
    Point(p, 16, 24.5, 5.0);
}

void DrawDeletePoint(Picture& p) {
    Point(p, 16, 16, 8.5);
    Outlined(p, Union({Capsule(7, 7, 25, 25, 1.4), Capsule(25, 7, 7, 25, 1.4)}), kRed, kRedRim, 0.7);
}

void DrawCreateLine(Picture& p) {
    Fill(p, Capsule(7, 25, 25, 7, 1.4), kInk);
    Point(p, 7, 25, 4.0);
    Point(p, 25, 7, 4.0);
}

void DrawMoveView(Picture& p) {
    Hand(p, Rgb(252, 224, 192), Rgb(90, 60, 40));
}

void DrawZoom(Picture& p) {
    Magnifier(p, 13, 13, 8.5, {26.5, 26.5}, 0);
}

void DrawGrilleCalage(Picture& p) {
    Fill(p, Box(4, 4, 29, 29), Rgb(252, 252, 252));
    std::vector<Shape> lines;
    for (int k = 0; k < 5; ++k) {
        const double at = 4 + 6 * k;
        lines.push_back(Box(at, 4, at + 1, 29));
        lines.push_back(Box(4, at, 29, at + 1));
    }
    Fill(p, Union(lines), Rgb(95, 120, 165));
    Point(p, 22.5, 10.5, 3.4, kRed, kRedRim);
}

void DrawDuplication(Picture& p) {
    std::vector<Shape> dashes;
    for (int y = 2; y < 30; y += 4) dashes.push_back(Box(15, y, 17, y + 2));
    Fill(p, Union(dashes), kInk);
    Outlined(p, Polygon({{3.5, 26.5}, {12.5, 26.5}, {12.5, 6}}), kPointFill, kPointRim, 1.0);
    Outlined(p, Polygon({{28.5, 26.5}, {19.5, 26.5}, {19.5, 6}}), kPaleFill, kPaleRim, 1.0);
}

// Three lines of the three looks a kind gives a line in the main window: a plain one crossed
// by a short bar (a reversed crossing), a thick one (a wall), a dashed one (a passage).
void DrawLineKind(Picture& p) {
    Fill(p, Union({Capsule(5, 9, 27, 9, 1.0), Capsule(16, 5, 16, 13, 1.1)}), kInk);
    Outlined(p, Capsule(5, 17, 27, 17, 2.2), kPointFill, kPointRim, 0.9);
    std::vector<Shape> dashes;
    for (double x = 5; x < 27; x += 6) dashes.push_back(Capsule(x, 25, x + 3, 25, 1.0));
    Fill(p, Union(dashes), kInk);
}

// --- Panel and render window pictures --------------------------------------------------------

Picture StepArrow(bool up, Look look) {
    return Button(16, 11, 2.0, look, [&](Picture& p) {
        const Shape triangle = up ? Polygon({{8, 2.6}, {12.2, 7.4}, {3.8, 7.4}})
                                  : Polygon({{3.8, 3.6}, {12.2, 3.6}, {8, 8.4}});
        Fill(p, Grow(triangle, 0.2), look == Look::Hover ? kHoverBlue : kInk);
    });
}

Picture Section() {
    Picture p(64, 24);
    Fill(p, Box(0, 0, 64, 24), HorizontalGradient(0, 64, Rgb(150, 182, 230), Rgb(224, 231, 244)));
    Fill(p, Box(0, 0, 64, 1), Rgb(242, 247, 255));
    Fill(p, Box(0, 23, 64, 24), Rgb(110, 140, 195));
    return p;
}

Picture RedPoint() {
    Picture p(4, 4, Rgb(255, 35, 35));
    for (int y : {0, 3})
        for (int x : {0, 3}) p.At(x, y) = Rgb(175, 0, 0);
    return p;
}

Picture SliderKnob() {
    Picture p(7, 16, kPanelGrey);
    Fill(p, Box(0, 0, 7, 16, 2.0), Rgb(30, 60, 130));
    Fill(p, Box(1, 1, 6, 15, 1.2), HorizontalGradient(1, 6, Rgb(160, 195, 245), Rgb(65, 105, 195)));
    for (int y : {6, 8, 10}) Fill(p, Box(2, y, 5, y + 1), Rgb(255, 255, 255, 0.55f));
    return p;
}

void DrawCopy(Picture& p) {
    auto sheet = [&](double x0, double y0, double x1, double y1) {
        Outlined(p, Box(x0, y0, x1, y1, 1.0), kWhite, Rgb(85, 90, 100), 1.0);
        for (double y = y0 + 4; y + 2 < y1; y += 4)
            Fill(p, Box(x0 + 3, y, x1 - 3, y + 1.2), Rgb(150, 162, 185));
    };
    sheet(8, 6, 24, 27);
    sheet(16, 13, 32, 34);
}

Picture RenderButton(const std::function<void(Picture&)>& draw, Look look) {
    return Button(40, 40, 3.0, look, draw);
}

Picture CheckBox(bool checked, bool hover) {
    Picture p(13, 13, kPanelGrey);
    Fill(p, Box(0, 0, 13, 13), hover ? kHoverBlue : Rgb(112, 112, 112));
    Fill(p, Box(1, 1, 12, 12), hover ? VerticalGradient(1, 12, Rgb(236, 244, 255), Rgb(200, 222, 250))
                                     : VerticalGradient(1, 12, kWhite, Rgb(228, 228, 228)));
    if (checked) Fill(p, Polyline({{3.2, 6.6}, {5.4, 9.1}, {9.9, 3.6}}, 1.0), Rgb(25, 25, 25));
    return p;
}

// --- Cursors (32x32 with opacity) ------------------------------------------------------------

Shape Moved(Shape s, double dx, double dy) {
    return [=](double x, double y) { return s(x - dx, y - dy); };
}

// Black figure with a white rim and a soft shadow: readable on any background.
Picture CursorFigure(const Shape& s) {
    Picture p(32, 32);
    Fill(p, Grow(Moved(s, 1.3, 1.3), 1.3), Rgb(0, 0, 0, 0.25f));
    Outlined(p, s, kBlack, kWhite, 1.2);
    return p;
}

Picture ArrowCursor() {
    Picture p(32, 32);
    const Shape arrow = Polygon({{1, 1}, {1, 18.5}, {5.1, 14.6}, {8.2, 21.6}, {10.9, 20.4}, {7.9, 13.5}, {13.5, 13.5}});
    Fill(p, Grow(Moved(arrow, 1.3, 1.3), 1.0), Rgb(0, 0, 0, 0.25f));
    Outlined(p, arrow, kWhite, kBlack, 1.0);
    return p;
}

Picture HandCursor() {
    Picture p(32, 32);
    Fill(p, Grow(Moved(HandShape().Silhouette(), 1.3, 1.3), 1.1), Rgb(0, 0, 0, 0.25f));
    Hand(p, kWhite, kBlack);
    return p;
}

Picture ZoomCursor() {
    Picture p(32, 32);
    const Shape handle = Capsule(18.5, 18.5, 27.5, 27.5, 2.3);
    const Shape ring = Ring(12, 12, 8, 1.4);
    Fill(p, Grow(Moved(Union({handle, ring}), 1.3, 1.3), 1.2), Rgb(0, 0, 0, 0.25f));
    Fill(p, Grow(Union({handle, ring}), 1.2), kWhite);
    Fill(p, Disk(12, 12, 6.7), Rgb(225, 240, 255, 0.45f));
    Fill(p, Union({handle, ring}), kBlack);
    return p;
}

Picture DeleteCursor() {
    Picture p(32, 32);
    const Shape cross = Union({Capsule(9, 9, 23, 23, 1.7), Capsule(23, 9, 9, 23, 1.7)});
    Fill(p, Grow(Moved(cross, 1.3, 1.3), 2.0), Rgb(0, 0, 0, 0.25f));
    Fill(p, Grow(cross, 2.0), kBlack);
    Fill(p, Grow(cross, 1.1), kWhite);
    Fill(p, cross, kRed);
    return p;
}

Picture MovePointCursor() {
    return CursorFigure(FourWayArrow());
}

// The arrow with a thick bar beside its point, where the line to change is picked.
Picture LineKindCursor() {
    Picture p = ArrowCursor();
    const Shape bar = Capsule(14, 26, 29, 26, 2.0);
    Fill(p, Grow(Moved(bar, 1.3, 1.3), 1.0), Rgb(0, 0, 0, 0.25f));
    Outlined(p, bar, kPointFill, kBlack, 1.0);
    return p;
}

}  // namespace

// --- The two tables --------------------------------------------------------------------------

std::vector<NamedPicture> DrawBitmaps() {
    std::vector<NamedPicture> out;
    const char* suffix[] = {"", "2", "3"};
    for (bool up : {true, false})
        for (int s = 0; s < 3; ++s)
            out.push_back({std::string(up ? "Up" : "Down") + suffix[s] + ".bmp", StepArrow(up, kLooks[s])});
    out.push_back({"Section.bmp", Section()});
    out.push_back({"RedPoint.bmp", RedPoint()});
    out.push_back({"Slider.bmp", SliderKnob()});

    const std::pair<const char*, std::function<void(Picture&)>> renderButtons[] = {
        {"CopierRendu", DrawCopy},
        {"Agrandir", [](Picture& p) { Magnifier(p, 17, 17, 11, {34, 34}, +1, 1.15); }},
        {"Retrecir", [](Picture& p) { Magnifier(p, 17, 17, 11, {34, 34}, -1, 1.15); }},
    };
    const char* stateSuffix[] = {"", "_2", "_3"};
    for (int s = 0; s < 3; ++s)
        for (const auto& [name, draw] : renderButtons)
            out.push_back({std::string(name) + stateSuffix[s] + ".bmp", RenderButton(draw, kLooks[s])});

    out.push_back({"Check.bmp", CheckBox(true, false)});
    out.push_back({"Check2.bmp", CheckBox(true, true)});
    out.push_back({"Uncheck.bmp", CheckBox(false, false)});
    out.push_back({"Uncheck2.bmp", CheckBox(false, true)});

    // The toolbox asks for "<name>.Bmp" and derives the other two looks as "<name>_2.bmp" and
    // "<name>_3.bmp"; the file names keep that spelling because file systems may be case-sensitive.
    const std::pair<const char*, void (*)(Picture&)> tools[] = {
        {"CreatePoint", DrawCreatePoint}, {"MovePoint", DrawMovePoint}, {"FusionPoint", DrawFusionPoint},
        {"DeletePoint", DrawDeletePoint}, {"CreateLine", DrawCreateLine}, {"MoveView", DrawMoveView},
        {"Zoom", DrawZoom},               {"GrilleCalage", DrawGrilleCalage}, {"Duplication", DrawDuplication},
        {"LineKind", DrawLineKind},
    };
    const char* toolSuffix[] = {".Bmp", "_2.bmp", "_3.bmp"};
    for (const auto& [name, draw] : tools)
        for (int s = 0; s < 3; ++s)
            out.push_back({std::string(name) + toolSuffix[s], Button(32, 32, 3.0, kLooks[s], draw)});
    return out;
}

std::vector<NamedCursor> DrawCursors() {
    return {
        {"MoveView.cur", HandCursor(), 16, 16},
        {"Zoom.cur", ZoomCursor(), 12, 12},
        {"Arrow.cur", ArrowCursor(), 1, 1},
        {"Delete.cur", DeleteCursor(), 16, 16},
        {"MovePoint.cur", MovePointCursor(), 16, 16},
        {"LineKind.cur", LineKindCursor(), 1, 1},
    };
}

}  // namespace tex
