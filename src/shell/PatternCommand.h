// PatternCommand.h: "Fichier > Nouveau motif...": a ready-made pattern (model/Patterns.h)
// chosen in the platform's pattern dialog, its ribbons previewed at every change, becomes the
// drawing.
//
// Depends on the patterns, the ribbon render (preview), the undo history, the file commands
// (unsaved changes, title) and the platform's dialog and boxes.
#pragma once

#include <string>
#include <vector>

#include "model/Patterns.h"
#include "platform/Platform.h"

// The menu command: the dialog; on "Nouveau dessin" asks about unsaved changes, then the
// pattern replaces the drawing in one undo step, unnamed; on "Insérer" the pattern follows the
// mouse and a click drops it into the drawing, as "Coller" does.
void NewPatternCommand();
// The dialog's pages: one per pattern, a field per parameter with its default.
std::vector<PatternPage> PatternPages();
// The values of page `page`'s fields, or the refusal of the first that is out of range or of
// the values together.
std::string PatternValuesOfFields(int page, const std::vector<FormField>& fields, PatternValues& values);
