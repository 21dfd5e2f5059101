// BenchDesktop.h: the editor at its start state on a fake desktop, for the benchmarks that run
// its handlers.
//
// A header of its own, so that a benchmark that includes tools/Lines.h need not include the
// map of the state, whose render/Render.h names another `LineEnds`.
#pragma once

class FakePlatform;

// The first call resets the editor's whole state (ResetEditorState) and makes its five windows
// on a 1920 × 1080 fake screen; every call makes that platform the current one.
FakePlatform& BenchDesktop();
