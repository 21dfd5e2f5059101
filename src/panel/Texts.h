// Texts.h: the toolbox's and the panel's own French texts, byte for byte (the catalogue's rows
// keep theirs in the catalogue table).
#pragma once

namespace PanelTexts {

inline constexpr const char* kToolboxCaption = "Outils";
// The grid item of the "Fenêtres" menu, with and without its check mark.
inline constexpr const char* kGrilleDeCalage = "Grille de calage";
inline constexpr const char* kAfficherGrille = "Afficher la Grille de calage";

}  // namespace PanelTexts
