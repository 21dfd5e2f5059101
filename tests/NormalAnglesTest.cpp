// The painter's store of normal angles (render/NormalAngles.h) against the angle, sine and
// cosine taken afresh, bit for bit, over tangents that share their x or their y with many
// others (so that tangents meet in one slot with one coordinate the same), zeros of either
// sign, and tangents met again after others have taken their slot.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/NormalAngles.h"

TEST(NormalAnglesTest, GivesTheAnglesTakenAfreshBitForBit) {
    std::vector<double> coordinates = {0.0, -0.0, 1.0, -1.0, 1e-300, 3.5, -2.25};
    uint64_t state = 0x2545f4914f6cdd1dull;
    while (coordinates.size() < 90) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        coordinates.push_back(double(int64_t(state >> 11) % 2000001 - 1000000) / 3e4);
    }
    NormalAngles angles;
    size_t wrong = 0, taken = 0;
    for (int round = 0; round < 2; ++round) {
        for (double x : coordinates) {
            for (double y : coordinates) {
                const Vec2 t{x, y};
                const double phi = SegmentAngle(0, 0, x, y) + kHalfPi;
                const NormalAngles::SineCosine got = angles.Of(t);
                wrong += std::bit_cast<uint64_t>(got.sin) != std::bit_cast<uint64_t>(std::sin(phi)) ||
                         std::bit_cast<uint64_t>(got.cos) != std::bit_cast<uint64_t>(std::cos(phi));
                ++taken;
            }
        }
    }
    EXPECT_EQ(wrong, 0u) << "of " << taken;
}
