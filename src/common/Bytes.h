// Bytes.h: little-endian fields read from file bytes (drawings, the resource pack, bitmaps),
// whatever the machine's own byte order and the field's alignment. The caller has checked
// that the field lies inside its buffer.
#pragma once

#include <cstdint>
#include <cstring>

inline uint16_t ReadU16LE(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

inline uint32_t ReadU32LE(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
           (uint32_t(p[3]) << 24);
}

inline int32_t ReadI32LE(const uint8_t* p) { return int32_t(ReadU32LE(p)); }

inline double ReadF64LE(const uint8_t* p) {
    const uint64_t bits = uint64_t(ReadU32LE(p)) | (uint64_t(ReadU32LE(p + 4)) << 32);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}
