// Png.cpp: a minimal PNG writer (zlib stream with one fixed-Huffman deflate block).
#include "render/Png.h"

#include <cstdio>
#include <memory>

namespace {

// ---------------------------------------------------------------------------------------------
// Bits, least significant first, as deflate packs them
// ---------------------------------------------------------------------------------------------

struct BitWriter {
    std::vector<uint8_t>& out;
    // Bits not yet written, the oldest lowest; after each Put fewer than 8 remain, so adding 24
    // more still fits in 32.
    uint32_t buffer = 0;
    int count = 0;
    // The bits of the value above n must be zero, since they would be ORed into whatever is put
    // next.
    void Put(uint32_t bits, int n) {   // n ≤ 24
        buffer |= bits << count;
        count += n;
        while (count >= 8) {
            out.push_back(uint8_t(buffer));
            buffer >>= 8;
            count -= 8;
        }
    }
    // Huffman codes go most significant bit first.
    void PutCode(uint32_t code, int n) {
        // Put sends the lowest bit first, so the code is mirrored beforehand: 0x30 in 8 bits
        // (00110000) goes in as 0x0C (00001100).
        uint32_t reversed = 0;
        for (int i = 0; i < n; ++i) reversed |= ((code >> i) & 1) << (n - 1 - i);
        Put(reversed, n);
    }
    // Pads the last partial byte with zero bits; on a byte boundary it adds nothing.
    void Flush() {
        if (count > 0) out.push_back(uint8_t(buffer));
        buffer = 0;
        count = 0;
    }
};

// Takes literal bytes, the end of block (256, seven zero bits) and the length symbols from 257 up.
void PutLiteral(BitWriter& w, int v) {   // 0..287, the fixed code
    if (v < 144) w.PutCode(0x30 + v, 8);
    else if (v < 256) w.PutCode(0x190 + (v - 144), 9);
    else if (v < 280) w.PutCode(v - 256, 7);
    else w.PutCode(0xC0 + (v - 280), 8);
}

// Smallest length of each symbol from 257 on. Length 258 has its own last entry without extra
// bits, so the search from the top finds it before 227.
constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                   33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Needs a length of 3 to 258 and a distance of 1 to 32768, or the searches leave the tables.
// Length 20 at distance 100 gives symbol 269 with extra value 1 in 2 bits, then distance code 13
// with extra value 3 in 5 bits.
void PutMatch(BitWriter& w, int length, int distance) {
    int l = 28;
    while (kLengthBase[l] > length) --l;
    PutLiteral(w, 257 + l);
    w.Put(uint32_t(length - kLengthBase[l]), kLengthExtra[l]);
    int d = 29;
    while (kDistanceBase[d] > distance) --d;
    // The distance code is a Huffman code and goes in mirrored, while the extra bits after it are
    // a plain number, lowest bit first.
    w.PutCode(uint32_t(d), 5);
    w.Put(uint32_t(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// Also the greatest distance the tables can express: 24577 plus 13 extra bits reaches 32768.
constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kHashBits = 15;
constexpr int kMaxChain = 24;   // candidates tried per position: speed over the last percent

// Reads three bytes, so callers check that they exist. Different triples may share a hash; the
// byte comparison in ZlibCompress sorts them out.
uint32_t Hash3(const uint8_t* p) {
    return ((uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) * 2654435761u) >> (32 - kHashBits);
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// The length counts the data alone, but the CRC covers the type as well, hence the start taken
// after the length is written.
void PutChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    PutBigEndian(png, uint32_t(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBigEndian(png, Crc32(&png[start], png.size() - start));
}

}  // namespace

uint32_t Crc32(const uint8_t* bytes, size_t n) {
    static const auto table = [] {
        std::unique_ptr<uint32_t[]> t(new uint32_t[256]);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ bytes[i]) & 255] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Empty input gives 1. The remainders are taken once per run rather than per byte.
uint32_t Adler32(const uint8_t* bytes, size_t n) {
    uint32_t a = 1, b = 0;
    while (n > 0) {
        const size_t run = n < 5552 ? n : 5552;   // the sums stay below 2^32 over a run
        for (size_t i = 0; i < run; ++i) {
            a += *bytes++;
            b += a;
        }
        a %= 65521;
        b %= 65521;
        n -= run;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out = {0x78, 0x01};
    BitWriter w{out};
    w.Put(1, 1);   // the last block
    w.Put(1, 2);   // fixed Huffman codes
    const int n = int(raw.size());
    // head holds the newest position of each hash, and previous, a ring indexed by position modulo
    // the window, links it to the one before; -1 ends a chain.
    std::vector<int> head(size_t(1) << kHashBits, -1), previous(kWindow, -1);
    auto insert = [&](int i) {
        if (i + kMinMatch > n) return;
        const uint32_t h = Hash3(&raw[i]);
        previous[i % kWindow] = head[h];
        head[h] = i;
    };
    int i = 0;
    while (i < n) {
        int bestLength = 0, bestDistance = 0;
        if (i + kMinMatch <= n) {
            int candidate = head[Hash3(&raw[i])];
            const int limit = n - i < kMaxMatch ? n - i : kMaxMatch;
            // Position i is inserted only after this search, so distances are at least 1 and the
            // slot of a candidate exactly one window back is still its own.
            for (int chain = 0; candidate >= 0 && i - candidate <= kWindow && chain < kMaxChain;
                 ++chain) {
                // The match may run past i into the bytes it produces itself: a run of equal bytes
                // becomes one literal and matches at distance 1.
                int length = 0;
                while (length < limit && raw[candidate + length] == raw[i + length]) ++length;
                // Chains go from newest to oldest, so on equal lengths the nearest candidate
                // stays, which needs no more extra bits.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = i - candidate;
                    if (length == limit) break;
                }
                const int next = previous[candidate % kWindow];
                if (next >= candidate) break;   // the slot was reused by a newer position
                candidate = next;
            }
        }
        if (bestLength >= kMinMatch) {
            PutMatch(w, bestLength, bestDistance);
            // Positions inside the match are entered too, in rising order, so that later data can
            // match from the middle of it.
            for (int k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            PutLiteral(w, raw[i]);
            insert(i);
            ++i;
        }
    }
    PutLiteral(w, 256);   // end of block
    // The checksum starts on a whole byte and goes straight into out, so the pending bits must be
    // written first.
    w.Flush();
    PutBigEndian(out, Adler32(raw.data(), raw.size()));
    return out;
}

std::vector<uint8_t> EncodePng(const uint8_t* pixels, int32_t width, int32_t height) {
    std::vector<uint8_t> raw;
    raw.reserve((size_t(width) * 3 + 1) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        raw.push_back(0);   // filter: none
        // The bitmap's last row is the picture's top: with height 3, y = 0 reads row 2.
        const uint8_t* row = pixels + size_t(height - 1 - y) * size_t(width) * 4;
        for (int32_t x = 0; x < width; ++x) {
            raw.push_back(row[4 * x + 2]);
            raw.push_back(row[4 * x + 1]);
            raw.push_back(row[4 * x]);
        }
    }
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, uint32_t(width));
    PutBigEndian(header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});   // 8 bits, RGB, deflate, filters, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", ZlibCompress(raw));
    PutChunk(png, "IEND", {});
    return png;
}

bool WritePng(const std::string& path, const uint8_t* pixels, int32_t width, int32_t height) {
    // Checked before fopen, whose "wb" mode would empty an existing file.
    if (width < 1 || height < 1) return false;
    const std::vector<uint8_t> png = EncodePng(pixels, width, height);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Buffered bytes may reach the disk only at the close, so its result counts as well; the file
    // is closed even after a short write.
    const bool closed = std::fclose(f) == 0;
    return written && closed;
}
