// BitmapFiles.h: reading the BMP and CUR files of the interface.
//
// Only uncompressed files are read: BMP with 24 or 32 bits a pixel (BI_RGB, or BI_BITFIELDS
// with the usual masks), either row order; CUR with one 32-bit image. Every size is checked
// against the file's length before anything is allocated. Plain C++, no platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecodedBitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;   // bottom-up, 4 bytes a pixel: blue, green, red, alpha/0
    int32_t hotX = 0;              // cursors only
    int32_t hotY = 0;
};

// Largest side accepted for an interface picture: nothing in the interface comes close.
constexpr int32_t kMaxPictureSide = 4096;

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes);
bool DecodeBmp(const std::vector<uint8_t>& bytes, DecodedBitmap& out);
bool DecodeCur(const std::vector<uint8_t>& bytes, DecodedBitmap& out);
