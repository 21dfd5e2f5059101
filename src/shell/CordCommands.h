// CordCommands.h: colouring cords by hand: "Rendu > Couleur de cordon", which makes clicks in
// the main window colour the cords of the knot view, and a right click on a cord in the render
// window, which colours it there and in the drawing.
// Depends on the tools' cord colouring, the knot view, the render and the redraw.
#pragma once

// Handler of the menu item kItemCouleurCordon: the clicks colour cords, or no longer; the
// knot view is shown when it was not, since its cords are what the clicks pick.
void ToggleCordColourCommand();
// A press in the render window: with the right button on a cord of the finished picture, the
// colour dialog; the cord takes the colour in the drawing and in the picture, redrawn.
void RenderWindowMouseDown(int button, double x, double y);
