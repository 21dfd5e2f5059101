// Background.cpp: the picture to trace over: reading it, composing it under the drawing, the
// drag that places it, and what the settings remember of it.
#include "view/Background.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/Numbers.h"
#include "view/Canvas.h"
#include "view/Redraw.h"
#include "view/Texts.h"
#include "view/View.h"

// Holds one picture in memory together with its placement, composes it into the canvas and saves
// the placement per drawing. LoadBackground fills Background after checking the file, and
// DrawBackground then turns placement and view transform into a screen rectangle and samples the
// pixels through it. It must run on a freshly blackened canvas, before anything else is drawn,
// since it stores or restores the canvas whole. A drag goes through start, move and end: moves
// change only the placement, and the end writes it to the settings.
BackgroundState Background;
BackgroundDragState BackgroundDrag;

namespace {

// The settings: one text per drawing, newest first, its fields separated by tabs: the
// drawing's path, the picture's path, x, y, scale, opacity, hidden (0 or 1).
constexpr const char* kBackgroundsKey = "background/pictures";
constexpr char kSeparator = '\t';

// Empty fields are kept, so "a", tab, tab, "b" gives "a", "", "b", and positions stay meaningful.
// An empty entry gives one empty field, so the result holds at least one.
std::vector<std::string> Fields(const std::string& entry) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (;;) {
        const size_t tab = entry.find(kSeparator, from);
        fields.push_back(entry.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) break;
        from = tab + 1;
    }
    return fields;
}

// On failure value is left untouched. The bound of 1e12 refuses numbers that are finite but
// useless as a placement.
bool ReadNumber(const std::string& text, double& value) {
    bool found = false;
    const double v = LeadingNumber(Trim(text), &found);
    if (!found || !std::isfinite(v) || std::fabs(v) > 1e12) return false;
    value = v;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The picture
// ---------------------------------------------------------------------------------------------

std::string LoadBackground(const BackgroundPlacement& placement, const std::string& drawing) {
    PictureFile file = Plat().ReadPictureFile(placement.picture, kLargestBackgroundPixels);
    if (file.outcome == PictureFileOutcome::TooLarge)
        return std::string(ViewTexts::kBackgroundTooLarge) + placement.picture;
    // Negative sizes count as 0 here, because converted directly to size_t they would become huge.
    const size_t expected = size_t(std::max(0, file.width)) * size_t(std::max(0, file.height)) * 4;
    // DrawBackground indexes pixels by width and height without further checks, so the buffer must
    // match them exactly, at 4 bytes a pixel.
    if (file.outcome != PictureFileOutcome::Read || file.width <= 0 || file.height <= 0 ||
        int64_t(file.width) * file.height > kLargestBackgroundPixels ||
        file.pixels.size() != expected || file.fileWidth <= 0 || file.fileHeight <= 0)
        return std::string(ViewTexts::kBackgroundUnreadable) + placement.picture;
    // From here on nothing can refuse the picture; the state is touched only after every check has
    // passed.
    Background.drawing = drawing;
    Background.placement = placement;
    // Written as a negated test so that NaN is caught as well as zero and negative scales.
    if (!(Background.placement.scale > 0) || !std::isfinite(Background.placement.scale))
        Background.placement.scale = 1;
    Background.placement.opacity = std::clamp(Background.placement.opacity, 0.0, 1.0);
    Background.width = file.width;
    Background.height = file.height;
    Background.fileWidth = file.fileWidth;
    Background.fileHeight = file.fileHeight;
    Background.pixels = std::move(file.pixels);
    // The layer key holds no picture identity: two 100 × 100 pictures at the same place give equal
    // keys, and the old one would still show without this.
    Background.layerValid = false;
    return "";
}

// The drawing's path survives the reset, so that a following RememberBackground knows whose entry
// to drop. A drag in progress ends without being saved.
void ClearBackground() {
    const std::string drawing = Background.drawing;
    Background = BackgroundState{};
    Background.drawing = drawing;
    BackgroundDrag = BackgroundDragState{};
}

bool HasBackground() { return Background.width > 0 && !Background.placement.picture.empty(); }

bool BackgroundShown() { return HasBackground() && !Background.placement.hidden; }

// Measured from the file's size, not the held one: a file 8000 pixels wide held at 4000 still
// covers 4000 screen pixels at scale 0.5 and zoom 1.
void BackgroundScreenRect(double& x, double& y, double& width, double& height) {
    const BackgroundPlacement& p = Background.placement;
    x = WorldToScreenX(p.x);
    y = WorldToScreenY(p.y);
    width = Background.fileWidth * p.scale * ViewTransform.zoom;
    height = Background.fileHeight * p.scale * ViewTransform.zoom;
}

void DrawBackground() {
    if (!BackgroundShown() || CanvasBitmap.width <= 0 || CanvasBitmap.height <= 0) return;
    double x, y, w, h;
    BackgroundScreenRect(x, y, w, h);
    // Everything that shapes the composed layer apart from the picture's content; a pan, zoom,
    // opacity change or window resize alters it.
    const double key[8] = {x, y, w, h, Background.placement.opacity, double(CanvasBitmap.width),
                           double(CanvasBitmap.height), double(Background.pixels.size())};
    const size_t bytes = CanvasBitmap.pixels.size();
    if (Background.layerValid && Background.layer.size() == bytes &&
        std::equal(key, key + 8, Background.layerKey)) {
        std::memcpy(CanvasBitmap.pixels.data(), Background.layer.data(), bytes);
        return;
    }
    if (!(w > 0) || !(h > 0) || !std::isfinite(x + y + w + h)) return;
    // Each pixel of the canvas takes the picture's pixel under its centre (nearest), its
    // colour times its opacity times the chosen one, over the black of the canvas.
    const int32_t W = CanvasBitmap.width, H = CanvasBitmap.height;
    const double x0 = std::max(0.0, std::floor(x)), x1 = std::min(double(W), std::ceil(x + w));
    const double y0 = std::max(0.0, std::floor(y)), y1 = std::min(double(H), std::ceil(y + h));
    // 256 stands for full opacity, so the shift by 8 below is exact: at 1.0 an opaque byte of 200
    // stays 200, at 0.5 a is 128 and it becomes 100.
    const int opacity = int(std::lround(Background.placement.opacity * 256));
    // The source column for each canvas column is worked out once and reused for every row. With x
    // = 10, w = 20 and 40 columns held, px = 11 gives u = 3. Edge pixels whose centre falls
    // outside the picture get -1 and stay black.
    std::vector<int32_t> columns;
    for (int32_t px = int32_t(x0); px < int32_t(x1); ++px) {
        const double u = (px + 0.5 - x) / w * Background.width;
        columns.push_back(u >= 0 && u < Background.width ? int32_t(u) : -1);
    }
    for (int32_t py = int32_t(y0); py < int32_t(y1); ++py) {
        const double v = (py + 0.5 - y) / h * Background.height;
        if (!(v >= 0 && v < Background.height)) continue;
        const uint8_t* source = Background.pixels.data() + size_t(int32_t(v)) * size_t(Background.width) * 4;
        // The canvas is stored bottom-up and the picture top row first, hence the flipped row
        // index.
        uint8_t* row = CanvasBitmap.pixels.data() + size_t(H - 1 - py) * size_t(W) * 4;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] < 0) continue;
            const uint8_t* s = source + size_t(columns[i]) * 4;
            uint8_t* d = row + (size_t(x0) + i) * 4;
            const int a = s[3] * opacity / 255;
            d[0] = uint8_t(s[0] * a >> 8);
            d[1] = uint8_t(s[1] * a >> 8);
            d[2] = uint8_t(s[2] * a >> 8);
        }
    }
    Background.layer = CanvasBitmap.pixels;
    std::copy(key, key + 8, Background.layerKey);
    Background.layerValid = true;
}

// ---------------------------------------------------------------------------------------------
// Dragging
// ---------------------------------------------------------------------------------------------

void StartBackgroundDrag(double mouseX, double mouseY, bool scaling) {
    if (!BackgroundShown()) return;
    BackgroundDrag.active = true;
    BackgroundDrag.scaling = scaling;
    BackgroundDrag.startScale = Background.placement.scale;
    BackgroundDrag.startMouseX = mouseX;
    BackgroundDrag.startMouseY = mouseY;
    BackgroundDrag.startX = Background.placement.x;
    BackgroundDrag.startY = Background.placement.y;
}

// Each move is computed from the values saved at the press, not from the previous move, so
// rounding does not build up.
void DragBackgroundTo(double mouseX, double mouseY) {
    if (!BackgroundDrag.active || !(ViewTransform.zoom > 0)) return;
    const BackgroundDragState& d = BackgroundDrag;
    if (d.scaling) {
        // 200 pixels to the right give a factor of 2, 200 to the left 0.5. Clamping the exponent
        // keeps the factor finite.
        const double factor = std::exp2(std::clamp((mouseX - d.startMouseX) / kBackgroundDoublingDrag, -20.0, 20.0));
        // The drawing point under the press keeps its place on the picture.
        const double ax = ScreenToWorldX(d.startMouseX), ay = ScreenToWorldY(d.startMouseY);
        const double scale = std::clamp(d.startScale * factor, 1e-6, 1e6);
        Background.placement.scale = scale;
        // The distance from corner to anchor is turned into file pixels, then back at the new
        // scale. With ax = 100, startX = 40 and scale going from 1 to 2, x becomes -20, and the
        // anchor is still 60 file pixels in.
        Background.placement.x = ax - (ax - d.startX) / d.startScale * scale;
        Background.placement.y = ay - (ay - d.startY) / d.startScale * scale;
        RedrawMainWindow();
        return;
    }
    // Screen pixels become drawing units: 30 pixels at zoom 2 move the picture by 15.
    Background.placement.x = BackgroundDrag.startX + (mouseX - BackgroundDrag.startMouseX) / ViewTransform.zoom;
    Background.placement.y = BackgroundDrag.startY + (mouseY - BackgroundDrag.startMouseY) / ViewTransform.zoom;
    RedrawMainWindow();
}

void EndBackgroundDrag() {
    // Without a drag under way the settings are not rewritten.
    if (!BackgroundDrag.active) return;
    BackgroundDrag = BackgroundDragState{};
    RememberBackground();
}

// ---------------------------------------------------------------------------------------------
// The settings
// ---------------------------------------------------------------------------------------------

bool RememberedBackground(const std::string& drawing, BackgroundPlacement& placement) {
    if (drawing.empty()) return false;
    for (const std::string& entry : Plat().ReadStringList(kBackgroundsKey)) {
        const std::vector<std::string> f = Fields(entry);
        // Malformed entries are passed over, but once the drawing matches, an unreadable number
        // ends the search with false and placement unchanged.
        if (f.size() != 7 || f[0] != drawing || f[1].empty()) continue;
        BackgroundPlacement p;
        p.picture = f[1];
        if (!ReadNumber(f[2], p.x) || !ReadNumber(f[3], p.y) || !ReadNumber(f[4], p.scale) ||
            !ReadNumber(f[5], p.opacity) || !(p.scale > 0))
            return false;
        p.opacity = std::clamp(p.opacity, 0.0, 1.0);
        p.hidden = f[6] == "1";
        placement = p;
        return true;
    }
    return false;
}

void RememberBackground() {
    const std::string& drawing = Background.drawing;
    // A tab inside the path would shift the fields when the entry is read back, so such a drawing
    // is not remembered.
    if (drawing.empty() || drawing.find(kSeparator) != std::string::npos) return;
    std::vector<std::string> kept;
    const BackgroundPlacement& p = Background.placement;
    if (HasBackground() && p.picture.find(kSeparator) == std::string::npos) {
        const std::string t(1, kSeparator);
        kept.push_back(drawing + t + p.picture + t + Trim(NumberText(p.x)) + t + Trim(NumberText(p.y)) +
                       t + Trim(NumberText(p.scale)) + t + Trim(NumberText(p.opacity)) + t +
                       (p.hidden ? "1" : "0"));
    }
    // Other drawings' entries follow in their old order and this drawing's old one is dropped, so
    // it appears once. When the list is full, the oldest falls off the end.
    for (const std::string& entry : Plat().ReadStringList(kBackgroundsKey)) {
        if (int(kept.size()) >= kRememberedBackgrounds) break;
        const std::vector<std::string> f = Fields(entry);
        if (!f.empty() && f[0] != drawing) kept.push_back(entry);
    }
    Plat().WriteStringList(kBackgroundsKey, kept);
}
