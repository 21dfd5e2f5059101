// Raster.h: a tiny anti-aliased painter for the interface pictures.
//
// Shapes are signed distance functions (negative inside, in pixels); filling one gives every
// pixel the coverage 0.5 - distance at its centre, which anti-aliases straight and round edges
// alike. Pictures keep straight (not premultiplied) colour with an opacity, top row first, so
// that the same drawings serve the opaque bitmaps and the cursors with their alpha.
// Plain C++: the generator runs at build time and must not need Qt or the editor's core.
#pragma once

#include <functional>
#include <vector>

namespace tex {

// --- Colours and pictures -------------------------------------------------------------------

struct Rgba {
    float r = 0, g = 0, b = 0;   // 0..255
    float a = 0;                 // opacity 0..1
};

inline Rgba Rgb(int r, int g, int b, float a = 1.0f) {
    return {float(r), float(g), float(b), a};
}
Rgba Mix(Rgba from, Rgba to, double t);   // linear blend of colour and opacity, t in 0..1

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;   // row 0 is the top row

    Picture() = default;
    Picture(int w, int h, Rgba fill = {});
    Rgba& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    const Rgba& At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Paints src over dst with the given extra coverage ("over" compositing, straight alpha).
void Over(Rgba& dst, Rgba src, float coverage);
// Pastes a whole picture over another at an integer offset (the pressed look's shift).
void Composite(Picture& dst, const Picture& src, int dx, int dy);

// --- Shapes ---------------------------------------------------------------------------------

using Shape = std::function<double(double x, double y)>;   // signed distance in pixels
struct Pt {
    double x, y;
};

Shape Disk(double cx, double cy, double r);
Shape Ring(double cx, double cy, double r, double halfWidth);
Shape Capsule(double ax, double ay, double bx, double by, double r);   // thick line, round ends
Shape Polyline(std::vector<Pt> points, double r);                      // joined capsules
Shape Box(double x0, double y0, double x1, double y1, double radius = 0);   // rounded rectangle
Shape Polygon(std::vector<Pt> points);
Shape Union(std::vector<Shape> shapes);
Shape Subtract(Shape from, Shape cut);
Shape Grow(Shape s, double by);   // outline halo: the shape widened by `by` pixels

// --- Painting -------------------------------------------------------------------------------

using Paint = std::function<Rgba(double x, double y)>;
void Fill(Picture& p, const Shape& s, Rgba colour);
void Fill(Picture& p, const Shape& s, const Paint& paint);
// The shape in `fill` with a rim of `width` pixels in `outline` around it.
void Outlined(Picture& p, const Shape& s, Rgba fill, Rgba outline, double width = 1.0);
// Vertical gradient from `top` at y0 to `bottom` at y1 (for button faces).
Paint VerticalGradient(double y0, double y1, Rgba top, Rgba bottom);
Paint HorizontalGradient(double x0, double x1, Rgba left, Rgba right);

}  // namespace tex
