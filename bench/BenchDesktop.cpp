/*
 * One function-local static platform serves the whole process; it is made current before the
 * one-time setup, so that the reset and the window creation run with it in place.
 */
#include "BenchDesktop.h"

#include "shell/EditorState.h"
#include "support/FakePlatform.h"

FakePlatform& BenchDesktop() {
    static FakePlatform fake;
    SetPlatform(&fake);
    static bool ready = [] {
        ResetEditorState();
        fake.screen = {1920, 1080};
        fake.CreateWindow(1, 0, "Tressalor", 0);
        fake.CreateWindow(4, 1, "Infos", 0);
        fake.CreateWindow(2, 1, "Outils", 0);
        fake.CreateWindow(3, 1, "Parametres d'outils", 0);
        fake.CreateWindow(5, 1, "Fenêtre de rendu", 0);
        fake.SetVisible(1, true);
        return true;
    }();
    (void)ready;
    return fake;
}
