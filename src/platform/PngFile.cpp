#include "platform/PngFile.h"

#include <png.h>

#include "platform/FileReplace.h"

#include <cstdio>
#include <vector>

namespace {

// libpng reports errors by a long jump back to the setjmp below: nothing with a destructor may
// live in the frames it jumps over, hence this plain function.
bool WriteRows(std::FILE* file, int width, int height, bool alpha, const uint8_t* const* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    // zlib's default level: on a 10k-line lattice's picture it takes a third of the time of
    // the strongest (18 against 65 ms) for a file 8 % larger, still a third smaller than a
    // single fixed-Huffman block.
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    // The rows in memory are blue, green, red and a fourth byte, dropped for RGB.
    png_set_bgr(png);
    if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < height; ++y) png_write_row(png, rows[y]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePngFile(const std::string& path, int width, int height, bool alpha,
                  const uint8_t* const* rows) {
    if (width <= 0 || height <= 0) return false;
    return ReplaceFile(path, [&](const std::string& part) {
        std::FILE* file = std::fopen(part.c_str(), "wb");
        if (!file) return false;
        const bool written = WriteRows(file, width, height, alpha, rows);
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
