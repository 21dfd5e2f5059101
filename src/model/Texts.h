// Texts.h: every French text of the drawing model, byte for byte as the user sees it.
#pragma once

namespace ModelTexts {

// Undo history.
inline constexpr const char* kUndoMemoryFull =
    "Impossible de réserver de la mémoire pour l'hitorique d'annulation\r\nMémoire pleine\r\n"
    "Impossible de mémoriser les actions.\r\nVous ne pourrez pas annuler les nouvelles actions.";

// Drawing files: the two format refusals (followed by the path).
inline constexpr const char* kWrongLineFormat =
    "Désolé, format de tableau L() différent dans ce fichier.\r\n";
inline constexpr const char* kWrongPointFormat =
    "Désolé, format de tableau P() différent dans ce fichier.\r\n";

// Drawing files: the further refusals of a load, in the same style (followed by the path).
inline constexpr const char* kCannotRead = "Désolé, impossible de lire ce fichier.\r\n";
inline constexpr const char* kNotARegularFile =
    "Désolé, ce n'est pas un fichier de dessin mais un dossier, un tube ou un périphérique.\r\n";
inline constexpr const char* kFileTooShort =
    "Désolé, ce fichier est plus court que ses tableaux L() et P() ne l'annoncent.\r\n";
inline constexpr const char* kBadLineCount =
    "Désolé, nombre de lignes impossible dans ce fichier (0 à 100000).\r\n";
inline constexpr const char* kBadPointCount =
    "Désolé, nombre de points impossible dans ce fichier (0 à 100000).\r\n";
// "Désolé, la ligne " + number + kBadLineEnds + path.
inline constexpr const char* kBadLineEndsStart = "Désolé, la ligne ";
inline constexpr const char* kBadLineEnds =
    " de ce fichier relie un point qui n'existe pas.\r\n";
// "Désolé, le point " + number + kBadPointPosition + path.
inline constexpr const char* kBadPointPositionStart = "Désolé, le point ";
inline constexpr const char* kBadPointPosition =
    " de ce fichier a une coordonnée qui n'est pas un nombre.\r\n";

// Drawing files: saving.
inline constexpr const char* kOverwriteCaption = "hein ?";
inline constexpr const char* kOverwriteQuestion = "Ecraser le fichier existant ?";
inline constexpr const char* kSaveIsAFolder =
    "Désolé, ce nom est celui d'un dossier : le dessin n'a pas été sauvegardé.\r\n";
inline constexpr const char* kSaveReadOnly =
    "Désolé, ce fichier est en lecture seule : il n'a pas été remplacé.\r\n";
inline constexpr const char* kSaveFolderRefuses =
    "Désolé, ce dossier refuse la création de fichiers : le dessin n'a pas été sauvegardé.\r\n";
inline constexpr const char* kWriteFailed =
    "Désolé, l'écriture de ce fichier a échoué (disque plein ?).\r\n";

}  // namespace ModelTexts
