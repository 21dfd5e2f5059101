// NormalAngles.h: the sine and cosine of the normal of a band's section, kept by tangent.
//
// The painter (Bands.cpp) takes a section as the rules make it from the angle of the step's
// tangent: φ = SegmentAngle(0, 0, t) + π/2, then sin φ and cos φ. The tangents of a drawing's
// pieces repeat (a lattice of 10k lines has 300,000 such sections and 2,500 tangents between
// them), so the three functions are taken once for each tangent and kept by its exact bits:
// the same numbers in give the same numbers out.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/Geometry.h"

class NormalAngles {
public:
    struct SineCosine {
        double sin, cos;
    };
    // sin φ and cos φ for the tangent t, as the rules compute them.
    SineCosine Of(Vec2 t) {
        const uint64_t x = std::bit_cast<uint64_t>(t.x), y = std::bit_cast<uint64_t>(t.y);
        if (entries_.empty()) entries_.resize(kEntries);
        const uint64_t h = (x ^ (y * 0x9e3779b97f4a7c15ull)) * 0xbf58476d1ce4e5b9ull;
        Entry& e = entries_[size_t(h >> (64 - kEntryBits))];
        if (!e.used || e.x != x || e.y != y) {
            const double phi = SegmentAngle(0, 0, t.x, t.y) + kHalfPi;
            e = {x, y, {std::sin(phi), std::cos(phi)}, true};
        }
        return e.value;
    }

private:
    static constexpr int kEntryBits = 12;   // one slot a tangent, the last one met kept
    static constexpr size_t kEntries = size_t(1) << kEntryBits;
    struct Entry {
        uint64_t x = 0, y = 0;
        SineCosine value{0, 0};
        bool used = false;
    };
    std::vector<Entry> entries_;   // made at the first section
};
