// Placeholder until the render window is built.
#include "render/RenderWindow.h"

void CreateRenderWindow() { Plat().CreateWindow(5, 1, "Fenêtre de rendu", Rgb(0, 0, 0)); }
void FenetreRenduTimer_Timer() {}
void Win_5_MouseMove(int, int, double, double) {}
void Win_5_Close(bool* cancel) {
    if (cancel) *cancel = true;
    Plat().SetVisible(5, false);
}
void cmdCopierRendu_MouseDown() {}
void cmdCopierRendu_MouseMove(int) {}
void cmdCopierRendu_MouseUp() {}
void cmdAgrandir_MouseDown() {}
void cmdAgrandir_MouseMove(int) {}
void cmdAgrandir_MouseUp() {}
void cmdRetrecir_MouseDown() {}
void cmdRetrecir_MouseMove(int) {}
void cmdRetrecir_MouseUp() {}
