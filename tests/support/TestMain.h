// TestMain.h: what every test program does before each test.
#pragma once

// Every test starts from the editor's start state (ResetEditorState), whatever the test before
// it left; its fixture then sets up what it needs. Called by each test program's main.
void ResetEditorStateBeforeEachTest();
