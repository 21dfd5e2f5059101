// Placeholder until the renderer is built.
#include "render/Render.h"

RenderState Render;

void ResetRenderState() { Render = RenderState{}; }
void StartRender() {}
void FillRenderBitmap(uint32_t) {}
void RenderSimpleCommand() {}
