// RenderWindow.h: the render window `Win_5`, its timer and its three picture buttons.
//
// The timer paints `RenderBitmap` into the window every second, and while a render job runs it
// first takes in what the job published (FollowRenderJob), ten times a second. The buttons
// (copy, enlarge, shrink) show near the top of the window and act only on a finished picture;
// enlarging and shrinking start a redraw job. Depends on the render state, the platform and the
// button pictures of Resources.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

// Creates Win_5 (hidden), its timer and its buttons; called once by start-up.
void CreateRenderWindow();

// The enlarge and shrink buttons multiply or divide the scale by kZoomFactor, about the middle
// of what the window shows, between kSmallestZoomLevel and kLargestZoomLevel steps from the
// scale the render fitted: the bounds keep the knot in sight and the cost of a redraw in
// proportion, whatever the size of the drawing.
constexpr double kZoomFactor = 1.25;
constexpr int32_t kLargestZoomLevel = 20;     // about 87 times the fitted scale
constexpr int32_t kSmallestZoomLevel = -10;   // about a ninth of it
// The scale at zoom level `level` (0: the fitted scale itself).
double ZoomScale(double fittedScale, int32_t level);

// ---------------------------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------------------------

void FenetreRenduTimer_Timer();                                    // follows the job, shows
                                                                   // the picture
void Win_5_MouseMove(int button, int shift, double x, double y);   // shows and hovers buttons
void Win_5_Close(bool* cancel);                                    // hides, stops the job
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
