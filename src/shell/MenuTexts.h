// MenuTexts.h: the texts of the menu commands' questions and messages (the menu's own texts
// are in Texts.h).
#pragma once

namespace menu_texts {

// "Nouveau" and "Quitter".
inline constexpr const char* kNotSavedCaption = "Vous n'avez pas sauvegardé le fichier actuel";
inline constexpr const char* kSaveNow = "Sauvegarder maintenant ?";
inline constexpr const char* kSaveBeforeQuitting = "Sauvegarder avant de quitter ?";

// The automatic save before closing a drawing that never had a file name.
inline constexpr const char* kAutoSavePrefix = "Tressalor_AutoSaveBeforeQuit_";
inline constexpr const char* kAutoSaveExtension = ".TMP";
inline constexpr const char* kAutoSaveCaption = "Sauvegarde automatique";
inline constexpr const char* kAutoSavedElsewhere =
    "Le dossier du programme n'est pas accessible en écriture.\r\n"
    "Le dessin a été sauvegardé dans :\r\n";
inline constexpr const char* kAutoSaveFailed =
    "Le dessin n'a pu être sauvegardé ni dans :\r\n";
inline constexpr const char* kAutoSaveFailedNor = "\r\nni dans :\r\n";
inline constexpr const char* kCloseAnyway = "\r\n\r\nFermer quand même et perdre le dessin ?";

}  // namespace menu_texts
