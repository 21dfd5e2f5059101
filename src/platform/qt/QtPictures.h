// QtPictures.h: the picture service (platform/Pictures.h) on Qt.
//
// Implements all of PictureService:
//   - ribbons painted by QPainter with antialiasing, each path filled and stroked in one go,
//     on a QImage (window bitmaps and PNG files) or a QPdfWriter (one page of width × height
//     points);
//   - SVG files written directly (RibbonSvg.h: one <path> element per path, the document's
//     width and height in pixels);
//   - the same PNG and SVG as bytes for the clipboard (EncodeRibbon; Qt's PNG writer there);
//   - PNG files written by PngFile.h (libdeflate), whose filter "none" suits these pictures;
//   - models in relief through the mesh libraries (Models.h, no Qt there), in a module loaded
//     when the first model is written (ModelModule.h);
//   - printing through Qt's print dialog and QPrinter, the picture fitted to the printable area.
// Everything but printing works without an application object, so the command line's render
// can use it before creating one (or without ever creating one).
#pragma once

#include <QImage>

#include "platform/ModelModule.h"
#include "platform/Pictures.h"

class QPainter;
class QPrinter;

class QtPictures : public PictureService {
public:
    bool WritePng(const std::string& path, const uint8_t* pixels, int32_t width,
                  int32_t height) override;
    bool WriteRibbon(const std::string& path, PictureFormat format,
                     const RibbonPicture& picture) override;
    bool EncodeRibbon(PictureFormat format, const RibbonPicture& picture,
                      std::vector<uint8_t>& bytes) override;
    bool PaintRibbon(const RibbonPicture& picture, std::vector<uint8_t>& pixels,
                     const std::function<bool(double percent)>& keepGoing) override;
    PrintOutcome Print(const PrintJob& job) override;
    std::string WriteModel(const std::string& path, ModelFormat format,
                           const SolidModel& model) override {
        return WriteModelThroughModule(path, format, model);
    }
};

// The pieces, for the tests and the print dialog.

// Fills and strokes every path of the picture with `painter` (in the picture's pixels), in
// order; the background is the caller's. False when `keepGoing` said stop.
bool DrawRibbon(QPainter& painter, const RibbonPicture& picture,
                const std::function<bool(double percent)>& keepGoing = {});
// The picture as an image of its size: on its background, or on transparency when
// `transparent` (Format_ARGB32_Premultiplied then, Format_RGB32 otherwise). `threads`: 1 paints
// on the calling thread; 2 or more paints the lower half of the rows on a second thread (each
// painter clipped to its half, the pixels those of one painter); 0 chooses two for pictures of
// 256 × 256 pixels or more on a machine with two cores or more.
QImage RibbonImage(const RibbonPicture& picture, bool transparent, int threads = 0);
// A 32-bit bottom-up bitmap (the editor's pictures) as a top-down image, the fourth byte
// ignored.
QImage ImageFromBottomUp(const uint8_t* pixels, int width, int height);
// Prints the job on an open printer (already set up), fitted to the printable area and
// centred. False when the printer could not be painted on.
bool PrintOn(QPrinter& printer, const PrintJob& job);
