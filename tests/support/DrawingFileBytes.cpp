/*
 * Builds a drawing file in memory as four 32-bit integers followed by raw record structs, and
 * loads stored samples the other way, through ReadDrawingFile into a RenderDrawing.
 */
#include "support/DrawingFileBytes.h"

#include <gtest/gtest.h>

#include "model/DrawingBytes.h"
#include "model/Tables.h"
#include "render/Knotwork.h"

namespace {

// Puts the low byte first whatever the host's byte order: 256 becomes 0, 1, 0, 0.
void PutInt32(std::vector<uint8_t>& out, int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> DrawingFileBytes(const std::vector<std::pair<double, double>>& points,
                                      const std::vector<std::pair<int, int>>& lines,
                                      int32_t lineSize, int32_t pointSize) {
    std::vector<uint8_t> out;
    PutInt32(out, int32_t(lines.size()));
    PutInt32(out, lineSize);
    PutInt32(out, int32_t(points.size()));
    PutInt32(out, pointSize);
    for (auto [a, b] : lines) {
        // The braces zero the fields not set below, since the whole struct is copied out.
        LineRecord r{};
        r.startPoint = a;
        r.endPoint = b;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&r);
        out.insert(out.end(), bytes, bytes + sizeof r);
    }
    for (auto [x, y] : points) {
        PointRecord p{};
        p.x = x;
        p.y = y;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&p);
        out.insert(out.end(), bytes, bytes + sizeof p);
    }
    return out;
}

RenderDrawing ReadSampleDrawing(const std::string& name) {
    DrawingRecords file;
    // An empty string means the read worked; EXPECT_EQ records a failure but lets the conversion
    // below go on.
    EXPECT_EQ(ReadDrawingFile(std::string(TRESSALOR_TEST_DATA) + "/" + name, file), "") << name;
    return DrawingOfRecords(std::move(file));
}
