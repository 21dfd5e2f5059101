// Placeholder until tool selection is built.
#include "panel/Selection.h"

void ApplyToolButton(int32_t, int32_t) {}
void MarkToolMenuItem(bool) {}
