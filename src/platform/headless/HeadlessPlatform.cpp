/*
 * Window calls go through a small table of records indexed by window number: creating fills a
 * record, closing resets it, and the setters and getters in between find it through one lookup
 * that gives null for an absent window. Setters then do nothing and getters answer with an empty
 * or zero value, so callers need no check first. Pictures keep only their size, under increasing
 * numbers. Clock, memory and program path are read from the system afresh at each call.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace {

// Counts UTF-8 characters by skipping continuation bytes, which have the form 10xxxxxx: "é" is the
// bytes C3 A9, of which only C3 counts.
int CodePoints(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

// A figure of /proc/meminfo in bytes, or 0.
uint64_t MemInfo(const std::string& key) {
    // Reads name, number and unit in turn, so each line must have all three. The two keys asked
    // for stand near the top, ahead of the counts without a unit. "MemTotal: 16384 kB" gives 16384
    // * 1024 = 16777216.
    std::ifstream in("/proc/meminfo");
    std::string name;
    uint64_t kib = 0;
    std::string unit;
    while (in >> name >> kib >> unit)
        if (name == key + ":") return kib * 1024;
    return 0;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(IntSize screen) : screen_(screen) {}

HeadlessPlatform::Window* HeadlessPlatform::Get(int id) {
    // Valid numbers are 1 to 5; slot 0 of the six records stays unused. The pointer leads into the
    // table itself, so what a setter writes through it is kept.
    if (id < 1 || id > 5 || !windows_[id].exists) return nullptr;
    return &windows_[id];
}

void HeadlessPlatform::CreateWindow(int id, int, const std::string& caption, Colour background) {
    if (id < 1 || id > 5) return;
    // A number used again starts from a fresh record: hidden, with size and position zero,
    // whatever the former window had.
    windows_[id] = Window{};
    windows_[id].exists = true;
    windows_[id].caption = caption;
    windows_[id].background = background;
}

void HeadlessPlatform::CloseWindow(int id) {
    if (Window* w = Get(id)) *w = Window{};
}

bool HeadlessPlatform::WindowExists(int id) { return Get(id) != nullptr; }

void HeadlessPlatform::SetCaption(int id, const std::string& caption) {
    if (Window* w = Get(id)) w->caption = caption;
}

std::string HeadlessPlatform::Caption(int id) {
    // Reads the record without asking whether the window exists: a closed one was reset, so its
    // caption is empty anyway.
    return id >= 1 && id <= 5 ? windows_[id].caption : std::string();
}

void HeadlessPlatform::SetVisible(int id, bool visible) {
    if (Window* w = Get(id)) w->visible = visible;
}

bool HeadlessPlatform::IsVisible(int id) {
    const Window* w = Get(id);
    return w && w->visible;
}

void HeadlessPlatform::SetBackground(int id, Colour background) {
    if (Window* w = Get(id)) w->background = background;
}

Colour HeadlessPlatform::Background(int id) {
    const Window* w = Get(id);
    return w ? w->background : 0;
}

void HeadlessPlatform::SetClientSize(int id, int width, int height) {
    if (Window* w = Get(id)) {
        w->width = width;
        w->height = height;
    }
}

IntSize HeadlessPlatform::ClientSize(int id) {
    const Window* w = Get(id);
    return w ? IntSize{w->width, w->height} : IntSize{};
}

IntRect HeadlessPlatform::OuterRect(int id) {
    const Window* w = Get(id);
    // No frame or title bar is added: the size is the client size as set.
    return w ? IntRect{w->left, w->top, w->width, w->height} : IntRect{};
}

void HeadlessPlatform::MoveWindow(int id, int left, int top) {
    if (Window* w = Get(id)) {
        w->left = left;
        w->top = top;
    }
}

MessageAnswer HeadlessPlatform::MessageBox(const std::string& text, const std::string& caption,
                                           MessageButtons buttons) {
    std::string shown;   // the editor's "\r\n" line breaks as plain ones
    for (char c : text)
        if (c != '\r') shown += c;
    if (!caption.empty()) std::fprintf(stderr, "%s : ", caption.c_str());
    std::fprintf(stderr, "%s\n", shown.c_str());
    // The answer comes at once, without waiting for input, so a run is never held up by a
    // question.
    switch (buttons) {
        case MessageButtons::Ok: return MessageAnswer::Ok;
        case MessageButtons::YesNo: return MessageAnswer::No;
        case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
    }
    return MessageAnswer::Ok;
}

// Counts characters, not bytes: "été" is 5 bytes but 3 characters, hence 21 pixels.
int HeadlessPlatform::TextWidth(int, const std::string& text) { return 7 * CodePoints(text); }

PictureId HeadlessPlatform::CreatePicture(const uint8_t*, int width, int height) {
    // Numbers start at 1, so 0 can stand for "no picture"; PictureSize then finds no entry and
    // gives an empty size.
    if (width < 1 || height < 1) return 0;
    const PictureId id = nextPicture_++;
    pictures_[id] = IntSize{width, height};
    return id;
}

IntSize HeadlessPlatform::PictureSize(PictureId picture) {
    const auto it = pictures_.find(picture);
    return it == pictures_.end() ? IntSize{} : it->second;
}

double HeadlessPlatform::SecondsSinceMidnight() {
    const std::tm t = LocalNow();
    // Local time in whole seconds: 13:45:30 gives 46800 + 2700 + 30 = 49530. It falls back to 0 at
    // midnight.
    return t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec;
}

double HeadlessPlatform::MonotonicSeconds() {
    using namespace std::chrono;
    // The clock's origin is unspecified, so only the difference between two calls means anything;
    // unlike the time of day, it never goes back.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string HeadlessPlatform::DateText() {
    const std::tm t = LocalNow();
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%d/%m/%Y", &t);
    return buffer;
}

std::string HeadlessPlatform::TimeText() {
    const std::tm t = LocalNow();
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%H:%M:%S", &t);
    return buffer;
}

std::string HeadlessPlatform::ProgramFolder() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    // readlink adds no terminating zero, so the string is built from the returned length.
    std::string path(buffer, size_t(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string(".") : path.substr(0, slash);
}

std::string HeadlessPlatform::UserDataFolder() { return "."; }

uint64_t HeadlessPlatform::FreeMemoryBytes() { return MemInfo("MemAvailable"); }
uint64_t HeadlessPlatform::PhysicalMemoryBytes() { return MemInfo("MemTotal"); }
