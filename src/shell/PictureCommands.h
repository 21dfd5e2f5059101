// PictureCommands.h: the picture items of the "&Rendu" menu: the ribbon look, saving the
// picture as PNG, SVG or PDF, printing it, and the ribbon's style.
//
// Saving and printing take the render window's picture at its current scale: a PNG of the
// simple look is its bitmap as shown; a PNG of the ribbon look, and SVG and PDF whatever the
// window shows, are the ribbons of its strands (RibbonRender.h). The style is kept in the
// user's settings, never in the drawing. Depends on the render, the platform and the menu.
#pragma once

#include <string>

#include "platform/Platform.h"
#include "state/Windows.h"

// What the commands remember between two uses.
struct PictureCommandsState {
    std::string lastFolder;   // where the last picture was saved: the next dialog opens there
};
extern PictureCommandsState PictureCommands;
// Appends the items to the "&Rendu" menu (called by BuildMenu after "Rendu simple").
void AppendPictureMenuItems(MenuId renderMenu);
// Runs the command of one of the items above ("Rendu ruban" is the menu's, as "Rendu simple"
// is); false for any other item.
bool PictureMenuCommand(int item);

// The commands.
void SavePictureCommand();   // "Enregistrer l'image..."
void PrintPictureCommand();  // "Imprimer..."
void RibbonStyleCommand();   // "Style du ruban..."

// The picture format a file name's extension names (.png, .svg, .pdf, in any case); false for
// another or none.
bool PictureFormatOfName(const std::string& path, PictureFormat& format);
