// RenderWindow.h: the render window `Win_5`, its timer and its three picture buttons.
//
// The timer paints `RenderBitmap` into the window every second, during a render too. The
// buttons (copy, enlarge, shrink) show near the top of the window and act only on a finished
// picture. Depends on the render state, the platform and the button pictures of Resources.
#pragma once

#include "platform/Platform.h"

// Creates Win_5 (hidden), its timer and its buttons; called once by start-up.
void CreateRenderWindow();

// The scale the enlarge and shrink buttons give: steps of 0.2, up to 8 and down to 0.1, and
// never the wrong way for a picture already beyond a limit.
double EnlargedScale(double scale);
double ShrunkScale(double scale);

// ---------------------------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------------------------

void FenetreRenduTimer_Timer();                                    // shows the picture
void Win_5_MouseMove(int button, int shift, double x, double y);   // shows and hovers buttons
void Win_5_Close(bool* cancel);                                    // hides, stops the render
// The three picture buttons; `buttons` of a move is the set of mouse buttons held.
void cmdCopierRendu_MouseDown();
void cmdCopierRendu_MouseMove(int buttons);
void cmdCopierRendu_MouseUp();
void cmdAgrandir_MouseDown();
void cmdAgrandir_MouseMove(int buttons);
void cmdAgrandir_MouseUp();
void cmdRetrecir_MouseDown();
void cmdRetrecir_MouseMove(int buttons);
void cmdRetrecir_MouseUp();
