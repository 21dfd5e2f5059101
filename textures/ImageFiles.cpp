// ImageFiles.cpp: BMP, CUR and PNG writing; reading back our own BMP files.
#include "ImageFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tex {

namespace {

// Growing byte buffer shared by the three writers. U16 and U32 put the low byte first, as BMP and
// CUR need; PNG's integers go through U32BigEndian.
class Bytes {
public:
    void U8(uint32_t v) { data.push_back(uint8_t(v & 0xFF)); }
    void U16(uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v);
        U16(v >> 16);
    }
    // U8 keeps the low 8 bits only, so shifting by 24 first emits the highest byte first:
    // 0x01020304 becomes 01 02 03 04.
    void U32BigEndian(uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) U8(v >> shift);
    }
    void Append(const std::vector<uint8_t>& more) { data.insert(data.end(), more.begin(), more.end()); }
    std::vector<uint8_t> data;
};

// Replaces any existing file. The stream is tested after close, because buffered bytes may reach
// the disk only then and a full disk would otherwise go unnoticed.
void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Rounds to nearest and clamps, so 254.6 gives 255 and -3 gives 0 instead of wrapping in the cast
// to a byte.
uint8_t Channel(float v) {
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

// Colour of a pixel laid over an opaque background.
Rgba Flatten(Rgba c, Rgba background) {
    Rgba out = background;
    Over(out, c, 1.0f);
    return out;
}

// Appends the 40-byte header that bitmaps and cursors share. `height` is what the header declares,
// which for a cursor is twice the picture's height.
void PutInfoHeader(Bytes& b, int width, int height, uint32_t imageBytes) {
    b.U32(40);                 // header size
    b.U32(uint32_t(width));
    b.U32(uint32_t(height));   // positive: rows bottom-up
    b.U16(1);                  // planes
    b.U16(32);                 // bits a pixel
    b.U32(0);                  // BI_RGB
    b.U32(imageBytes);
    b.U32(2835); b.U32(2835);  // 72 dots an inch
    b.U32(0); b.U32(0);        // palette: none
}

// Table-driven CRC-32 as PNG uses it, lowest bit first. Inverting on entry and on exit lets a
// caller continue a sum by passing the previous result as `crc`; with no bytes the result equals
// `crc`.
uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
    static const auto table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // One step per bit of the index: shift right, and fold in the polynomial when the bit
            // that fell out was 1.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// The length counts the payload alone, while the CRC also covers the four type letters. An empty
// payload, as for IEND, still gets its length of 0 and a CRC. `type` must have at least four
// characters.
void PutChunk(Bytes& b, const char* type, const std::vector<uint8_t>& payload) {
    b.U32BigEndian(uint32_t(payload.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), payload.begin(), payload.end());
    b.Append(typed);
    b.U32BigEndian(Crc32(typed.data(), typed.size()));
}

}  // namespace

// At 4 bytes a pixel each row is already a multiple of 4 bytes, so no padding is written: a 2 x 3
// picture has 24 pixel bytes in a 78-byte file.
void WriteBmp(const std::string& path, const Picture& p, Rgba background) {
    const uint32_t imageBytes = uint32_t(p.width) * uint32_t(p.height) * 4;
    Bytes b;
    b.U8('B'); b.U8('M');
    b.U32(14 + 40 + imageBytes);
    b.U16(0); b.U16(0);
    b.U32(14 + 40);   // pixels follow the two headers
    PutInfoHeader(b, p.width, p.height, imageBytes);
    for (int y = p.height - 1; y >= 0; --y)
        for (int x = 0; x < p.width; ++x) {
            const Rgba c = Flatten(p.At(x, y), background);
            b.U8(Channel(c.b)); b.U8(Channel(c.g)); b.U8(Channel(c.r)); b.U8(0);
        }
    Save(path, b.data);
}

void WriteCursor(const std::string& path, const Picture& p, int hotX, int hotY) {
    if (p.width != 32 || p.height != 32) throw std::runtime_error(path + ": cursors are 32x32");
    const uint32_t maskRowBytes = 4;   // 32 bits, already a multiple of 4 bytes
    // 4096 colour bytes plus 128 mask bytes, 4224 in all; the directory entry adds the 40-byte
    // header to this.
    const uint32_t imageBytes = 32 * 32 * 4 + 32 * maskRowBytes;
    Bytes b;
    b.U16(0); b.U16(2); b.U16(1);   // ICONDIR: reserved, type 2 (cursor), one image
    // Width, height, palette size (none) and a reserved byte.
    b.U8(32); b.U8(32); b.U8(0); b.U8(0);
    b.U16(uint32_t(hotX)); b.U16(uint32_t(hotY));   // a cursor keeps its hotspot here
    b.U32(40 + imageBytes);
    b.U32(6 + 16);   // the image follows the directory
    PutInfoHeader(b, 32, 64, imageBytes);   // height counts the colour and the mask rows
    for (int y = 31; y >= 0; --y)
        for (int x = 0; x < 32; ++x) {
            const Rgba c = p.At(x, y);
            const uint8_t a = Channel(c.a * 255.0f);
            // Opacity is rounded to a byte before the test, and the mask below uses the same
            // rounding, so a pixel is masked exactly when its stored colour is all zero. An
            // opacity of 0.001 (0.255 of 255) counts as transparent.
            if (a == 0) {
                b.U32(0);
                continue;
            }
            b.U8(Channel(c.b)); b.U8(Channel(c.g)); b.U8(Channel(c.r)); b.U8(a);
        }
    // AND mask: 1 where the screen shows through.
    for (int y = 31; y >= 0; --y) {
        uint32_t bits = 0;
        for (int x = 0; x < 32; ++x)
            if (Channel(p.At(x, y).a * 255.0f) == 0) bits |= 0x80000000u >> x;
        b.U32BigEndian(bits);   // leftmost pixel in the highest bit of the first byte
    }
    Save(path, b.data);
}

// Builds the filtered rows first, then wraps them in a zlib stream of stored blocks, and last puts
// that stream in a single IDAT chunk. Opacity is lost to the background, leaving 3 bytes a pixel.
void WritePng(const std::string& path, const Picture& p, Rgba background) {
    std::vector<uint8_t> raw;
    raw.reserve(size_t(p.height) * (size_t(p.width) * 3 + 1));
    for (int y = 0; y < p.height; ++y) {
        raw.push_back(0);   // filter: none
        for (int x = 0; x < p.width; ++x) {
            const Rgba c = Flatten(p.At(x, y), background);
            raw.push_back(Channel(c.r)), raw.push_back(Channel(c.g)), raw.push_back(Channel(c.b));
        }
    }
    Bytes z;
    // zlib header: deflate with a 32K window. The two bytes read as one big-endian number must be
    // a multiple of 31 (0x7801 = 31 x 991).
    z.U8(0x78); z.U8(0x01);
    // A stored block's length is a 16-bit field, hence the split: 70000 bytes become blocks of
    // 65535 and 4465. Each length is followed by its complement, which decoders check.
    for (size_t at = 0; at < raw.size(); at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z.U8(at + n == raw.size() ? 1 : 0);   // a stored block; the last one is flagged
        z.U16(uint32_t(n));
        z.U16(uint32_t(~n & 0xFFFF));
        z.data.insert(z.data.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
    }
    // Adler-32 of the uncompressed rows, not of the blocks. Reducing at every byte keeps both sums
    // below 65521, so neither can overflow and each fits its 16-bit half.
    uint32_t s1 = 1, s2 = 0;
    for (uint8_t v : raw) s1 = (s1 + v) % 65521, s2 = (s2 + s1) % 65521;
    z.U32BigEndian((s2 << 16) | s1);

    Bytes header;
    header.U32BigEndian(uint32_t(p.width)); header.U32BigEndian(uint32_t(p.height));
    header.U8(8); header.U8(2); header.U8(0); header.U8(0); header.U8(0);   // 8-bit RGB

    Bytes png;
    png.Append({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    PutChunk(png, "IHDR", header.data);
    PutChunk(png, "IDAT", z.data);
    PutChunk(png, "IEND", {});
    Save(path, png.data);
}

// Loads the whole file, checks the header, then copies the pixel block without reordering rows or
// channels.
BmpPixels ReadBmp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) { return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    // The size test must stay first: the lambdas index without bounds checks, and short-circuiting
    // keeps them off files shorter than the 54 header bytes.
    if (f.size() < 54 || f[0] != 'B' || f[1] != 'M' || u32(14) != 40 || u16(28) != 32 || u32(30) != 0)
        throw std::runtime_error(path + ": not a 32-bit BI_RGB bitmap");
    BmpPixels out;
    out.width = int32_t(u32(18));
    out.height = int32_t(u32(22));
    const uint32_t offset = u32(10);
    // Also rejects top-down bitmaps, whose height is negative, and caps the pixel block at 64 MiB.
    if (out.width <= 0 || out.height <= 0 || out.width > 4096 || out.height > 4096)
        throw std::runtime_error(path + ": unexpected size");
    const size_t n = size_t(out.width) * size_t(out.height) * 4;
    // Comparing the offset first keeps the unsigned subtraction from wrapping.
    if (offset > f.size() || f.size() - offset < n) throw std::runtime_error(path + ": truncated");
    out.bytes.assign(f.begin() + std::ptrdiff_t(offset), f.begin() + std::ptrdiff_t(offset + n));
    return out;
}

}  // namespace tex
