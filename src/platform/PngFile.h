// PngFile.h: writing PNG files, compressed by libdeflate.
//
// 8-bit RGB, or RGBA when the picture has an alpha channel; every row with the filter "none"
// and libdeflate's default compression level. The editor's pictures are large flat areas crossed by thin
// bands: there "none" compresses best, while QImageWriter, which offers no choice of filter,
// uses libpng's adaptive filters and writes files a third larger.
#pragma once

#include <cstdint>
#include <string>

// Writes `height` rows of `width` 4-byte pixels in the bytes blue, green, red, then unused
// (alpha false) or opacity (alpha true, not premultiplied); rows[0] is the top row. False
// when the file could not be written; the file it would replace then stays as it was
// (ReplaceFile).
bool WritePngFile(const std::string& path, int width, int height, bool alpha,
                  const uint8_t* const* rows);
// Writes a 32-bit bottom-up bitmap (bytes blue, green, red, unused; the editor's pictures) as
// an 8-bit RGB PNG.
bool WriteBitmapPng(const std::string& path, const uint8_t* pixels, int width, int height);
