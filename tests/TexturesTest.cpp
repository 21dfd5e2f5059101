// The pictures drawn at build time: the files the program asks for, the pack that must hold
// them in the order the program asks for them, the sizes the layouts rely on, the cursors.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kBuild = TRESSALOR_BUILD_DIR;

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return b[at] | uint32_t(b[at + 1]) << 8; }
int32_t I32(const std::vector<uint8_t>& b, size_t at) { return int32_t(U16(b, at) | U16(b, at + 2) << 16); }

// Pack order with the sizes the layouts depend on; 0 leaves a size free. The knob may be
// narrower than 7 (the slider track leaves 7 pixels for it).
struct ExpectedBitmap {
    std::string file;
    int maxWidth, width, height;
};

std::vector<ExpectedBitmap> PackOrder() {
    std::vector<ExpectedBitmap> order;
    for (const char* arrow : {"Up", "Down"})
        for (const char* s : {"", "2", "3"}) order.push_back({std::string(arrow) + s + ".bmp", 0, 16, 11});
    order.push_back({"Section.bmp", 0, 0, 0});
    order.push_back({"RedPoint.bmp", 0, 0, 0});
    order.push_back({"Slider.bmp", 7, 0, 16});
    for (const char* s : {"", "_2", "_3"})
        for (const char* button : {"CopierRendu", "Agrandir", "Retrecir"})
            order.push_back({std::string(button) + s + ".bmp", 0, 40, 40});
    for (const char* check : {"Check.bmp", "Check2.bmp", "Uncheck.bmp", "Uncheck2.bmp"})
        order.push_back({check, 0, 0, 0});
    for (const char* tool : {"CreatePoint", "MovePoint", "FusionPoint", "DeletePoint", "CreateLine",
                             "MoveView", "Zoom", "GrilleCalage", "Duplication", "LineKind"})
        for (const char* s : {".Bmp", "_2.bmp", "_3.bmp"}) order.push_back({std::string(tool) + s, 0, 0, 0});
    return order;
}

}  // namespace

TEST(TexturesTest, PackHoldsEveryBitmapFileInRequestOrder) {
    const std::vector<ExpectedBitmap> order = PackOrder();
    const std::vector<uint8_t> pack = ReadAll(kBuild + "/tressalor.res");
    ASSERT_GE(pack.size(), 4u);
    ASSERT_EQ(I32(pack, 0), int32_t(order.size()));
    ASSERT_GE(pack.size(), 4 + 8 * order.size());

    std::vector<std::pair<int32_t, int32_t>> sizes;
    for (size_t k = 0; k < order.size(); ++k) {
        const ExpectedBitmap& e = order[k];
        SCOPED_TRACE(e.file);
        const std::vector<uint8_t> bmp = ReadAll(kBuild + "/Textures/" + e.file);
        ASSERT_GE(bmp.size(), 54u) << "missing or short";
        ASSERT_EQ(bmp[0], 'B');
        ASSERT_EQ(bmp[1], 'M');
        ASSERT_EQ(I32(bmp, 14), 40);     // BITMAPINFOHEADER
        ASSERT_EQ(U16(bmp, 28), 32u);    // bits a pixel
        ASSERT_EQ(I32(bmp, 30), 0);      // BI_RGB
        const int32_t w = I32(bmp, 18), h = I32(bmp, 22), pixels = I32(bmp, 10);
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);                 // positive: bottom-up rows
        const size_t n = size_t(w) * size_t(h) * 4;
        ASSERT_GE(bmp.size(), size_t(pixels) + n);
        for (size_t i = 3; i < n; i += 4) ASSERT_EQ(bmp[pixels + i], 0) << "fourth byte of pixel " << i / 4;

        if (e.width) {
            EXPECT_EQ(w, e.width);
        }
        if (e.height) {
            EXPECT_EQ(h, e.height);
        }
        if (e.maxWidth) {
            EXPECT_LE(w, e.maxWidth);
        }
        sizes.push_back({w, h});

        const int32_t offset = I32(pack, 4 + 8 * k);
        ASSERT_GE(offset, 0);
        ASSERT_GE(pack.size(), size_t(offset) + 8 + n);
        EXPECT_EQ(I32(pack, size_t(offset)), w);
        EXPECT_EQ(I32(pack, size_t(offset) + 4), h);
        EXPECT_EQ(0, std::memcmp(&pack[size_t(offset) + 8], &bmp[size_t(pixels)], n)) << "pixels differ";
    }
    // The unchecked boxes are drawn where the checked one was measured, and a toolbox button's
    // rectangle comes from its normal picture: the looks of one control share one size.
    for (size_t k = 19; k < 22; ++k) EXPECT_EQ(sizes[k], sizes[18]) << order[k].file;
    for (size_t k = 22; k < order.size(); k += 3) {
        EXPECT_EQ(sizes[k + 1], sizes[k]) << order[k + 1].file;
        EXPECT_EQ(sizes[k + 2], sizes[k]) << order[k + 2].file;
    }
}

TEST(TexturesTest, CursorsAre32By32WithAlphaAndAHotspotOnTheFigure) {
    for (const char* name : {"MoveView.cur", "Zoom.cur", "Arrow.cur", "Delete.cur", "MovePoint.cur", "LineKind.cur"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> cur = ReadAll(kBuild + "/Textures/" + name);
        const size_t image = 22, pixels = image + 40, maskBytes = 32 * 4;
        ASSERT_EQ(cur.size(), pixels + 32 * 32 * 4 + maskBytes);
        EXPECT_EQ(U16(cur, 2), 2u);      // cursor
        EXPECT_EQ(U16(cur, 4), 1u);      // one image
        EXPECT_EQ(cur[6], 32);
        EXPECT_EQ(cur[7], 32);
        EXPECT_EQ(I32(cur, 18), int32_t(image));
        EXPECT_EQ(I32(cur, image + 4), 32);
        EXPECT_EQ(I32(cur, image + 8), 64);   // colour rows and mask rows
        EXPECT_EQ(U16(cur, image + 14), 32u);

        const uint32_t hotX = U16(cur, 10), hotY = U16(cur, 12);
        ASSERT_LT(hotX, 32u);
        ASSERT_LT(hotY, 32u);
        auto alpha = [&](uint32_t x, uint32_t y) { return cur[pixels + ((31 - y) * 32 + x) * 4 + 3]; };
        EXPECT_GT(alpha(hotX, hotY), 0) << "hotspot off the figure";
        int transparent = 0, opaque = 0;
        for (uint32_t y = 0; y < 32; ++y)
            for (uint32_t x = 0; x < 32; ++x) {
                transparent += alpha(x, y) == 0;
                opaque += alpha(x, y) == 255;
                // The mask marks exactly the transparent pixels (leftmost pixel in the top bit).
                const bool masked = cur[pixels + 32 * 32 * 4 + (31 - y) * 4 + x / 8] & (0x80 >> (x % 8));
                ASSERT_EQ(masked, alpha(x, y) == 0) << x << "," << y;
            }
        EXPECT_GT(transparent, 0);
        EXPECT_GT(opaque, 0);
    }
}
