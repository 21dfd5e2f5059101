// BenchDesktop.h: the editor at its start state on a fake desktop, for the benchmarks that run
// its handlers, shared by the tools' and the edit commands' benchmarks.
#pragma once

class FakePlatform;

// The first call resets the editor's whole state (ResetEditorState) and makes its five windows
// on a 1920 × 1080 fake screen; every call makes that platform the current one.
FakePlatform& BenchDesktop();
