/*
 * Makes small one-colour bitmaps for tests, as files on disk or as one packed block of bytes.
 * PutI32 underlies both forms: headers, offsets and pixels are placed by byte position in a vector
 * that grows as needed. WriteInterfaceFolder combines the name list with WriteBmp, giving each
 * file its own width and colour from its place in the list.
 */
#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

// The order matters: WriteInterfaceFolder numbers the files from 1, so RedPoint.bmp, the eighth,
// is 16 wide with colour 8.
const std::vector<std::string>& InterfaceBitmapNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"Up.bmp",   "Up2.bmp",     "Up3.bmp",     "Down.bmp",
                                      "Down2.bmp", "Down3.bmp",  "Section.bmp", "RedPoint.bmp",
                                      "Slider.bmp"};
        for (const char* suffix : {"", "_2", "_3"})
            for (const char* b : {"CopierRendu", "Agrandir", "Retrecir"})
                n.push_back(std::string(b) + suffix + ".bmp");
        for (const char* c : {"Check.bmp", "Check2.bmp", "Uncheck.bmp", "Uncheck2.bmp"})
            n.push_back(c);
        for (const char* t : {"CreatePoint", "MovePoint", "FusionPoint", "DeletePoint",
                              "CreateLine", "MoveView", "Zoom", "GrilleCalage", "Duplication",
                              "LineKind"}) {
            n.push_back(std::string(t) + ".Bmp");
            n.push_back(std::string(t) + "_2.bmp");
            n.push_back(std::string(t) + "_3.bmp");
        }
        return n;
    }();
    return names;
}

// Stores value low byte first. Growing the vector fills any gap with zeros.
void PutI32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    if (bytes.size() < at + 4) bytes.resize(at + 4);
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(uint32_t(value) >> (8 * i));
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void WriteBmp(const std::string& path, int width, int height, uint32_t rgb) {
    // Four bytes a pixel make every row a multiple of four, so no row padding is needed.
    const int32_t pixelBytes = width * height * 4;
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    PutI32(b, 2, 54 + pixelBytes);
    PutI32(b, 6, 0);
    PutI32(b, 10, 54);
    PutI32(b, 14, 40);
    PutI32(b, 18, width);
    PutI32(b, 22, height);
    // One write fills two 16-bit fields, at 26 and 28.
    PutI32(b, 26, 1 | (32 << 16));   // planes 1, 32 bits
    PutI32(b, 30, 0);
    PutI32(b, 34, pixelBytes);
    PutI32(b, 38, 2835);
    PutI32(b, 42, 2835);
    PutI32(b, 46, 0);
    PutI32(b, 50, 0);
    for (int i = 0; i < width * height; ++i) PutI32(b, 54 + 4 * size_t(i), int32_t(rgb));
    WriteBytes(path, b);
}

void WriteInterfaceFolder(const std::string& folder) {
    std::filesystem::create_directories(folder + "/Textures");
    const auto& names = InterfaceBitmapNames();
    for (size_t k = 1; k <= names.size(); ++k)
        WriteBmp(folder + "/Textures/" + names[k - 1], 8 + int(k), 5, uint32_t(k));
}

std::vector<uint8_t> PackBytes(const std::vector<PackBitmap>& bitmaps) {
    std::vector<uint8_t> b;
    PutI32(b, 0, int32_t(bitmaps.size()));
    // The pixel blocks follow the count and an 8-byte entry per bitmap. With two bitmaps the first
    // starts at 20; if it is 2 × 3 it takes 8 + 24 bytes, so the second starts at 52.
    size_t offset = 4 + 8 * bitmaps.size();
    for (size_t k = 0; k < bitmaps.size(); ++k) {
        const PackBitmap& p = bitmaps[k];
        PutI32(b, 4 + 8 * k, int32_t(offset));
        PutI32(b, 8 + 8 * k, 0);
        PutI32(b, offset, p.width);
        PutI32(b, offset + 4, p.height);
        for (int i = 0; i < p.width * p.height; ++i)
            PutI32(b, offset + 8 + 4 * size_t(i), int32_t(p.rgb));
        offset += 8 + size_t(p.width) * p.height * 4;
    }
    return b;
}
