// Pictures.h: the pictures the core hands the desktop to paint, write to files and print, and
// the service that does it.
//
// The core describes a ribbon picture as plain data: the closed outline of each continuous
// piece of band, in pixels, with the band's colour, and the width and colour of the outline
// stroked along it (render/Ribbon.h builds it). Turning that into anti-aliased pixels, SVG, PDF
// or a printed page, and writing the simple look's bitmap as PNG, is the desktop's work:
// qt/QtPictures implements it with QPainter, its own SVG writer, QPdfWriter, QPrinter and PngFile;
// the tests' fake records what it is given.
//
// The service works without the rest of the platform (no window, no event loop): the command
// line's render uses it before any application object exists.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Models.h"

using Colour = uint32_t;   // as in Platform.h: red in the low byte, then green, then blue

// ---------------------------------------------------------------------------------------------
// Ribbon pictures
// ---------------------------------------------------------------------------------------------

struct PicturePoint {
    double x = 0;   // pixels, from the left
    double y = 0;   // pixels, from the top
};

// One continuous piece of band: a closed polygon, points[first] to points[first + count − 1]
// (the last joins the first). A band that closes on itself without ever passing under another
// is a ring: a second polygon, its inner edge, follows with `holeCount` points, the other way
// round, so that the non-zero rule leaves its middle empty.
struct RibbonPath {
    uint32_t first = 0;      // index of its first point in RibbonPicture::points
    uint32_t count = 0;      // points of its outline
    uint32_t holeCount = 0;  // points of the inner outline of a ring; 0 for any other band
    Colour band = 0;         // the colour inside
};

// Each path is filled with its band colour (non-zero rule) and stroked along its edge with the
// outline colour, `outlineWidth` wide, mitred joins; the path already lies half a stroke outside
// the band, so that the band keeps its width. Where a band passes under another, its outline
// stops short by a gap, its end following the edge of the band above: the picture needs no
// erasing and stays right on a transparent background.
struct RibbonPicture {
    int32_t width = 0;            // pixels; also the size of the SVG and of the PDF page
    int32_t height = 0;
    double bandWidth = 1;         // pixels between the two outlines (the paths carry it)
    double outlineWidth = 0;      // pixels; 0: no stroke
    Colour outline = 0;
    Colour background = 0;        // under the bands, unless transparent
    bool transparent = false;     // files: no background at all (a bitmap shows the colour)
    std::vector<PicturePoint> points;
    std::vector<RibbonPath> paths;   // painted in order
};

// The points of a path: count, then holeCount.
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
    // The bytes of the file WriteRibbon would write in that format, without a file (what the
    // clipboard takes). False when they could not be made.
    virtual bool EncodeRibbon(PictureFormat format, const RibbonPicture& picture,
                              std::vector<uint8_t>& bytes) = 0;
    // Paints a ribbon picture on its background colour into `pixels` (resized to 4 × width ×
    // height, 32-bit bottom-up). `keepGoing` is asked now and then with the share done, in
    // percent; when it says no, painting stops, `pixels` is left as it was and the answer is
    // false.
    virtual bool PaintRibbon(const RibbonPicture& picture, std::vector<uint8_t>& pixels,
                             const std::function<bool(double percent)>& keepGoing) = 0;
    // Shows the print dialog, then prints the picture fitted to the page.
    virtual PrintOutcome Print(const PrintJob& job) = 0;
    // Writes a solid model (Models.h); an empty text when written, else why not. A service
    // without the mesh libraries writes none.
    virtual std::string WriteModel(const std::string& path, ModelFormat format,
                                   const SolidModel& model) {
        return "pas de bibliothèque de modèles";
    }
};
