// TestBitmaps.h: small BMP files, interface folders and resource packs made by the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"   // the folders these files are written in

// The 52 interface bitmaps in the order start-up asks for them (names relative to the
// "Textures" folder).
const std::vector<std::string>& InterfaceBitmapNames();

// Writes a 32-bit bottom-up BMP of one colour (0x00RRGGBB).
void WriteBmp(const std::string& path, int width, int height, uint32_t rgb);

// Writes `folder`/Textures/ with every interface bitmap, bitmap k of size (8 + k) × 5 and
// colour k, so that a test can tell which one it got.
void WriteInterfaceFolder(const std::string& folder);

// Raw little-endian bytes of a pack: the entry count, the index, then the given bitmaps
// (width, height, pixels) at their offsets.
struct PackBitmap {
    int32_t width, height;
    uint32_t rgb;
};
std::vector<uint8_t> PackBytes(const std::vector<PackBitmap>& bitmaps);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void PutI32(std::vector<uint8_t>& bytes, size_t at, int32_t value);
