// Headless.cpp: `--render drawing.Ent out.png [--size WxH]`, the render without a window.
//
// Reads the drawing file into records of its own, runs the pure render (Knotwork.h) with the
// size asked for as the screen, and writes the picture as PNG. No platform, no window and none
// of the editor's state is involved. The drawing file is read here with every count and point
// number checked: a command line meets files that the editor never wrote.
#include "render/Headless.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "model/Tables.h"
#include "render/Knotwork.h"
#include "render/Png.h"
#include "render/Texts.h"

namespace {

constexpr int32_t kLargestSide = 8192;   // 256 MB of picture at most
constexpr int32_t kFileHeader = 16;

void Fail(const char* text, const std::string& detail) {
    std::fprintf(stderr, "%s%s\n", text, detail.c_str());
}

// "1920x1080" → size; false unless both are whole numbers in 1..kLargestSide.
bool ParseSize(const std::string& text, IntSize& size) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    long values[2];
    const std::string parts[2] = {text.substr(0, x), text.substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        if (parts[i].size() > 6 || parts[i].find_first_not_of("0123456789") != std::string::npos)
            return false;
        values[i] = std::strtol(parts[i].c_str(), nullptr, 10);
        if (values[i] < 1 || values[i] > kLargestSide) return false;
    }
    size = {int32_t(values[0]), int32_t(values[1])};
    return true;
}

int32_t ReadInt32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}

// A drawing as its file holds it, numbered from 1 (slot 0 zero).
struct DrawingFileRecords {
    std::vector<LineRecord> L;
    std::vector<PointRecord> P;
    int32_t lineCount = 0, pointCount = 0;
};

enum class ReadResult { Loaded, Missing, Refused };

// The drawing file into `drawing`: the 16-byte header (lines, 256, points, 64), the line
// records, the point records. Refused unless the counts fit the editor's tables, the file
// holds every record and every line joins two existing points; `drawing` is then unchanged.
ReadResult ReadDrawingFile(const std::string& path, DrawingFileRecords& drawing) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return ReadResult::Missing;
    uint8_t header[kFileHeader];
    const bool headerRead = std::fread(header, 1, kFileHeader, f) == size_t(kFileHeader);
    const int32_t lines = headerRead ? ReadInt32(header) : -1;
    const int32_t points = headerRead ? ReadInt32(header + 8) : -1;
    if (!headerRead || ReadInt32(header + 4) != int32_t(sizeof(LineRecord)) ||
        ReadInt32(header + 12) != int32_t(sizeof(PointRecord)) || lines < 0 ||
        lines > kTableCapacity || points < 0 || points > kTableCapacity) {
        std::fclose(f);
        return ReadResult::Refused;
    }
    std::vector<LineRecord> lineRecords(size_t(lines) + 1);
    std::vector<PointRecord> pointRecords(size_t(points) + 1);
    const bool complete =
        std::fread(&lineRecords[1], sizeof(LineRecord), size_t(lines), f) == size_t(lines) &&
        std::fread(&pointRecords[1], sizeof(PointRecord), size_t(points), f) == size_t(points);
    std::fclose(f);
    if (!complete) return ReadResult::Refused;
    for (int32_t i = 1; i <= lines; ++i) {
        const LineRecord& r = lineRecords[size_t(i)];
        if (r.startPoint < 1 || r.startPoint > points || r.endPoint < 1 || r.endPoint > points)
            return ReadResult::Refused;
    }
    drawing.L = std::move(lineRecords);
    drawing.P = std::move(pointRecords);
    drawing.lineCount = lines;
    drawing.pointCount = points;
    return ReadResult::Loaded;
}

int RenderToPng(const std::string& drawingPath, const std::string& picturePath, IntSize screen) {
    DrawingFileRecords file;
    switch (ReadDrawingFile(drawingPath, file)) {
        case ReadResult::Missing: Fail(RenderTexts::kMissingFile, drawingPath); return 1;
        case ReadResult::Refused: Fail(RenderTexts::kRefusedFile, drawingPath); return 1;
        case ReadResult::Loaded: break;
    }
    RenderDrawing drawing;
    drawing.L = std::move(file.L);
    drawing.P = std::move(file.P);
    drawing.lineCount = file.lineCount;
    drawing.pointCount = file.pointCount;
    const KnotworkPicture picture = RenderKnotwork(std::move(drawing), screen);
    switch (picture.outcome) {
        case RenderOutcome::CannotBeFitted:
            Fail(RenderTexts::kNothingToRender, drawingPath);
            return 1;
        case RenderOutcome::Stopped: Fail(RenderTexts::kRenderStopped, drawingPath); return 1;
        case RenderOutcome::Finished: break;
    }
    if (!WritePng(picturePath, picture.bitmap.data(), picture.frame.width, picture.frame.height)) {
        Fail(RenderTexts::kPngFailed, picturePath);
        return 1;
    }
    return 0;
}

}  // namespace

int RunHeadlessRender(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--render") args.erase(args.begin());
    IntSize screen{1920, 1080};
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string size;
        if (args[i] == "--size") {
            if (i + 1 >= args.size()) {
                Fail(RenderTexts::kBadSize, "");
                return 2;
            }
            size = args[++i];
        } else if (args[i].rfind("--size=", 0) == 0) {
            size = args[i].substr(7);
        } else {
            files.push_back(args[i]);
            continue;
        }
        if (!ParseSize(size, screen)) {
            Fail(RenderTexts::kBadSize, size);
            return 2;
        }
    }
    if (files.size() != 2) {
        Fail(RenderTexts::kUsage, "");
        return 2;
    }
    return RenderToPng(files[0], files[1], screen);
}
