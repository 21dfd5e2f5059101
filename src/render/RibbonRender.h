// RibbonRender.h: the ribbon look in the editor: its style, kept in the user's settings (never
// in the drawing files), and the ribbon picture of the render window's strands.
//
// "Rendu ruban" runs the editor's render (Render.h) with the look RenderLook::Ribbon: the same
// link and segment phases, then BuildRibbon and the platform's PaintRibbon on the job's worker
// instead of the band painter (RenderJob.cpp). The picture lands in RenderBitmap, where the
// window's timer and its copy, enlarge and shrink buttons find it as they find the simple
// look's.
//
// Widths set in the style are pixels of the picture as first fitted; the zoom buttons widen
// and narrow them with the knot (RenderScale / fittedScale), and automatic widths follow the
// pieces anyway.
#pragma once

#include <cstdint>

#include "model/DrawingBytes.h"
#include "render/Ribbon.h"

// The style in the settings, each value absent or unreadable taken from RibbonStyle's
// defaults.
RibbonStyle LoadRibbonStyle();
void SaveRibbonStyle(const RibbonStyle& style);

// The saved style at the current zoom: widths set by the user scaled by RenderScale /
// fittedScale.
RibbonStyle CurrentRibbonStyle();
// The ribbon picture of SegmentTable at the current mapping, in CurrentRibbonStyle.
RibbonPicture CurrentRibbonPicture();

// The ribbons of a drawing of its own (a copied part), in `style`, on a picture whose longer
// side is `longestSide` pixels and whose shape follows the drawing's box. False, `picture`
// untouched, when the drawing has nothing to draw.
bool RibbonPictureOfDrawing(const DrawingRecords& drawing, int32_t longestSide,
                            const RibbonStyle& style, RibbonPicture& picture);
