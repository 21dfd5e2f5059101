// ImageFiles.h: the file formats the generator writes (and reads back for the pack).
//
// BMP: 32 bits a pixel, BI_RGB, rows bottom-up, bytes blue, green, red, 0 (the picture is
// flattened onto a background where it is not opaque). CUR: one 32x32 image, 32-bit BGRA with
// its opacity, plus the 1-bit mask older readers want. PNG: only for the contact sheet that
// lets a developer look at the pictures (uncompressed deflate keeps it dependency-free).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Raster.h"

namespace tex {

// Throws std::runtime_error when the file cannot be written.
void WriteBmp(const std::string& path, const Picture& p, Rgba background);
void WriteCursor(const std::string& path, const Picture& p, int hotX, int hotY);
void WritePng(const std::string& path, const Picture& p, Rgba background);

// The pixel block of a 32-bit BI_RGB bitmap exactly as the file stores it (bottom-up rows).
struct BmpPixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;   // width * height * 4
};
// Reads one of our own BMP files; throws std::runtime_error on anything else.
BmpPixels ReadBmp(const std::string& path);

}  // namespace tex
