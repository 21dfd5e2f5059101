// FreshState.h: the editor's whole state at its start values, for a benchmark's case.
//
// A header of its own, so that a benchmark that includes tools/Lines.h need not include the
// map of the state, whose render/Render.h names another `LineEnds`.
#pragma once

void ResetEditorStateForBench();   // ResetEditorState
