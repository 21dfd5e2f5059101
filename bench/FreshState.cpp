/*
 * Forwards the call, so that its callers need not include shell/EditorState.h.
 */
#include "FreshState.h"

#include "shell/EditorState.h"

void ResetEditorStateForBench() { ResetEditorState(); }
