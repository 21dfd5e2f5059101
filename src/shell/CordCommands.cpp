// CordCommands.cpp: the menu item "Couleur de cordon" and the render window's right click.
//
// ToggleCordColourCommand → Tools.CordColourMode → (ToggleKnotViewCommand) → CheckMenuItem.
// RenderWindowMouseDown → the pixel in drawing units → ColourCordWithDialog (the tables) →
// the render's own cord under the pixel takes the colour (RecolourRenderCord) → StartRedraw.
#include "shell/CordCommands.h"

#include <cmath>
#include <memory>

#include "platform/Platform.h"
#include "render/Cords.h"
#include "render/Render.h"
#include "shell/EditCommands.h"
#include "shell/KnotViewCommand.h"
#include "state/Windows.h"
#include "tools/CordColours.h"
#include "tools/Tools.h"
#include "view/KnotView.h"
#include "view/Redraw.h"

namespace {

// The render's cord takes `colour` in the picture on show.
void RecolourRenderCord(int32_t cord, uint32_t colour) {
    auto recoloured = std::make_shared<PieceCords>(*Render.Cords);
    if (cord < 0 || size_t(cord) >= recoloured->cords.colour.size()) return;
    recoloured->cords.colour[size_t(cord)] = colour;
    recoloured->colours = PieceColours(recoloured->cords, recoloured->cordOf);
    Render.Cords = std::move(recoloured);
    StartRedraw();
}

}  // namespace

void ToggleCordColourCommand() {
    Tools.CordColourMode = !Tools.CordColourMode;
    if (Tools.CordColourMode && !KnotView.on) ToggleKnotViewCommand();
    Plat().CheckMenuItem(kItemCouleurCordon, Tools.CordColourMode);
}

void RenderWindowMouseDown(int button, double x, double y) {
    if (button != kRightButton || !(Render.RenderFinished & 1) || Render.RenderScale <= 0) return;
    const RenderFrame frame = CurrentRenderFrame();
    const double worldX = (x - frame.width / 2.0 - frame.offsetX) / frame.scale;
    const double worldY = (y - frame.height / 2.0 - frame.offsetY) / frame.scale;
    const double reach = kRenderCordPickPixels / frame.scale;
    if (!std::isfinite(worldX) || !std::isfinite(worldY)) return;
    const int32_t cord = RenderCordAt(worldX, worldY, reach);
    if (cord < 0) return;
    uint32_t colour = 0;
    if (ColourCordWithDialog(kRenderWindow, worldX, worldY, reach, kFirstCordColour, colour) !=
        CordDialogOutcome::Coloured)
        return;
    RecolourRenderCord(cord, colour);
    RedrawMainWindow();
    RefreshEditMenu();   // "Annuler" for the step just taken
}
