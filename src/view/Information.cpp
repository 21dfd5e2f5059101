// Information.cpp: the text of the information window and its painting.
//
// ShowInformation → InformationText → one opaque 40-character line per "\r\n" piece → one
// line of blanks below the last and the rest of the window cleared (what a longer text left
// there) → Refresh.
#include "view/Information.h"

#include <cstdint>
#include <limits>

#include "common/Numbers.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "platform/Platform.h"
#include "view/Texts.h"
#include "view/View.h"

std::string InformationText(const std::string& extra) {
    using namespace ViewTexts;
    const uint64_t freeBytes = Plat().FreeMemoryBytes();
    const int64_t freeShown = freeBytes > uint64_t(std::numeric_limits<int64_t>::max())
                                  ? std::numeric_limits<int64_t>::max()
                                  : int64_t(freeBytes);
    std::string text = kViewCentredOn + Trim(NumberText(ViewTransform.offsetX)) + "," +
                       Trim(NumberText(ViewTransform.offsetY));
    text += kZoom + Trim(RoundedText(ViewTransform.zoom, 2));
    text += kLines + NumberText(Tables.lineCount);
    text += kPoints + NumberText(Tables.pointCount);
    text += kHistory + Trim(NumberText(UndoHistory.snapshotCount));
    text += kUndoMemory + Trim(NumberText(UndoHistory.snapshotBytes));
    text += kFreeMemory + Trim(NumberText(freeShown));
    if (!extra.empty()) text += kLineBreak + extra;
    return text;
}

std::string FitLine(const std::string& line, int length) {
    std::string out;
    int characters = 0;
    for (size_t i = 0; i < line.size();) {
        // A UTF-8 character is its lead byte and the continuation bytes (10xxxxxx) after it.
        size_t next = i + 1;
        while (next < line.size() && (uint8_t(line[next]) & 0xC0) == 0x80) ++next;
        if (characters == length) break;
        out.append(line, i, next - i);
        ++characters;
        i = next;
    }
    out.append(size_t(length - characters), ' ');
    return out;
}

void ShowInformation(const std::string& extra) {
    if (!Plat().IsVisible(kInfoWindow)) return;
    constexpr int kLeft = 4;
    const Colour black = Rgb(0, 0, 0);
    const Colour background = Plat().Background(kInfoWindow);
    const int h = Plat().TextHeight(kInfoWindow, "T");

    std::string text = InformationText(extra);
    int y = 0;
    const std::string breakMark = ViewTexts::kLineBreak;
    for (size_t at = text.find(breakMark); at != std::string::npos; at = text.find(breakMark)) {
        Plat().DrawText(kInfoWindow, kLeft, y, FitLine(text.substr(0, at), kInformationLineLength), black,
                        true, background);
        text.erase(0, at + breakMark.size());
        y += h;
    }
    Plat().DrawText(kInfoWindow, kLeft, y, FitLine(text, kInformationLineLength), black, true, background);
    Plat().DrawText(kInfoWindow, kLeft, y + h, std::string(kInformationLineLength, ' '), black, true,
                    background);
    // And everything under it: a text several lines shorter than the one before (a progress
    // line after the snapping status) would leave that one's last lines showing.
    const IntSize area = Plat().ClientSize(kInfoWindow);
    if (y + 2 * h < area.height)
        Plat().FillRect(kInfoWindow, 0, y + 2 * h, area.width - 1, area.height - 1, background);
    Plat().Refresh(kInfoWindow);
}
