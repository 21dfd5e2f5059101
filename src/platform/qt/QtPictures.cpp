#include "platform/qt/QtPictures.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/RibbonSvg.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/FileReplace.h"
#include "platform/PngFile.h"

namespace {


QPainterPath PathOf(const RibbonPicture& picture, const RibbonPath& path) {
    QPainterPath q;
    q.setFillRule(Qt::WindingFill);
    const PicturePoint* p = PathPoints(picture, path);
    for (uint32_t polygon = 0, count = path.count; polygon < 2 && count > 0;
         ++polygon, p += count, count = path.holeCount) {
        q.moveTo(p[0].x, p[0].y);
        for (uint32_t i = 1; i < count; ++i) q.lineTo(p[i].x, p[i].y);
        q.closeSubpath();
    }
    return q;
}

// Mitred joins keep the cut corners and the inner corners of the tips crisp; Qt's raster
// stroker leaves small bumps at round joins that barely turn. The joins are the SVG kind (a
// corner beyond the limit is bevelled, not clipped), as every SVG and PDF reader draws them, and
// the limit is high enough that only corners of less than about 1° are bevelled: the PNG, the
// SVG, the PDF and the window show the same outline. (With the usual limit of 2, corners under
// 60° were clipped in the PNG and bevelled in the SVG.) The mitre of an inner corner points into
// the band, which is wider there than the mitre is long. Round caps, for a reader that would
// leave a path open at its start: the start lies in the middle of a side (Ribbon.h), where two
// round caps look like a join. The SVG writer (RibbonSvg.cpp) writes the same pen.
constexpr double kOutlineMiterLimit = 100;

QPen OutlinePen(const RibbonPicture& picture) {
    if (!(picture.outlineWidth > 0)) return QPen(Qt::NoPen);
    QPen pen(ToQColor(picture.outline), picture.outlineWidth, Qt::SolidLine, Qt::RoundCap,
             Qt::SvgMiterJoin);
    pen.setMiterLimit(kOutlineMiterLimit);
    return pen;
}

// An RGB32 image as RGB, any other as RGBA.
bool WriteImage(const QImage& image, const std::string& path) {
    const bool alpha = image.format() != QImage::Format_RGB32;
    const QImage rgba = alpha ? image.convertToFormat(QImage::Format_ARGB32) : image;
    std::vector<const uint8_t*> rows(static_cast<size_t>(rgba.height()));
    for (int y = 0; y < rgba.height(); ++y) rows[size_t(y)] = rgba.constScanLine(y);
    return WritePngFile(path, rgba.width(), rgba.height(), alpha, rows.data());
}

// The SVG (RibbonSvg.h) into a file or the clipboard's buffer.
bool WriteSvgTo(QIODevice& out, const RibbonPicture& picture) {
    const std::string svg = RibbonSvg(picture);
    return out.write(svg.data(), qint64(svg.size())) == qint64(svg.size());
}

bool WriteSvg(const std::string& path, const RibbonPicture& picture) {
    QFile file(Q(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool written = WriteSvgTo(file, picture);
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

bool WritePdf(const std::string& path, const RibbonPicture& picture) {
    // The writer says nothing of a failed write to a file it opens itself: it writes to this
    // file, whose errors are checked below.
    QFile file(Q(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    QPdfWriter writer(&file);
    // One point a pixel: the page has the picture's size in points.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(picture.width, picture.height), QPageSize::Point,
                                 QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle("Tressalor");
    writer.setCreator("Tressalor");
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    if (!picture.transparent)
        painter.fillRect(QRectF(0, 0, picture.width, picture.height), ToQColor(picture.background));
    DrawRibbon(painter, picture);
    if (!painter.end() || !file.flush() || file.error() != QFileDevice::NoError) return false;
    file.close();
    return file.error() == QFileDevice::NoError;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------------------------

bool DrawRibbon(QPainter& painter, const RibbonPicture& picture,
                const std::function<bool(double percent)>& keepGoing) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(OutlinePen(picture));
    const size_t count = picture.paths.size();
    // Asked about every few thousand paths: often enough for the window to stay responsive.
    constexpr size_t kPathsBetweenChecks = 2000;
    for (size_t i = 0; i < count; ++i) {
        if (keepGoing && i % kPathsBetweenChecks == 0 && !keepGoing(100.0 * double(i) / double(count)))
            return false;
        const RibbonPath& path = picture.paths[i];
        // The brush only changes with the colour.
        if (i == 0 || path.band != picture.paths[i - 1].band) painter.setBrush(ToQColor(path.band));
        painter.drawPath(PathOf(picture, path));
    }
    return true;
}

namespace {

// Paints, clipped to the rows [rowFrom, rowTo) of `image`, the paths that may reach them, in
// order: those rows come out as a painter over the whole picture paints them.
void DrawRibbonRows(QImage& image, const RibbonPicture& picture, int rowFrom, int rowTo) {
    QPainter painter(&image);
    painter.setClipRect(QRect(0, rowFrom, image.width(), rowTo - rowFrom));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(OutlinePen(picture));
    // How far a path's paint reaches beyond its points: half the stroke, as far as the mitre
    // limit at the sharpest corner, and a pixel of antialiasing.
    const double reach = (picture.outlineWidth > 0 ? kOutlineMiterLimit * picture.outlineWidth / 2 : 0) + 2;
    bool brushSet = false;
    Colour brush = 0;
    for (const RibbonPath& path : picture.paths) {
        const uint32_t n = path.count + path.holeCount;
        if (n == 0) continue;   // nothing to paint
        const PicturePoint* p = PathPoints(picture, path);
        double top = p[0].y, bottom = p[0].y;
        for (uint32_t i = 1; i < n; ++i) {
            top = std::min(top, p[i].y);
            bottom = std::max(bottom, p[i].y);
        }
        if (bottom + reach < rowFrom || top - reach > rowTo) continue;
        if (!brushSet || path.band != brush) {
            painter.setBrush(ToQColor(path.band));
            brush = path.band;
            brushSet = true;
        }
        // A band without a hole is one closed polygon: drawn as such it needs no QPainterPath
        // made and freed (a third of the painting's time at 100k lines), for the same pixels.
        if (path.holeCount == 0) {
            static_assert(sizeof(PicturePoint) == sizeof(QPointF));
            painter.drawPolygon(reinterpret_cast<const QPointF*>(p), int(path.count), Qt::WindingFill);
        } else {
            painter.drawPath(PathOf(picture, path));
        }
    }
}

}  // namespace

QImage RibbonImage(const RibbonPicture& picture, bool transparent, int threads) {
    QImage image(std::max(1, picture.width), std::max(1, picture.height),
                 transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(transparent ? QColor(Qt::transparent) : ToQColor(picture.background));
    const int width = image.width(), height = image.height();
    const bool two = threads >= 2 || (threads == 0 && width >= 256 && height >= 256 &&
                                      std::thread::hardware_concurrency() >= 2);
    // Two painters on the same pixels, each through an image of its own and clipped to its
    // half of the rows: nothing either writes or reads lies in the other's half.
    uchar* bits = two && height >= 2 ? image.bits() : nullptr;
    const qsizetype row = image.bytesPerLine();
    const QImage::Format format = image.format();
    auto paintRows = [&](int rowFrom, int rowTo) {
        QImage rows(bits, width, height, row, format);
        DrawRibbonRows(rows, picture, rowFrom, rowTo);
    };
    std::thread lower;
    if (bits != nullptr) {
        try {
            lower = std::thread(paintRows, height / 2, height);
        } catch (const std::system_error&) {
        }
    }
    if (!lower.joinable()) {
        QPainter painter(&image);
        DrawRibbon(painter, picture);
        return image;
    }
    paintRows(0, height / 2);
    lower.join();
    return image;
}

bool PrintOn(QPrinter& printer, const PrintJob& job) {
    const int width = job.ribbon ? job.ribbon->width : job.width;
    const int height = job.ribbon ? job.ribbon->height : job.height;
    if (width <= 0 || height <= 0) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect area = painter.viewport();
    const double scale = std::min(double(area.width()) / width, double(area.height()) / height);
    painter.translate((area.width() - width * scale) / 2, (area.height() - height * scale) / 2);
    painter.scale(scale, scale);
    if (job.ribbon) {
        if (!job.ribbon->transparent)
            painter.fillRect(QRectF(0, 0, width, height), ToQColor(job.ribbon->background));
        DrawRibbon(painter, *job.ribbon);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(0, 0, width, height), ImageFromBottomUp(job.pixels, width, height));
    }
    return painter.end();
}

// ---------------------------------------------------------------------------------------------
// The service
// ---------------------------------------------------------------------------------------------

QImage ImageFromBottomUp(const uint8_t* pixels, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels + size_t(height - 1 - y) * row, row);
    return image;
}

bool QtPictures::WritePng(const std::string& path, const uint8_t* pixels, int32_t width,
                          int32_t height) {
    return WriteBitmapPng(path, pixels, width, height);
}

bool QtPictures::WriteRibbon(const std::string& path, PictureFormat format,
                             const RibbonPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    switch (format) {
        case PictureFormat::Png: return WriteImage(RibbonImage(picture, picture.transparent), path);
        case PictureFormat::Svg:
            return ReplaceFile(path, [&](const std::string& part) { return WriteSvg(part, picture); });
        case PictureFormat::Pdf:
            return ReplaceFile(path, [&](const std::string& part) { return WritePdf(part, picture); });
    }
    return false;
}

bool QtPictures::EncodeRibbon(PictureFormat format, const RibbonPicture& picture,
                              std::vector<uint8_t>& bytes) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool made = false;
    switch (format) {
        case PictureFormat::Png: made = RibbonImage(picture, picture.transparent).save(&buffer, "PNG"); break;
        case PictureFormat::Svg: made = WriteSvgTo(buffer, picture); break;
        case PictureFormat::Pdf: made = false; break;   // no program asks the clipboard for it
    }
    if (!made) return false;
    const QByteArray& data = buffer.data();
    bytes.assign(data.begin(), data.end());
    return true;
}

bool QtPictures::PaintRibbon(const RibbonPicture& picture, std::vector<uint8_t>& pixels,
                             const std::function<bool(double percent)>& keepGoing) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    image.fill(ToQColor(picture.background));
    {
        QPainter painter(&image);
        if (!DrawRibbon(painter, picture, keepGoing)) return false;
    }
    // Bottom-up, the fourth byte of every pixel 0 as the editor's bitmaps have it.
    const size_t row = size_t(picture.width) * 4;
    pixels.resize(row * size_t(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        uint8_t* to = pixels.data() + size_t(picture.height - 1 - y) * row;
        std::memcpy(to, image.constScanLine(y), row);
        for (size_t x = 3; x < row; x += 4) to[x] = 0;
    }
    return true;
}

PrintOutcome QtPictures::Print(const PrintJob& job) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Q(job.title));
    const int width = job.ribbon ? job.ribbon->width : job.width;
    const int height = job.ribbon ? job.ribbon->height : job.height;
    printer.setPageOrientation(width > height ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return PrintOutcome::Cancelled;
    return PrintOn(printer, job) ? PrintOutcome::Printed : PrintOutcome::Failed;
}
