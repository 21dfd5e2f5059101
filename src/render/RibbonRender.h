// RibbonRender.h: the ribbon look in the editor: its style, kept in the user's settings (never
// in the drawing files), and the ribbon picture of the render window's strands.
//
// "Rendu ruban" runs the editor's render (Render.h) with the look RenderLook::Ribbon: the same
// link and segment phases, then PaintRibbonRender instead of the band painter. The picture is
// built from the segment table at the window's mapping (BuildRibbon) and painted by the
// platform's picture service into RenderBitmap, where the window's timer and its copy, enlarge
// and shrink buttons find it as they find the simple look's.
//
// Widths set in the style are pixels of the picture as first fitted; the zoom buttons widen
// and narrow them with the knot (RenderScale / fittedScale), and automatic widths follow the
// pieces anyway.
#pragma once

#include <cstdint>

#include "render/Ribbon.h"

// The style in the settings, each value absent or unreadable taken from RibbonStyle's
// defaults.
RibbonStyle LoadRibbonStyle();
void SaveRibbonStyle(const RibbonStyle& style);

// The ribbon picture of SegmentTable at the current mapping, in the saved style.
RibbonPicture CurrentRibbonPicture();
// The same with a stop check and progress; false when stopped.
bool CurrentRibbonPicture(const RenderControl& control, RibbonPicture& picture);

// Builds CurrentRibbonPicture and paints it into RenderBitmap with the editor's stop check and
// progress titles ("Dessin en cours": building to 50 %, painting to 100 %); false when stopped
// (RenderBitmap then stays as it was).
bool PaintRibbonRender(uint64_t generation);
