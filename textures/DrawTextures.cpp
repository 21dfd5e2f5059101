// DrawTextures.cpp: the build-time generator of the interface pictures.
//
//   draw_textures <program folder> [--sheet <file.png>]
//
// Writes <program folder>/Textures/ (the 52 bitmaps and the 6 cursors) and the pack
// <program folder>/tressalor.res made from those bitmaps, in the order of the list the program
// asks for them by (state/PackEntries.h). --sheet also writes a contact sheet of every picture
// enlarged four times, for looking at them.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ImageFiles.h"
#include "Pack.h"
#include "Pictures.h"
#include "state/PackEntries.h"

namespace {

using namespace tex;

// The drawn bitmaps in the pack's order. Every entry of the list must have been drawn and every
// drawn bitmap must be in the list: the program asks for no other, and would miss a left-out one.
std::vector<NamedPicture> InPackOrder(std::vector<NamedPicture> drawn) {
    std::vector<NamedPicture> ordered;
    for (const char* entry : kPackEntries) {
        const auto it = std::find_if(drawn.begin(), drawn.end(), [&](const NamedPicture& b) {
            return "/Textures/" + b.file == entry;
        });
        if (it == drawn.end()) throw std::runtime_error(std::string("no picture drawn for ") + entry);
        ordered.push_back(std::move(*it));
        drawn.erase(it);
    }
    if (!drawn.empty()) throw std::runtime_error(drawn.front().file + " is not in the pack's list");
    return ordered;
}

// Every picture x4 on the panel grey, a row per group (bitmaps in pack order); the cursors last,
// on a checkerboard so that their transparency shows.
Picture ContactSheet(const std::vector<NamedPicture>& bitmaps, const std::vector<NamedCursor>& cursors) {
    constexpr int kScale = 4, kGap = 16, kWidth = 1600;
    struct Placed {
        const Picture* picture;
        int x, y;
        bool checker;
    };
    std::vector<Placed> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    auto newRow = [&] {
        if (x == kGap) return;
        x = kGap;
        y += rowHeight + kGap;
        rowHeight = 0;
    };
    auto place = [&](const Picture& p, bool checker) {
        if (x + p.width * kScale > kWidth) newRow();
        placed.push_back({&p, x, y, checker});
        x += p.width * kScale + kGap;
        rowHeight = std::max(rowHeight, p.height * kScale);
    };
    for (size_t k = 0; k < bitmaps.size(); ++k) {
        const int at = int(k);
        if (at == kPackRenderButtons || at == kPackCheckBoxes ||
            (at >= kPackToolButtons && (at - kPackToolButtons) % 9 == 0))   // three tools a row
            newRow();
        place(bitmaps[k].picture, false);
    }
    newRow();
    for (const NamedCursor& c : cursors) place(c.picture, true);
    newRow();

    Picture sheet(kWidth, y, Rgb(240, 240, 240));
    for (const Placed& at : placed)
        for (int py = 0; py < at.picture->height * kScale; ++py)
            for (int px = 0; px < at.picture->width * kScale; ++px) {
                Rgba& dst = sheet.At(at.x + px, at.y + py);
                if (at.checker) dst = ((px / 32 + py / 32) % 2) ? Rgb(90, 90, 90) : Rgb(245, 245, 245);
                else dst = kPanelGrey;
                Over(dst, at.picture->At(px / kScale, py / kScale), 1.0f);
            }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, sheetPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sheet" && i + 1 < argc) sheetPath = argv[++i];
        else if (outDir.empty()) outDir = arg;
        else {
            outDir.clear();   // too many arguments: show the usage
            break;
        }
    }
    if (outDir.empty()) {
        std::cerr << "usage: draw_textures <program folder> [--sheet <file.png>]\n";
        return 2;
    }
    try {
        const std::filesystem::path root(outDir), textures = root / "Textures";
        std::filesystem::create_directories(textures);

        const std::vector<NamedPicture> bitmaps = InPackOrder(DrawBitmaps());
        std::vector<std::string> files;
        for (const NamedPicture& b : bitmaps) {
            files.push_back((textures / b.file).string());
            WriteBmp(files.back(), b.picture, kPanelGrey);
        }
        const std::vector<NamedCursor> cursors = DrawCursors();
        for (const NamedCursor& c : cursors) WriteCursor((textures / c.file).string(), c.picture, c.hotX, c.hotY);
        WritePack((root / "tressalor.res").string(), files);
        if (!sheetPath.empty()) WritePng(sheetPath, ContactSheet(bitmaps, cursors), kPanelGrey);
    } catch (const std::exception& e) {
        std::cerr << "draw_textures: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
