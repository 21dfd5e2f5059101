// Headless.cpp: `--render drawing.Ent out.png [--size WxH]`, the render without a window.
//
// Reads the drawing file into records of its own with the editor's reader (every count, point
// number and coordinate checked: a command line meets files that the editor never wrote), runs
// the pure render (Knotwork.h) with the size asked for as the screen, and writes the picture
// as PNG. No platform, no window and none of the editor's state is involved.
#include "render/Headless.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "model/DrawingBytes.h"
#include "model/Tables.h"
#include "render/Knotwork.h"
#include "render/Png.h"
#include "render/Texts.h"

namespace {

constexpr int32_t kLargestSide = 8192;   // 256 MB of picture at most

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

// A refusal of the drawing reader, as a line of the terminal: its "\r\n" breaks become
// blanks.
std::string OnOneLine(const std::string& text) {
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            line += ' ';
            ++i;
        } else {
            line += text[i];
        }
    }
    return line;
}

const char* RefusalText(FitRefusal refusal) {
    switch (refusal) {
        case FitRefusal::TooSmall: return RenderTexts::kTooSmallToRender;
        case FitRefusal::TooLarge: return RenderTexts::kTooLargeToRender;
        case FitRefusal::None:
        case FitRefusal::NoLength: break;
    }
    return RenderTexts::kNothingToRender;
}

int RenderToPng(const std::string& drawingPath, const std::string& picturePath, IntSize screen) {
    // The editor's own reader: the command line accepts and refuses exactly what "Ouvrir" does.
    DrawingRecords file;
    const std::string refusal = ReadDrawingFile(drawingPath, file);
    if (!refusal.empty()) {
        Fail(OnOneLine(refusal).c_str(), drawingPath);
        return 1;
    }
    RenderDrawing drawing;
    drawing.L = std::move(file.L);
    drawing.P = std::move(file.P);
    drawing.lineCount = file.lineCount;
    drawing.pointCount = file.pointCount;
    const KnotworkPicture picture = RenderKnotwork(std::move(drawing), screen);
    switch (picture.outcome) {
        case RenderOutcome::CannotBeFitted:
            Fail(RefusalText(WhyNotFitted(picture.geometry.drawing.View())), drawingPath);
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
