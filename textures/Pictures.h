// Pictures.h: every interface bitmap and cursor of the editor, drawn in code.
//
// The bitmaps: slider arrows, section background, intersection marker, slider knob, render
// window buttons, check boxes, then the toolbox buttons with their normal, pointed-at and pressed
// looks. Each is named by its file; the pack takes them in the order of state/PackEntries.h.
#pragma once

#include <string>
#include <vector>

#include "Raster.h"

namespace tex {

// The toolbox and the parameter panel are painted in this grey; pictures are flattened on it.
inline const Rgba kPanelGrey = Rgb(210, 210, 210);

struct NamedPicture {
    std::string file;   // file name inside the Textures folder, spelled as the editor asks
    Picture picture;
};

struct NamedCursor {
    std::string file;
    Picture picture;    // 32x32 with opacity
    int hotX = 0, hotY = 0;
};

std::vector<NamedPicture> DrawBitmaps();   // the 49 bitmaps
std::vector<NamedCursor> DrawCursors();    // the 5 cursors

}  // namespace tex
