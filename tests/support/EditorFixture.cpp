/*
 * Puts the fake platform in place before each test and takes it away afterwards, and builds small
 * drawings through the editor's own model functions.
 */
#include "support/EditorFixture.h"

#include "shell/EditorState.h"

void EditorTest::SetUp() {
    SetPlatform(&fake);
    ResetEditorState();
    fake.CreateWindow(1, 0, "Tressalor", Rgb(0, 0, 0));
    fake.CreateWindow(4, 1, "Infos", Rgb(210, 210, 210));
    fake.CreateWindow(2, 1, "Outils", Rgb(210, 210, 210));
    fake.CreateWindow(3, 1, "Parametres d'outils", Rgb(210, 210, 210));
    fake.CreateWindow(5, 1, "Fenêtre de rendu", Rgb(0, 0, 0));
    fake.SetVisible(1, true);
}

// The fixture's fake is destroyed after this, so the shared pointer must let go of it first.
void EditorTest::TearDown() { SetPlatform(nullptr); }

void MakeDrawing(std::initializer_list<std::pair<double, double>> points,
                 std::initializer_list<std::pair<int, int>> lines) {
    ClearDrawing();
    for (auto [x, y] : points) AppendPoint(x, y);
    for (auto [a, b] : lines) AppendLine(a, b);
}
