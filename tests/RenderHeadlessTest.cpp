// Rendering a drawing file to PNG from the command line, and the PNG writer itself (checked
// by a small independent decoder).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/DrawingFile.h"
#include "platform/Platform.h"
#include "render/Headless.h"
#include "render/Png.h"
#include "render/Render.h"
#include "shell/Startup.h"
#include "support/EditorFixture.h"

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// An independent PNG reader: chunks, zlib with stored and fixed-Huffman blocks, filter "none"
// ---------------------------------------------------------------------------------------------

uint32_t BigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

struct BitReader {
    const std::vector<uint8_t>& in;
    size_t pos;
    int bit = 0;
    bool failed = false;
    int Bit() {
        if (pos >= in.size()) {
            failed = true;
            return 0;
        }
        const int b = (in[pos] >> bit) & 1;
        if (++bit == 8) {
            bit = 0;
            ++pos;
        }
        return b;
    }
    uint32_t Bits(int n) {   // least significant first
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= uint32_t(Bit()) << i;
        return v;
    }
    uint32_t Code(int n) {   // most significant first
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 1) | uint32_t(Bit());
        return v;
    }
};

bool Inflate(const std::vector<uint8_t>& z, std::vector<uint8_t>& out) {
    static const int lengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    if (z.size() < 6 || (z[0] * 256 + z[1]) % 31 != 0 || (z[0] & 15) != 8) return false;
    BitReader r{z, 2};
    for (bool last = false; !last;) {
        last = r.Bits(1);
        const int type = int(r.Bits(2));
        if (type == 0) {
            if (r.bit) {
                r.bit = 0;
                ++r.pos;
            }
            if (r.pos + 4 > z.size()) return false;
            const size_t len = z[r.pos] | z[r.pos + 1] << 8;
            r.pos += 4;
            if (r.pos + len > z.size()) return false;
            out.insert(out.end(), z.begin() + long(r.pos), z.begin() + long(r.pos + len));
            r.pos += len;
            continue;
        }
        if (type != 1) return false;
        for (;;) {
            uint32_t c = r.Code(7);
            int symbol;
            if (c <= 0x17) symbol = 256 + int(c);
            else {
                c = (c << 1) | uint32_t(r.Bit());
                if (c >= 0x30 && c <= 0xBF) symbol = int(c) - 0x30;
                else if (c >= 0xC0 && c <= 0xC7) symbol = 280 + int(c) - 0xC0;
                else symbol = 144 + int(((c << 1) | uint32_t(r.Bit())) - 0x190);
            }
            if (r.failed || symbol > 285) return false;
            if (symbol < 256) {
                out.push_back(uint8_t(symbol));
                continue;
            }
            if (symbol == 256) break;
            const int l = symbol - 257;
            const int length = lengthBase[l] + int(r.Bits(lengthExtra[l]));
            const int d = int(r.Code(5));
            if (d > 29) return false;
            const int extra = d < 4 ? 0 : d / 2 - 1;
            const int base = d < 4 ? d + 1 : ((2 + (d & 1)) << extra) + 1;
            const size_t distance = size_t(base) + r.Bits(extra);
            if (distance > out.size()) return false;
            for (int k = 0; k < length; ++k) out.push_back(out[out.size() - distance]);
        }
    }
    if (r.bit) ++r.pos;
    if (r.pos + 4 > z.size()) return false;
    return BigEndian(&z[r.pos]) == Adler32(out.data(), out.size());
}

struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgbRows;   // rows top-down, each a filter byte and RGB
};

bool ReadPng(const std::vector<uint8_t>& png, Picture& picture) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature, signature + 8, png.begin())) return false;
    std::vector<uint8_t> idat;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t n = BigEndian(&png[at]);
        if (at + 12 + n > png.size()) return false;
        if (BigEndian(&png[at + 8 + n]) != Crc32(&png[at + 4], n + 4)) return false;
        const std::string type(png.begin() + long(at + 4), png.begin() + long(at + 8));
        if (type == "IHDR") {
            picture.width = BigEndian(&png[at + 8]);
            picture.height = BigEndian(&png[at + 12]);
            if (png[at + 16] != 8 || png[at + 17] != 2) return false;
        } else if (type == "IDAT") {
            idat.insert(idat.end(), png.begin() + long(at + 8), png.begin() + long(at + 8 + n));
        } else if (type == "IEND") {
            return Inflate(idat, picture.rgbRows) &&
                   picture.rgbRows.size() == size_t(picture.height) * (picture.width * 3 + 1);
        }
        at += 12 + n;
    }
    return false;
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// ---------------------------------------------------------------------------------------------
// Drawing files
// ---------------------------------------------------------------------------------------------

void PutInt32(std::vector<uint8_t>& out, int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

// The bytes of a drawing file: header, line records, point records.
std::vector<uint8_t> DrawingBytes(const std::vector<std::pair<double, double>>& points,
                                  const std::vector<std::pair<int, int>>& lines,
                                  int32_t lineSize = 256, int32_t pointSize = 64) {
    std::vector<uint8_t> out;
    PutInt32(out, int32_t(lines.size()));
    PutInt32(out, lineSize);
    PutInt32(out, int32_t(points.size()));
    PutInt32(out, pointSize);
    for (auto [a, b] : lines) {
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

class RenderHeadlessTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        dir = fs::temp_directory_path() /
              ("tressalor-render-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        EditorTest::TearDown();
    }
    fs::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
        return path;
    }
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"tressalor", "--render"});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        return RunHeadlessRender(int(argv.size()), argv.data());
    }
    fs::path dir;
};

// Every pixel of a PNG against a 32-bit bottom-up bitmap of the same size.
void ExpectSamePicture(const Picture& picture, const std::vector<uint8_t>& bitmap, int32_t width,
                       int32_t height) {
    ASSERT_EQ(picture.width, uint32_t(width));
    ASSERT_EQ(picture.height, uint32_t(height));
    ASSERT_EQ(bitmap.size(), size_t(width) * size_t(height) * 4);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = &picture.rgbRows[size_t(y) * (size_t(width) * 3 + 1)];
        ASSERT_EQ(row[0], 0);
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* px = &bitmap[4 * (size_t(x) + size_t(height - 1 - y) * size_t(width))];
            ASSERT_EQ(row[1 + 3 * x], px[2]) << x << ", " << y;
            ASSERT_EQ(row[2 + 3 * x], px[1]);
            ASSERT_EQ(row[3 + 3 * x], px[0]);
        }
    }
}

TEST_F(RenderHeadlessTest, RendersTheSquareLikeRenduSimpleOnAScreenOfThatSize) {
    const fs::path drawing = Write("square.Ent", DrawingBytes({{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                                                              {{1, 2}, {2, 3}, {3, 4}, {4, 1}}));
    const fs::path png = dir / "square.png";
    ASSERT_EQ(Run({drawing.string(), png.string(), "--size", "300x200"}), 0);
    Picture picture;
    ASSERT_TRUE(ReadPng(ReadFile(png), picture));
    EXPECT_EQ(picture.width, 200u);   // the square's box is square: the height decides
    EXPECT_EQ(picture.height, 200u);

    // The same drawing rendered by the menu command on a 300 × 200 screen.
    fake.screen = {300, 200};
    MakeDrawing({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    RenderSimpleCommand();
    ASSERT_EQ(Render.RenderFinished, 255);
    ExpectSamePicture(picture, Render.RenderBitmap, Render.RenderWidth, Render.RenderHeight);
}

TEST_F(RenderHeadlessTest, DefaultSizeIsFullHd) {
    const fs::path drawing = Write("wide.Ent", DrawingBytes({{0, 0}, {40, 0}}, {{1, 2}}));
    ASSERT_EQ(Run({drawing.string(), (dir / "wide.png").string()}), 0);
    Picture picture;
    ASSERT_TRUE(ReadPng(ReadFile(dir / "wide.png"), picture));
    EXPECT_EQ(picture.width, 1620u);   // box 120 × 80 on 1920 × 1080: the height decides
    EXPECT_EQ(picture.height, 1080u);
}

// The command line reads the file into records of its own and runs the pure render: the
// editor's tables, its render state, its platform and its windows are left as they were.
TEST_F(RenderHeadlessTest, LeavesTheEditorAlone) {
    MakeDrawing({{0, 0}, {5, 5}, {9, 1}}, {{2, 1}, {2, 3}});
    Tables.L[1].kindStartPos = 99;
    Render.RenderWidth = 7;
    Render.RenderBitmap.assign(4 * 7, 1);
    Render.generation = 41;
    const std::vector<LineRecord> lines(Tables.L.begin(), Tables.L.begin() + 4);
    const std::vector<PointRecord> points(Tables.P.begin(), Tables.P.begin() + 5);
    const std::string windowCaption = fake.windows[5].caption;

    const fs::path drawing = Write("square.Ent", DrawingBytes({{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                                                              {{1, 2}, {3, 2}, {3, 4}, {4, 1}}));
    ASSERT_EQ(Run({drawing.string(), (dir / "square.png").string(), "--size", "64x64"}), 0);

    EXPECT_EQ(&Plat(), &fake);
    EXPECT_EQ(Tables.lineCount, 2);
    EXPECT_EQ(Tables.pointCount, 3);
    EXPECT_EQ(std::memcmp(lines.data(), Tables.L.data(), lines.size() * sizeof(LineRecord)), 0);
    EXPECT_EQ(std::memcmp(points.data(), Tables.P.data(), points.size() * sizeof(PointRecord)), 0);
    EXPECT_EQ(Render.RenderWidth, 7);
    EXPECT_EQ(Render.RenderBitmap, std::vector<uint8_t>(4 * 7, 1));
    EXPECT_EQ(Render.generation, 41u);
    EXPECT_EQ(Render.RenderActive, 0);
    EXPECT_EQ(fake.windows[5].caption, windowCaption);
    EXPECT_FALSE(fake.windows[5].visible);
    EXPECT_EQ(fake.processEventsCalls, 0);
}

TEST_F(RenderHeadlessTest, BadArgumentsMissingAndRefusedFilesFailClearly) {
    const fs::path good = Write("good.Ent", DrawingBytes({{0, 0}, {10, 0}}, {{1, 2}}));
    std::vector<uint8_t> shortFile = DrawingBytes({{0, 0}, {10, 0}}, {{1, 2}});
    shortFile.resize(shortFile.size() - 1);
    std::vector<uint8_t> hugeCount = DrawingBytes({{0, 0}, {10, 0}}, {{1, 2}});
    hugeCount[0] = 0xFF;
    hugeCount[3] = 0x7F;
    const fs::path png = dir / "out.png";
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"no picture name", {good.string()}, 2},
        {"size without numbers", {good.string(), png.string(), "--size", "big"}, 2},
        {"size of zero", {good.string(), png.string(), "--size", "0x100"}, 2},
        {"size too large", {good.string(), png.string(), "--size", "100000x100"}, 2},
        {"size missing", {good.string(), png.string(), "--size"}, 2},
        {"missing file", {(dir / "none.Ent").string(), png.string()}, 1},
        {"line record size", {Write("l.Ent", DrawingBytes({{0, 0}, {1, 0}}, {{1, 2}}, 255)).string(), png.string()}, 1},
        {"point record size", {Write("p.Ent", DrawingBytes({{0, 0}, {1, 0}}, {{1, 2}}, 256, 65)).string(), png.string()}, 1},
        {"file shorter than its counts", {Write("s.Ent", shortFile).string(), png.string()}, 1},
        {"count beyond the tables", {Write("h.Ent", hugeCount).string(), png.string()}, 1},
        {"line to a missing point", {Write("m.Ent", DrawingBytes({{0, 0}, {1, 0}}, {{1, 3}})).string(), png.string()}, 1},
        {"empty file", {Write("e.Ent", {}).string(), png.string()}, 1},
        {"coordinate not a number", {Write("c.Ent", DrawingBytes({{0, 0}, {1e308 * 10, 0}}, {{1, 2}})).string(), png.string()}, 1},
        {"a folder", {dir.string(), png.string()}, 1},
        {"no lines", {Write("n.Ent", DrawingBytes({{0, 0}}, {})).string(), png.string()}, 1},
        {"picture not writable", {good.string(), (dir / "no-such-folder" / "x.png").string()}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        const int status = Run(c.args);
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(fs::exists(png));
    }
    EXPECT_EQ(Run({"--size=64x48", good.string(), png.string()}), 0);
    EXPECT_TRUE(fs::exists(png));
}

// A drawing that cannot be fitted into a picture gives none, and the message says why.
TEST_F(RenderHeadlessTest, DrawingsThatCannotBeFittedFailAndSayWhy) {
    const struct {
        const char* what;
        double side;
        const char* says;
    } cases[] = {
        {"points at one place", 0, "Rien à dessiner : "},
        {"a square whose squared sides underflow", 1e-160, "Dessin trop petit pour le rendu "},
        {"a square whose squared sides overflow", 1e200, "Dessin trop grand pour le rendu "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path drawing =
            Write("unfit.Ent", DrawingBytes({{0, 0}, {c.side, 0}, {c.side, c.side}, {0, c.side}},
                                            {{1, 2}, {2, 3}, {3, 4}, {4, 1}}));
        const fs::path png = dir / "unfit.png";
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run({drawing.string(), png.string(), "--size", "64x64"}), 1);
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
        EXPECT_NE(error.find(drawing.string()), std::string::npos);
        EXPECT_FALSE(fs::exists(png));
    }
}

TEST_F(RenderHeadlessTest, SampleDrawingsRenderAsTheMenuCommandRendersThem) {
    // The triangle has 6 pieces; a reversed copy whose corner size differs from its twin's in
    // the last bit is kept and drawn twice, so up to 12 are stored. The trellis's 20 lines
    // offer at most 80.
    const struct {
        const char* file;
        int fewest, most;
    } samples[] = {{"lone-line.Ent", 2, 2},
                   {"triangle.Ent", 6, 12},
                   {"square.Ent", 8, 8},
                   {"treillis.Ent", 40, 80}};
    fake.screen = {240, 240};
    for (const auto& s : samples) {
        SCOPED_TRACE(s.file);
        const std::string file = std::string(TRESSALOR_TEST_DATA) + "/" + s.file;
        const fs::path png = dir / (std::string(s.file) + ".png");
        ASSERT_EQ(Run({file, png.string(), "--size", "240x240"}), 0);
        Picture picture;
        ASSERT_TRUE(ReadPng(ReadFile(png), picture));

        ResetRenderState();
        ASSERT_TRUE(LoadDrawing(file));
        RenderSimpleCommand();
        ASSERT_EQ(Render.RenderFinished, 255);
        EXPECT_GE(Render.SegmentCount, s.fewest);
        EXPECT_LE(Render.SegmentCount, s.most);
        ExpectSamePicture(picture, Render.RenderBitmap, Render.RenderWidth, Render.RenderHeight);
    }
}

TEST(PngTest, ChecksumsOfKnownTexts) {
    const std::string text = "123456789";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    EXPECT_EQ(Crc32(bytes, text.size()), 0xCBF43926u);
    EXPECT_EQ(Adler32(bytes, text.size()), 0x091E01DEu);
    EXPECT_EQ(Adler32(nullptr, 0), 1u);
}

TEST(PngTest, CompressionRoundTripsRunsNoiseAndLongDistances) {
    std::vector<uint8_t> raw;
    uint32_t seed = 12345;
    for (int i = 0; i < 70000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int part = (i / 5000) % 3;
        raw.push_back(part == 0 ? 0 : part == 1 ? uint8_t(seed >> 24) : uint8_t(i % 7));
    }
    for (const std::vector<uint8_t>& input : {std::vector<uint8_t>{}, std::vector<uint8_t>{42}, raw}) {
        std::vector<uint8_t> out;
        ASSERT_TRUE(Inflate(ZlibCompress(input), out));
        EXPECT_EQ(out, input);
    }
    EXPECT_LT(ZlibCompress(std::vector<uint8_t>(100000, 0)).size(), 1000u);
}

}  // namespace
