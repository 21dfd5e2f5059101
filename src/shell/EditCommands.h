// EditCommands.h: the "Édition" menu and its keys: work on the selection (the marked points,
// tools/Marks.h).
//
//   Annuler Ctrl+Z, Rétablir Ctrl+Y         the undo history (shell/Keys.h)
//   Couper Ctrl+X, Copier Ctrl+C            the marked part to the clipboard, then deleted
//   Coller Ctrl+V, Dupliquer Ctrl+D         a part following the mouse until a click drops it
//   Supprimer (Suppr)                        the marked points and their lines
//   Tout sélectionner Ctrl+A                 every point marked; Escape clears the marks
//   Retourner horizontalement/verticalement  about the selection's centre
//   Faire pivoter..., Mettre à l'échelle...  a dialog: angle or factor, and the centre
//   arrow keys                               the selection by a grid step or a pixel (Shift: 10)
//
// Each command that changes the drawing is one undo step, none when it changes nothing, and
// ends with the main window redrawn (the knot view follows from there). Items that cannot act
// are greyed (RefreshEditMenu). Depends on the tools (marks, placement), the model (bytes of a
// drawing), the render (the ribbon pictures of a copy) and the platform's clipboard and dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/DrawingBytes.h"
#include "platform/Platform.h"

// --- State -------------------------------------------------------------------------------------
constexpr int kEditItemCount = 12;
struct EditCommandsState {
    double rotateDegrees = 90;         // the last angle of "Faire pivoter...", its next default
    double scaleFactor = 2;            // the last factor of "Mettre à l'échelle..."
    int centreChoice = 0;              // 0 the selection's centre, 1 the duplication centre
    bool clipboardOffers = false;      // the clipboard holds a drawing (our type or a file),
                                       // as last told (ClipboardChanged, CopyCommand)
    int8_t itemShown[kEditItemCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
                                       // enabled (1) or greyed (0) as told to the platform,
                                       // -1 not yet; in the menu's order
};
extern EditCommandsState EditCommands;

// --- The menu ----------------------------------------------------------------------------------
// Appends "Édition" to the menu bar with its items and keys.
void AppendEditMenu(MenuId bar);
// Runs the command of an "Édition" item; false for an item that is not one of them.
bool EditMenuCommand(int item);
// Handler: the clipboard's content changed (any program): "Coller" follows.
void ClipboardChanged();
// Greys the items that cannot act now (nothing marked, nothing to paste, nothing to undo or
// redo), and shows the others; only the items whose state changed are told to the platform.
void RefreshEditMenu();

// --- Commands --------------------------------------------------------------------------------
void SelectAllCommand();
// Escape, once nothing else is left to cancel: the marks go. Returns whether there were any.
bool ClearSelectionCommand();
void DeleteSelectionCommand();
void FlipSelectionCommand(bool horizontal);
void RotateSelectionCommand();   // the dialog, then the turn
void ScaleSelectionCommand();    // the dialog, then the scale
// The arrow keys: by (dx, dy) steps, each a grid step while the grid is shown, else a pixel.
void NudgeSelectionCommand(int dx, int dy);
// False when nothing was marked or the clipboard refused the copy (the user is told).
bool CopyCommand();
void CutCommand();
void PasteCommand();
void DuplicateCommand();


// --- The clipboard's drawing -------------------------------------------------------------------
// The drawing on the clipboard: our own type (the bytes of a drawing file), else the first
// drawing file ("*.Ent", any case) that a file manager copied; read and checked exactly as a
// file is. Returns "" and fills `part` (empty when there is nothing to paste), or the refusal
// to show, followed by where the drawing came from.
std::string ClipboardDrawing(DrawingRecords& part);
