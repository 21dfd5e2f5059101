// RenderWindow.h: the render window `Win_5`, its timer and its three picture buttons.
#pragma once

#include "platform/Platform.h"

// Creates Win_5 (hidden), its timer and its buttons; called once by start-up.
void CreateRenderWindow();

// Handlers.
void FenetreRenduTimer_Timer();
void Win_5_MouseMove(int button, int shift, double x, double y);
void Win_5_Close(bool* cancel);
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
