// Information.cpp: the text of the information window and its painting.
//
// ShowInformation → InformationText → one opaque 40-character line per "\r\n" piece → one
// line of blanks below the last and the rest of the window cleared (what a longer text left
// there) → Refresh. ShowInformationNotice → NoticeText → ShowInformation; StatusOrNotice (at
// each redraw) → the notice while fresh.
#include "view/Information.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "common/Numbers.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "platform/Platform.h"
#include "render/Render.h"
#include "view/KnotView.h"
#include "view/Texts.h"
#include "view/View.h"

InformationNoticeState InformationNotice;

namespace {

// The UTF-8 characters of a text, each as its bytes.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t next = i + 1;
        while (next < text.size() && (uint8_t(text[next]) & 0xC0) == 0x80) ++next;
        out.push_back(text.substr(i, next - i));
        i = next;
    }
    return out;
}

}  // namespace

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
    // The cords of the knot on show: the knot view's, which follows every edit, else those of
    // the render in its window.
    if (KnotView.on && KnotView.cordsKnown) {
        text += kCords + Trim(NumberText(KnotView.cords.count));
        if (KnotView.litCord >= 0)
            text += kCordLength + Trim(RoundedText(KnotView.litLength, 1)) + kCordLengthEnd;
    } else if (Render.RenderActive != 0 && Render.Cords) {
        text += kCords + Trim(NumberText(Render.Cords->cords.count));
        if (Render.litCord >= 0)
            text += kCordLength + Trim(RoundedText(Render.litLength, 1)) + kCordLengthEnd;
    }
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

// ---------------------------------------------------------------------------------------------
// Notices
// ---------------------------------------------------------------------------------------------

std::string NoticeText(const std::string& label, const std::string& path) {
    const std::vector<std::string> head = Characters(label);
    std::vector<std::string> tail = Characters(path);
    const size_t room = size_t(kNoticeLines) * kInformationLineLength;
    if (head.size() + tail.size() > room) {
        // The end of a path (the file and its folder) says the most.
        const size_t keep = room > head.size() + 3 ? room - head.size() - 3 : 0;
        tail.erase(tail.begin(), tail.end() - std::ptrdiff_t(std::min(keep, tail.size())));
        tail.insert(tail.begin(), {".", ".", "."});
    }
    std::vector<std::string> all = head;
    all.insert(all.end(), tail.begin(), tail.end());
    std::string text;
    for (size_t i = 0; i < all.size() && i < room; ++i) {
        if (i > 0 && i % kInformationLineLength == 0) text += ViewTexts::kLineBreak;
        text += all[i];
    }
    return ViewTexts::kLineBreak + text;
}

void ShowInformationNotice(const std::string& label, const std::string& path) {
    InformationNotice.text = NoticeText(label, path);
    InformationNotice.shownAt = Plat().MonotonicSeconds();
    ShowInformation(InformationNotice.text);
}

std::string StatusOrNotice(const std::string& status) {
    InformationNoticeState& n = InformationNotice;
    if (n.text.empty()) return status;
    const double age = Plat().MonotonicSeconds() - n.shownAt;
    if (age >= 0 && age < kNoticeSeconds) return n.text;
    n.text.clear();   // its time is over (or the clock went back): the status comes back
    return status;
}
