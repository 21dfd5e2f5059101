// MenuTexts.h: the texts of the menu commands and of the window items they switch.
#pragma once

namespace menu_texts {

// "Nouveau" and "Quitter".
inline constexpr const char* kNotSavedCaption = "Vous n'avez pas sauvegardé le fichier actuel";
inline constexpr const char* kSaveNow = "Sauvegarder maintenant ?";
inline constexpr const char* kSaveBeforeQuitting = "Sauvegarder avant de quitter ?";
inline constexpr const char* kMainTitle = "Tressalor";

// The automatic save before closing a drawing that never had a file name.
inline constexpr const char* kAutoSavePrefix = "Tressalor_AutoSaveBeforeQuit_";
inline constexpr const char* kAutoSaveExtension = ".TMP";
inline constexpr const char* kAutoSaveCaption = "Sauvegarde automatique";
inline constexpr const char* kAutoSavedElsewhere =
    "Le dossier du programme n'est pas accessible en écriture.\r\n"
    "Le dessin a été sauvegardé dans :\r\n";
inline constexpr const char* kAutoSaveFailed =
    "Le dessin n'a pas pu être sauvegardé, ni dans :\r\n";
inline constexpr const char* kAutoSaveFailedNor = "\r\nni dans :\r\n";
inline constexpr const char* kCloseAnyway = "\r\n\r\nFermer quand même et perdre le dessin ?";

// Window items: text with and without their check mark.
inline constexpr const char* kToolboxShown = "Boîte à outils";
inline constexpr const char* kToolboxHidden = "Afficher la boîte à outils";
inline constexpr const char* kGridShown = "Grille de calage";
inline constexpr const char* kGridHidden = "Afficher la Grille de calage";
inline constexpr const char* kInfoShown = "Infos";
inline constexpr const char* kInfoHidden = "Afficher les infos";

}  // namespace menu_texts
