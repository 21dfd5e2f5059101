// PngFile.cpp: PNG files written chunk by chunk, their data compressed by libdeflate.
//
// The file is the signature, IHDR, the image data in IDAT chunks and IEND: nothing else. The
// rows are laid out as a PNG holds them (a filter byte, 0 for "none", then the pixels in the
// order red, green, blue [, opacity]) in one buffer that libdeflate compresses whole into a
// zlib stream. On the editor's pictures its level 6 gives files about as small as zlib's
// default level, in a quarter of the time (the rows of a 1080 × 1080 "Rendu simple" picture of
// a 10k-line lattice: 5 against 20 ms; the whole file 10 against 16 ms); the compressed data
// is then cut into chunks.
#include "platform/PngFile.h"

#include <libdeflate.h>

#include "common/Memory.h"
#include "platform/FileReplace.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int kPngDeflateLevel = 6;
constexpr size_t kLargestIdat = size_t(1) << 20;   // bytes of compressed data a chunk

void PutBigEndian(uint8_t* at, uint32_t v) {
    at[0] = uint8_t(v >> 24);
    at[1] = uint8_t(v >> 16);
    at[2] = uint8_t(v >> 8);
    at[3] = uint8_t(v);
}

// One chunk: its length, its type, its data and the CRC of type and data.
bool WritePngChunk(std::FILE* file, const char (&type)[5], const uint8_t* data, size_t size) {
    uint8_t head[8];
    PutBigEndian(head, uint32_t(size));
    std::memcpy(head + 4, type, 4);
    // libdeflate_crc32 takes a null buffer for a request of the initial value: an empty
    // chunk adds nothing to the CRC of its type.
    const uint32_t crc = libdeflate_crc32(0, head + 4, 4);
    uint8_t tail[4];
    PutBigEndian(tail, size == 0 ? crc : libdeflate_crc32(crc, data, size));
    return std::fwrite(head, 1, 8, file) == 8 &&
           (size == 0 || std::fwrite(data, 1, size, file) == size) &&
           std::fwrite(tail, 1, 4, file) == 4;
}

// A pixel's bytes in memory order are its word's on a little-endian machine (as the bitmaps
// and the drawing files require anyway).
static_assert(std::endian::native == std::endian::little);

// The rows as the PNG holds them: each a filter byte (0, "none") then its pixels, the bytes
// blue, green, red, X of memory becoming red, green, blue [, X].
void LayOutRows(int width, int height, bool alpha, const uint8_t* const* rows, uint8_t* out) {
    const size_t w = size_t(width);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = rows[y];
        *out++ = 0;
        if (alpha) {
            // Blue and red change places in each word.
            for (size_t x = 0; x < w; ++x, in += 4, out += 4) {
                uint32_t v;
                std::memcpy(&v, in, 4);
                v = (v & 0xff00ff00u) | (v & 0xffu) << 16 | (v >> 16 & 0xffu);
                std::memcpy(out, &v, 4);
            }
            continue;
        }
        // Four bytes in, three out: the pixel read as one little-endian word, its bytes
        // reversed and shifted, is red, green, blue and a zero, and is stored whole; the next
        // pixel's store overwrites the zero. The row's last pixel is stored byte by byte, so
        // that nothing is written beyond the row.
        for (size_t x = 0; x + 1 < w; ++x, in += 4, out += 3) {
            uint32_t v;
            std::memcpy(&v, in, 4);
            v = __builtin_bswap32(v) >> 8;
            std::memcpy(out, &v, 4);
        }
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out += 3;
    }
}

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// A buffer of pages straight from the system, handed back whole. The rows, written whole, take
// large pages; the compressed data takes a few small ones of its bound.
class PngPages {
public:
    PngPages(size_t bytes, bool large) : bytes_(bytes), large_(large) {
        try {
            block_ = static_cast<uint8_t*>(large ? MapLargePages(bytes) : MapZeroPages(bytes));
        } catch (const std::bad_alloc&) {
            block_ = nullptr;
        }
    }
    ~PngPages() {
        if (large_) UnmapLargePages(block_, bytes_);
        else UnmapZeroPages(block_, bytes_);
    }
    PngPages(const PngPages&) = delete;
    PngPages& operator=(const PngPages&) = delete;
    uint8_t* get() const { return block_; }

private:
    size_t bytes_;
    bool large_;
    uint8_t* block_;
};

// Writes the whole PNG of the rows; false when memory runs out or a write fails.
bool WritePngData(std::FILE* file, int width, int height, bool alpha, const uint8_t* const* rows) {
    const size_t channels = alpha ? 4 : 3;
    const size_t rowBytes = 1 + size_t(width) * channels;
    const size_t rawBytes = rowBytes * size_t(height);   // below 2^40: both sides are ints
    const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(kPngDeflateLevel));
    if (!compressor) return false;
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rawBytes);
    const PngPages raw(rawBytes, true), packed(bound, false);
    if (!raw.get() || !packed.get()) return false;
    LayOutRows(width, height, alpha, rows, raw.get());
    const size_t packedBytes =
        libdeflate_zlib_compress(compressor.get(), raw.get(), rawBytes, packed.get(), bound);
    if (packedBytes == 0) return false;

    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    uint8_t header[13];
    PutBigEndian(header, uint32_t(width));
    PutBigEndian(header + 4, uint32_t(height));
    header[8] = 8;                  // bits a channel
    header[9] = alpha ? 6 : 2;      // RGBA or RGB
    header[10] = header[11] = header[12] = 0;   // deflate, the five filters, no interlace
    if (std::fwrite(kSignature, 1, 8, file) != 8 || !WritePngChunk(file, "IHDR", header, 13))
        return false;
    for (size_t at = 0; at < packedBytes; at += kLargestIdat) {
        const size_t n = std::min(kLargestIdat, packedBytes - at);
        if (!WritePngChunk(file, "IDAT", packed.get() + at, n)) return false;
    }
    return WritePngChunk(file, "IEND", nullptr, 0);
}

}  // namespace

bool WritePngFile(const std::string& path, int width, int height, bool alpha,
                  const uint8_t* const* rows) {
    if (width <= 0 || height <= 0) return false;
    return ReplaceFile(path, [&](const std::string& part) {
        std::FILE* file = std::fopen(part.c_str(), "wb");
        if (!file) return false;
        const bool written = WritePngData(file, width, height, alpha, rows);
        const bool closed = std::fclose(file) == 0;
        return written && closed;
    });
}

bool WriteBitmapPng(const std::string& path, const uint8_t* pixels, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // Bottom-up: the top row is the last in memory.
    const size_t row = size_t(width) * 4;
    std::vector<const uint8_t*> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) rows[size_t(y)] = pixels + size_t(height - 1 - y) * row;
    return WritePngFile(path, width, height, false, rows.data());
}
