// Pictures.h: the pictures the core hands the desktop to paint, write to files and print, and
// the service that does it.
//
// The core describes a ribbon picture as plain data: paths of cubic Bézier curves in pixels,
// each the centre line of one continuous piece of band, with the band's colour, and the widths
// and colours they are stroked with (render/Ribbon.h builds it). Turning that into anti-aliased
// pixels, SVG, PDF or a printed page, and writing the simple look's bitmap as PNG, is the
// desktop's work: qt/QtPictures implements it with QPainter, QSvgGenerator, QPdfWriter,
// QPrinter and QImageWriter; the tests' fake records what it is given.
//
// The service works without the rest of the platform (no window, no event loop): the command
// line's render uses it before any application object exists.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Colour = uint32_t;   // as in Platform.h: red in the low byte, then green, then blue

// ---------------------------------------------------------------------------------------------
// Ribbon pictures
// ---------------------------------------------------------------------------------------------

struct PicturePoint {
    double x = 0;   // pixels, from the left
    double y = 0;   // pixels, from the top
};

// One continuous piece of band: the cubic curves points[first], then three points a curve
// (two control points and the end, which starts the next curve).
struct RibbonPath {
    uint32_t first = 0;     // index of its start point in RibbonPicture::points
    uint32_t cubics = 0;    // number of cubic curves
    Colour band = 0;        // the colour between its edges
    bool closed = false;    // a loop without ends: its last point is its first
};

// Every path is stroked twice with flat ends: first all of them as the outline (bandWidth +
// 2 × outlineWidth wide, outline colour), then all of them as the band (bandWidth wide, each in
// its own colour), so that the outline shows on both edges. The paths never reach the bands
// they pass under: the gaps are cut out of the geometry, so the picture needs no erasing and
// stays correct on a transparent background.
struct RibbonPicture {
    int32_t width = 0;            // pixels; also the size of the SVG and of the PDF page
    int32_t height = 0;
    double bandWidth = 1;         // pixels
    double outlineWidth = 0;      // pixels on each edge
    Colour outline = 0;
    Colour background = 0;        // under the bands, unless transparent
    bool transparent = false;     // files: no background at all (a bitmap shows the colour)
    std::vector<PicturePoint> points;
    std::vector<RibbonPath> paths;
};

// The points of a path: 1 + 3 × cubics of them.
inline const PicturePoint* PathPoints(const RibbonPicture& p, const RibbonPath& path) {
    return p.points.data() + path.first;
}

// ---------------------------------------------------------------------------------------------
// The service
// ---------------------------------------------------------------------------------------------

enum class PictureFormat { Png, Svg, Pdf };

enum class PrintOutcome { Printed, Cancelled, Failed };

// What is printed: a ribbon picture (as vectors), or else a 32-bit bottom-up bitmap.
struct PrintJob {
    const RibbonPicture* ribbon = nullptr;
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    std::string title;             // the document's name for the print queue
};

class PictureService {
public:
    virtual ~PictureService() = default;
    // Writes a 32-bit bottom-up bitmap (bytes blue, green, red, unused) as an 8-bit RGB PNG;
    // false when the file could not be written.
    virtual bool WritePng(const std::string& path, const uint8_t* pixels, int32_t width,
                          int32_t height) = 0;
    // Writes a ribbon picture: PNG (anti-aliased, with an alpha channel when transparent), SVG
    // or PDF (one page of width × height points). False when the file could not be written.
    virtual bool WriteRibbon(const std::string& path, PictureFormat format,
                             const RibbonPicture& picture) = 0;
    // Paints a ribbon picture on its background colour into `pixels` (resized to 4 × width ×
    // height, 32-bit bottom-up). `keepGoing` is asked now and then with the share done, in
    // percent; when it says no, painting stops, `pixels` is left as it was and the answer is
    // false.
    virtual bool PaintRibbon(const RibbonPicture& picture, std::vector<uint8_t>& pixels,
                             const std::function<bool(double percent)>& keepGoing) = 0;
    // Shows the print dialog, then prints the picture fitted to the page.
    virtual PrintOutcome Print(const PrintJob& job) = 0;
};
