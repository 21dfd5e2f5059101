#include "state/BitmapFiles.h"

#include <cstdio>
#include <cstring>

#include "common/Bytes.h"

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return ReadU32LE(&b[at]); }
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return ReadU16LE(&b[at]); }

// Decodes a BITMAPINFOHEADER-led image at `at` whose pixels start at `pixelsAt`.
// `heightDivisor` is 2 for the images of icons and cursors (XOR and AND masks stacked).
bool DecodeDib(const std::vector<uint8_t>& b, size_t at, size_t pixelsAt, int heightDivisor,
               DecodedBitmap& out) {
    if (at + 40 > b.size()) return false;
    const uint32_t headerSize = U32(b, at);
    if (headerSize < 40 || at + headerSize > b.size()) return false;
    const int32_t width = int32_t(U32(b, at + 4));
    int32_t rawHeight = int32_t(U32(b, at + 8));
    const uint16_t bits = U16(b, at + 14);
    const uint32_t compression = U32(b, at + 16);
    if (compression != 0 && compression != 3) return false;   // BI_RGB, BI_BITFIELDS only
    if (bits != 24 && bits != 32) return false;
    if (rawHeight == INT32_MIN) return false;
    const bool topDown = rawHeight < 0;
    if (topDown) rawHeight = -rawHeight;
    const int32_t height = rawHeight / heightDivisor;
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return false;
    if (compression == 3) {
        // Masks follow a 40-byte header; accept only the plain blue-green-red order.
        const size_t masks = at + 40;   // after a plain header, or inside a longer one
        if (masks + 12 > b.size()) return false;
        if (U32(b, masks) != 0x00FF0000u || U32(b, masks + 4) != 0x0000FF00u ||
            U32(b, masks + 8) != 0x000000FFu)
            return false;
        if (headerSize == 40 && pixelsAt < masks + 12) pixelsAt = masks + 12;
    }
    const size_t rowBytes = (size_t(width) * bits / 8 + 3) & ~size_t(3);
    if (pixelsAt > b.size() || rowBytes * size_t(height) > b.size() - pixelsAt) return false;

    out.width = width;
    out.height = height;
    out.pixels.assign(size_t(width) * height * 4, 0);
    for (int32_t row = 0; row < height; ++row) {
        // Stored row `row` (file order); destination is bottom-up.
        const int32_t bottomUpRow = topDown ? height - 1 - row : row;
        const uint8_t* src = &b[pixelsAt + rowBytes * size_t(row)];
        uint8_t* dst = &out.pixels[size_t(bottomUpRow) * width * 4];
        for (int32_t x = 0; x < width; ++x) {
            dst[4 * x + 0] = src[0];
            dst[4 * x + 1] = src[1];
            dst[4 * x + 2] = src[2];
            dst[4 * x + 3] = bits == 32 ? src[3] : 255;
            src += bits / 8;
        }
    }
    return true;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(size_t(size));
        ok = size == 0 || std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    if (!ok) bytes.clear();
    return ok;
}

bool DecodeBmp(const std::vector<uint8_t>& b, DecodedBitmap& out) {
    if (b.size() < 14 + 40 || b[0] != 'B' || b[1] != 'M') return false;
    const uint32_t pixelsAt = U32(b, 10);
    if (!DecodeDib(b, 14, pixelsAt, 1, out)) return false;
    // A plain 24- or 32-bit bitmap has no opacity: keep the fourth byte 0 as a DIB does.
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 0;
    return true;
}

bool DecodeCur(const std::vector<uint8_t>& b, DecodedBitmap& out) {
    // ICONDIR (reserved 0, type 2, count >= 1), then the first ICONDIRENTRY.
    if (b.size() < 6 + 16 || U16(b, 0) != 0 || U16(b, 2) != 2 || U16(b, 4) < 1) return false;
    const int32_t hotX = U16(b, 6 + 4);
    const int32_t hotY = U16(b, 6 + 6);
    const uint32_t size = U32(b, 6 + 8);
    const uint32_t at = U32(b, 6 + 12);
    if (at >= b.size() || b.size() - at < 40 || size > b.size() - at) return false;
    if (!DecodeDib(b, at, size_t(at) + U32(b, at), 2, out)) return false;
    out.hotX = hotX < out.width ? hotX : 0;
    out.hotY = hotY < out.height ? hotY : 0;
    return true;
}
