// QtPictureFiles.cpp: picture files read for the editor to show (the background picture to
// trace over), through QImageReader.
//
// The size comes from the file's header before anything is decoded. A picture beyond the
// largest size asked for is read scaled down only in the formats whose readers decode at the
// smaller size (JPEG through libjpeg's scaled decoding, SVG drawn at that size); the others
// (PNG, BMP...) would decode the whole picture first, so they are refused. Qt's allocation
// limit stays in force under all of it, for a header that lies. A photograph is shown the way
// up its camera recorded (the EXIF orientation), and its size is given that way up too.
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtConvert.h"

namespace {


bool ReadsScaled(const QByteArray& format) {
    return format == "jpeg" || format == "jpg" || format == "svg" || format == "svgz";
}

}  // namespace

PictureFile QtPlatform::ReadPictureFile(const std::string& path, int64_t largestPixels) {
    PictureFile out;
    QImageReader reader(Q(path));
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize size = reader.size();   // as stored, before the orientation is applied
    if (!reader.canRead() || !size.isValid() || size.isEmpty()) return out;
    const bool turned = (reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
    out.fileWidth = turned ? size.height() : size.width();
    out.fileHeight = turned ? size.width() : size.height();
    const int64_t pixels = int64_t(size.width()) * int64_t(size.height());
    if (largestPixels < 1) largestPixels = 1;
    const bool scaled = pixels > largestPixels;
    if (scaled) {
        if (!ReadsScaled(reader.format())) {
            out.outcome = PictureFileOutcome::TooLarge;
            return out;
        }
        const double factor = std::sqrt(double(largestPixels) / double(pixels));
        reader.setScaledSize(QSize(std::max(1, int(std::floor(size.width() * factor))),
                                   std::max(1, int(std::floor(size.height() * factor)))));
    }
    // What the reader may allocate, in megabytes: the picture asked for, with room to spare;
    // a scaled read decodes at a size between the file's and the one asked for (libjpeg
    // divides by 1, 2, 4 or 8), up to four times as large.
    const int64_t bytes = 4 * largestPixels / (1 << 20) + 16;
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(int(std::min<int64_t>(scaled ? 4 * bytes : bytes, 1024)));
    QImage image = reader.read();
    QImageReader::setAllocationLimit(limit);
    if (image.isNull() || int64_t(image.width()) * image.height() > largestPixels) {
        // A scaled read that needed more than that is a picture too large all the same.
        if (scaled) out.outcome = PictureFileOutcome::TooLarge;
        return out;
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    out.width = image.width();
    out.height = image.height();
    const size_t row = size_t(out.width) * 4;
    out.pixels.resize(row * size_t(out.height));
    // ARGB32 lies in memory as blue, green, red, opacity on the little-endian machines Qt runs on.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + size_t(y) * row, image.constScanLine(y), row);
    out.outcome = PictureFileOutcome::Read;
    return out;
}
