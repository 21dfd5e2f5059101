// Inputs the fuzz targets (fuzz/) found faults with, kept as plain tests so that the normal
// and the sanitized suites both hold them. Each row names what went wrong.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "state/BitmapFiles.h"

namespace {

std::vector<uint8_t> CurHeader(uint32_t imageSize, uint32_t imageAt, size_t fileSize) {
    std::vector<uint8_t> b(fileSize, 0);
    b[2] = 2;   // type: cursor
    b[4] = 1;   // one image
    for (int k = 0; k < 4; ++k) {
        b[6 + 8 + k] = uint8_t(imageSize >> (8 * k));
        b[6 + 12 + k] = uint8_t(imageAt >> (8 * k));
    }
    return b;
}

}  // namespace

TEST(FuzzFindingsTest, CursorImageTooShortForItsHeaderIsRefused) {
    // The image offset pointed at the last bytes of the file: the size of the image header
    // was read past the end before anything checked that a header fits there.
    const struct {
        uint32_t imageSize, imageAt;
        size_t fileSize;
    } cases[] = {
        {0, 74, 75},   // one byte left
        {1, 72, 75},   // three bytes left
        {0, 40, 79},   // 39 bytes: less than a header
    };
    for (const auto& c : cases) {
        DecodedBitmap out;
        EXPECT_FALSE(DecodeCur(CurHeader(c.imageSize, c.imageAt, c.fileSize), out))
            << "image at " << c.imageAt << " of " << c.fileSize;
    }
}
