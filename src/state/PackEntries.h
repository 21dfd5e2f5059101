// PackEntries.h: the interface bitmaps in the order the program asks for them at start, which
// is the order of the entries of the pack `tressalor.res`.
//
// The pack holds no names: the n-th bitmap asked for takes entry n. So the program's requests
// (start-up's named bitmaps and check boxes, then the toolbox's buttons) take their file names
// from this list, and the build-time pack writer (textures/) writes its entries in this order.
// The writer includes this header alone: it must stay free of any other header of the program.
#pragma once

#include <string_view>

// Names relative to the program's folder, as `LoadPackedBitmap` takes them.
inline constexpr const char* kPackEntries[] = {
    // The slider arrows (normal, pointed at, pressed), the section background, the intersection
    // marker and the slider knob.
    "/Textures/Up.bmp", "/Textures/Up2.bmp", "/Textures/Up3.bmp",
    "/Textures/Down.bmp", "/Textures/Down2.bmp", "/Textures/Down3.bmp",
    "/Textures/Section.bmp", "/Textures/RedPoint.bmp", "/Textures/Slider.bmp",
    // The render window's buttons, state by state.
    "/Textures/CopierRendu.bmp", "/Textures/Agrandir.bmp", "/Textures/Retrecir.bmp",
    "/Textures/CopierRendu_2.bmp", "/Textures/Agrandir_2.bmp", "/Textures/Retrecir_2.bmp",
    "/Textures/CopierRendu_3.bmp", "/Textures/Agrandir_3.bmp", "/Textures/Retrecir_3.bmp",
    // The panel's check boxes: checked, checked pointed at, unchecked, unchecked pointed at.
    "/Textures/Check.bmp", "/Textures/Check2.bmp", "/Textures/Uncheck.bmp", "/Textures/Uncheck2.bmp",
    // The toolbox's picture buttons in their order, each normal, pointed at, pressed.
    "/Textures/CreatePoint.Bmp", "/Textures/CreatePoint_2.bmp", "/Textures/CreatePoint_3.bmp",
    "/Textures/MovePoint.Bmp", "/Textures/MovePoint_2.bmp", "/Textures/MovePoint_3.bmp",
    "/Textures/FusionPoint.Bmp", "/Textures/FusionPoint_2.bmp", "/Textures/FusionPoint_3.bmp",
    "/Textures/DeletePoint.Bmp", "/Textures/DeletePoint_2.bmp", "/Textures/DeletePoint_3.bmp",
    "/Textures/CreateLine.Bmp", "/Textures/CreateLine_2.bmp", "/Textures/CreateLine_3.bmp",
    "/Textures/MoveView.Bmp", "/Textures/MoveView_2.bmp", "/Textures/MoveView_3.bmp",
    "/Textures/Zoom.Bmp", "/Textures/Zoom_2.bmp", "/Textures/Zoom_3.bmp",
    "/Textures/GrilleCalage.Bmp", "/Textures/GrilleCalage_2.bmp", "/Textures/GrilleCalage_3.bmp",
    "/Textures/Duplication.Bmp", "/Textures/Duplication_2.bmp", "/Textures/Duplication_3.bmp",
    "/Textures/LineKind.Bmp", "/Textures/LineKind_2.bmp", "/Textures/LineKind_3.bmp",
};

inline constexpr int kPackEntryCount = int(std::size(kPackEntries));

// --- Where each group starts (0-based positions in kPackEntries) -----------------------------
inline constexpr int kPackUp = 0;               // Up, Up2, Up3
inline constexpr int kPackDown = 3;             // Down, Down2, Down3
inline constexpr int kPackSection = 6;
inline constexpr int kPackRedPoint = 7;
inline constexpr int kPackSlider = 8;
inline constexpr int kPackRenderButtons = 9;    // per state: CopierRendu, Agrandir, Retrecir
inline constexpr int kPackCheckBoxes = 18;      // four, in `PictureList` order
inline constexpr int kPackToolButtons = 22;     // per button: normal, pointed at, pressed
inline constexpr int kPackToolButtonCount = 10;

// The normal picture of toolbox button `button` (0-based, in the toolbox's order).
constexpr const char* PackToolPicture(int button) {
    return kPackEntries[kPackToolButtons + 3 * button];
}

namespace pack_entries_detail {

constexpr bool IsName(int at, std::string_view name) {
    return std::string_view(kPackEntries[at]) == name;
}

// The toolbox asks for a button's normal picture by name and derives the other two looks from
// it: ".Bmp" replaced by "_2.bmp", then by "_3.bmp". They must be the next two entries.
constexpr bool ToolLooksFollowTheirPicture() {
    for (int b = 0; b < kPackToolButtonCount; ++b) {
        const std::string_view normal = PackToolPicture(b);
        if (!normal.ends_with(".Bmp")) return false;
        const std::string_view stem = normal.substr(0, normal.size() - 4);
        const int at = kPackToolButtons + 3 * b;
        for (int look = 1; look <= 2; ++look) {
            const std::string_view next = kPackEntries[at + look];
            const std::string_view suffix = look == 1 ? "_2.bmp" : "_3.bmp";
            if (next.size() != stem.size() + suffix.size() || !next.starts_with(stem) ||
                !next.ends_with(suffix))
                return false;
        }
    }
    return true;
}

}  // namespace pack_entries_detail

static_assert(kPackEntryCount == kPackToolButtons + 3 * kPackToolButtonCount,
              "the toolbox's buttons close the list");
static_assert(pack_entries_detail::IsName(kPackDown, "/Textures/Down.bmp") &&
                  pack_entries_detail::IsName(kPackSection, "/Textures/Section.bmp") &&
                  pack_entries_detail::IsName(kPackRedPoint, "/Textures/RedPoint.bmp") &&
                  pack_entries_detail::IsName(kPackSlider, "/Textures/Slider.bmp") &&
                  pack_entries_detail::IsName(kPackRenderButtons, "/Textures/CopierRendu.bmp") &&
                  pack_entries_detail::IsName(kPackCheckBoxes, "/Textures/Check.bmp") &&
                  pack_entries_detail::IsName(kPackToolButtons, "/Textures/CreatePoint.Bmp"),
              "each group's position names its first entry");
static_assert(pack_entries_detail::ToolLooksFollowTheirPicture(),
              "a toolbox button's pointed-at and pressed looks follow its picture");
