// Render.h: the knotwork renderer's state and its command.
//
// `StartRender` fits the drawing into `RenderBitmap`, links every line to its neighbours,
// builds the strand segments and paints the bands in two passes. Depends on the tables, the
// platform (render window, events) and the render window's handlers.
#pragma once

#include <cstdint>
#include <vector>

#include "model/Tables.h"

struct RenderState {
    uint8_t RenderActive = 0;       // 255 from a render's start until its window is closed
    uint8_t RenderFinished = 0;     // 255 once the picture is complete
    int32_t RenderWidth = 0;        // size of RenderBitmap, pixels
    int32_t RenderHeight = 0;
    double RenderScale = 0;         // pixels per drawing unit
    double RenderOffsetX = 0;       // offsets of the render mapping, pixels
    double RenderOffsetY = 0;
    std::vector<uint8_t> RenderBitmap;   // 32-bit bottom-up, 4 × RenderWidth × RenderHeight
    int32_t ProgressStep = 100;
};

extern RenderState Render;

void ResetRenderState();
void StartRender();
void FillRenderBitmap(uint32_t colour);   // platform colour, red in the low byte

// Handler of the menu item "Rendu simple": asks before replacing a render, then renders.
void RenderSimpleCommand();
