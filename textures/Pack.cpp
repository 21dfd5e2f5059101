// Pack.cpp: the bitmap pack writer.
#include "Pack.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "ImageFiles.h"

namespace {

// Takes 64 bits so that sizes and offsets are computed without overflow and checked here before
// narrowing. Bytes go out lowest first.
void PutInt32(std::vector<uint8_t>& out, int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw std::runtime_error("pack too large for 32-bit offsets");
    const auto u = uint32_t(int32_t(v));
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(u >> shift));
}

}  // namespace

// Every bitmap is read and both buffers are complete before the output is opened, so an unreadable
// bitmap or an oversized pack leaves an existing file untouched.
void WritePack(const std::string& path, const std::vector<std::string>& bmpFiles) {
    std::vector<tex::BmpPixels> bitmaps;
    bitmaps.reserve(bmpFiles.size());
    for (const std::string& file : bmpFiles) bitmaps.push_back(tex::ReadBmp(file));

    std::vector<uint8_t> index, body;
    PutInt32(index, int64_t(bitmaps.size()));
    // Offsets count from the start of the file, past the count and 8 index bytes per bitmap: with
    // 52 bitmaps the first entry is at 420.
    const int64_t bodyStart = 4 + 8 * int64_t(bitmaps.size());
    for (const tex::BmpPixels& bmp : bitmaps) {
        const int64_t entryBytes = 8 + int64_t(bmp.bytes.size());
        // Must be taken before this entry is appended, while the body's size is still the entry's
        // start.
        PutInt32(index, bodyStart + int64_t(body.size()));
        PutInt32(index, entryBytes);
        PutInt32(body, bmp.width);
        PutInt32(body, bmp.height);
        body.insert(body.end(), bmp.bytes.begin(), bmp.bytes.end());   // already bottom-up
    }

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(index.data()), std::streamsize(index.size()));
    out.write(reinterpret_cast<const char*>(body.data()), std::streamsize(body.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}
