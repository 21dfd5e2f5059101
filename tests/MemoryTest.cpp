// Blocks in large pages (common/Memory.h): each, below and above the size from which large
// pages are asked, comes zero and can be written whole; blocks taken together never overlap;
// and a vector with LargePagesAllocator keeps its elements as it grows past that size.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "common/Memory.h"

TEST(MemoryTest, LargePageBlocksAreZeroWritableWholeAndApart) {
    const size_t sizes[] = {1, 4096, kLargePagesFrom - 1, kLargePagesFrom,
                            (size_t(3) << 20) + 5, size_t(4) << 20};
    std::vector<uint8_t*> blocks;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        SCOPED_TRACE(sizes[i]);
        uint8_t* block = static_cast<uint8_t*>(MapLargePages(sizes[i]));
        ASSERT_NE(block, nullptr);
        size_t nonZero = 0;
        for (size_t k = 0; k < sizes[i]; ++k) nonZero += block[k] != 0;
        EXPECT_EQ(nonZero, 0u);
        for (size_t k = 0; k < sizes[i]; ++k) block[k] = uint8_t(i + 1);
        blocks.push_back(block);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        size_t changed = 0;
        for (size_t k = 0; k < sizes[i]; ++k) changed += blocks[i][k] != uint8_t(i + 1);
        EXPECT_EQ(changed, 0u) << "another block was written over this one";
        UnmapLargePages(blocks[i], sizes[i]);
    }
}

TEST(MemoryTest, LargePagesVectorKeepsItsElementsAsItGrows) {
    std::vector<uint32_t, LargePagesAllocator<uint32_t>> v;
    const uint32_t count = uint32_t(3 * kLargePagesFrom / sizeof(uint32_t));
    for (uint32_t k = 0; k < count; ++k) v.push_back(k * 2654435761u);
    size_t wrong = 0;
    for (uint32_t k = 0; k < count; ++k) wrong += v[k] != k * 2654435761u;
    EXPECT_EQ(wrong, 0u);
    v.assign(5, 7);
    EXPECT_EQ(v, (std::vector<uint32_t, LargePagesAllocator<uint32_t>>(5, 7)));
}
