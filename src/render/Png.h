// Png.h: writing a picture as a PNG file, with no library.
//
// 8-bit RGB, no interlace, filter "none", one zlib stream compressed with a small LZ77 and the
// fixed Huffman codes of deflate (the knotwork pictures are mostly black and repeat a lot).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The PNG bytes of a 32-bit bottom-up bitmap (bytes blue, green, red, unused per pixel).
std::vector<uint8_t> EncodePng(const uint8_t* bottomUpPixels, int32_t width, int32_t height);
// Writes them to a file; false when the file could not be written.
bool WritePng(const std::string& path, const uint8_t* bottomUpPixels, int32_t width,
              int32_t height);

// The pieces, for the tests.
uint32_t Crc32(const uint8_t* bytes, size_t n);
uint32_t Adler32(const uint8_t* bytes, size_t n);
std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& raw);
