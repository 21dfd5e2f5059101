// RibbonSvg.cpp: the SVG document of a ribbon picture, its numbers written by std::to_chars
// into one growing buffer.
#include "platform/qt/RibbonSvg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/Platform.h"

namespace {

constexpr int64_t SvgScaleOf(int decimals) {
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    return scale;
}
constexpr int64_t kSvgScale = SvgScaleOf(kSvgDecimals);
// Coordinates are kept within this many units of the last decimal (a thousand billion pixels
// at two decimals), far beyond any picture and well inside the integers a double holds exactly.
constexpr double kSvgLargestUnits = 1e14;
// The most characters one number takes: a sign, the digits of kSvgLargestUnits, a point.
constexpr size_t kSvgNumberRoom = 24;

// A coordinate in units of the last decimal, rounded to the nearest (halves away from zero).
int64_t SvgUnits(double pixels) {
    const double units = pixels * double(kSvgScale);
    if (!(std::fabs(units) <= kSvgLargestUnits))   // too far, or not a number
        return units < 0 ? -int64_t(kSvgLargestUnits) : units > 0 ? int64_t(kSvgLargestUnits) : 0;
    return std::llround(units);
}

// Writes the text of the document into `text`, which it keeps larger than what is written:
// Room asks for space for `size` more characters and gives where they go.
class SvgText {
public:
    char* Room(size_t size) {
        if (text_.size() - used_ < size) text_.resize(std::max(2 * text_.size(), used_ + size + 4096));
        return text_.data() + used_;
    }
    void Done(const char* end) { used_ = size_t(end - text_.data()); }
    void Put(const char* s) { Put(s, std::strlen(s)); }
    void Put(const char* s, size_t size) {
        char* at = Room(size);
        std::memcpy(at, s, size);
        Done(at + size);
    }
    void PutInteger(int64_t value) {
        char* at = Room(kSvgNumberRoom);
        Done(std::to_chars(at, at + kSvgNumberRoom, value).ptr);
    }
    // The shortest text that reads back as the same double.
    void PutDouble(double value) {
        char* at = Room(32);
        Done(std::to_chars(at, at + 32, value).ptr);
    }
    void PutColour(Colour colour) {
        static const char kHex[] = "0123456789abcdef";
        char text[7] = {'#'};
        int k = 1;
        for (int channel : {ColourRed(colour), ColourGreen(colour), ColourBlue(colour)}) {
            text[k++] = kHex[(channel >> 4) & 15];
            text[k++] = kHex[channel & 15];
        }
        Put(text, sizeof text);
    }
    std::string Take() {
        text_.resize(used_);
        return std::move(text_);
    }

private:
    std::string text_;
    size_t used_ = 0;
};

// Path data: numbers in units of the last decimal, each separated from the one before only
// where the grammar needs it (not before a minus sign, nor before a leading point when the
// number before has a point of its own, nor right after a command letter).
class SvgPathData {
public:
    explicit SvgPathData(char* at) : at_(at) {}
    char* End() const { return at_; }
    void Command(char letter) {
        *at_++ = letter;
        afterCommand_ = true;
    }
    void Number(int64_t units) {
        const bool negative = units < 0;
        const uint64_t size = negative ? uint64_t(0) - uint64_t(units) : uint64_t(units);
        const uint64_t whole = size / uint64_t(kSvgScale);
        uint64_t fraction = size % uint64_t(kSvgScale);
        const char first = negative ? '-' : whole == 0 && fraction != 0 ? '.' : 'd';
        if (!afterCommand_ && first != '-' && !(first == '.' && lastHasPoint_)) *at_++ = ' ';
        if (negative) *at_++ = '-';
        if (whole != 0 || fraction == 0) at_ = std::to_chars(at_, at_ + kSvgNumberRoom, whole).ptr;
        if (fraction != 0) {
            *at_++ = '.';
            int digits = kSvgDecimals;
            while (fraction % 10 == 0) {
                fraction /= 10;
                --digits;
            }
            for (int k = digits - 1; k >= 0; --k) {
                at_[k] = char('0' + fraction % 10);
                fraction /= 10;
            }
            at_ += digits;
        }
        lastHasPoint_ = size % uint64_t(kSvgScale) != 0;
        afterCommand_ = false;
    }

private:
    char* at_;
    bool afterCommand_ = true;
    bool lastHasPoint_ = false;
};

// One <path> element: each polygon from its first point, then step by step, closed.
void PutSvgPath(SvgText& text, const RibbonPicture& picture, const RibbonPath& path) {
    static const char kStart[] = "<path d=\"", kEnd[] = "\"/>\n";
    const size_t points = size_t(path.count) + path.holeCount;
    char* start = text.Room(sizeof kStart + sizeof kEnd + 16 + points * (2 * kSvgNumberRoom + 2));
    std::memcpy(start, kStart, sizeof kStart - 1);
    SvgPathData data(start + sizeof kStart - 1);
    const PicturePoint* p = PathPoints(picture, path);
    for (uint32_t polygon = 0, count = path.count; polygon < 2 && count > 0;
         ++polygon, p += count, count = path.holeCount) {
        int64_t x = SvgUnits(p[0].x), y = SvgUnits(p[0].y);
        data.Command('M');
        data.Number(x);
        data.Number(y);
        if (count > 1) data.Command('l');
        for (uint32_t i = 1; i < count; ++i) {
            const int64_t nx = SvgUnits(p[i].x), ny = SvgUnits(p[i].y);
            data.Number(nx - x);
            data.Number(ny - y);
            x = nx;
            y = ny;
        }
        data.Command('z');
    }
    char* end = data.End();
    std::memcpy(end, kEnd, sizeof kEnd - 1);
    text.Done(end + sizeof kEnd - 1);
}

}  // namespace

std::string RibbonSvg(const RibbonPicture& picture) {
    SvgText text;
    // About ten characters a point: room for most pictures at once.
    text.Room(1024 + 24 * picture.paths.size() + 10 * picture.points.size());
    const auto size = [&] {
        text.PutInteger(picture.width);
        text.Put("\" height=\"");
        text.PutInteger(picture.height);
    };
    text.Put("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg width=\"");
    size();
    text.Put("\" viewBox=\"0 0 ");
    text.PutInteger(picture.width);
    text.Put(" ");
    text.PutInteger(picture.height);
    text.Put("\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\">\n"
             "<title>Tressalor</title>\n");
    if (!picture.transparent) {
        text.Put("<rect x=\"0\" y=\"0\" width=\"");
        size();
        text.Put("\" fill=\"");
        text.PutColour(picture.background);
        // No stroke is SVG's default, said anyway for the readers that stroke a bare rectangle.
        text.Put("\" stroke=\"none\"/>\n");
    }
    // The outline: round caps, and mitred joins that only corners of less than about 1° bevel
    // (QtPictures.cpp draws the PNG with the same pen).
    if (picture.outlineWidth > 0) {
        text.Put("<g stroke=\"");
        text.PutColour(picture.outline);
        text.Put("\" stroke-width=\"");
        text.PutDouble(picture.outlineWidth);
        text.Put("\" stroke-linecap=\"round\" stroke-linejoin=\"miter\" stroke-miterlimit=\"100\"");
    } else {
        text.Put("<g stroke=\"none\"");
    }
    text.Put(" fill-rule=\"nonzero\">\n");
    for (size_t i = 0; i < picture.paths.size(); ++i) {
        const RibbonPath& path = picture.paths[i];
        if (i == 0 || path.band != picture.paths[i - 1].band) {
            if (i > 0) text.Put("</g>\n");
            text.Put("<g fill=\"");
            text.PutColour(path.band);
            text.Put("\">\n");
        }
        PutSvgPath(text, picture, path);
    }
    if (!picture.paths.empty()) text.Put("</g>\n");
    text.Put("</g>\n</svg>\n");
    return text.Take();
}
