// Texts.h: every French text of the view and the information window, byte for byte.
#pragma once

namespace ViewTexts {

// The main window's title: the program's name, then " - " and the drawing's file, then " *"
// while the drawing has unsaved changes.
inline constexpr const char* kMainCaption = "Tressalor";
inline constexpr const char* kMainTitlePrefix = "Tressalor - ";
inline constexpr const char* kUnsavedMark = " *";

// Information window: the pieces of its text, in their order.
inline constexpr const char* kViewCentredOn = "Vue centrée sur ";
inline constexpr const char* kZoom = " Zoom x ";
inline constexpr const char* kLines = "\r\nLignes:";
inline constexpr const char* kPoints = "\r\nPoints:";
inline constexpr const char* kCords = "\r\nCordons : ";                 // shown knot's cords
inline constexpr const char* kCordLength = " (longueur ";            // of the one lit, on the
inline constexpr const char* kCordLengthEnd = ")";                      // same line
inline constexpr const char* kHistory = "\r\nHistorique : ";
inline constexpr const char* kUndoMemory = "\r\nUndo Memory Size : ";
inline constexpr const char* kFreeMemory = "\r\nFree Memory Size : ";
inline constexpr const char* kLineBreak = "\r\n";

// The background picture.
inline constexpr const char* kBackgroundUnreadable =
    "Impossible de lire cette image (fichier absent, endommagé ou d'un format inconnu) : ";
inline constexpr const char* kBackgroundTooLarge =
    "Image trop grande pour servir de fond (au plus 16 millions de pixels ; une image JPEG ou "
    "SVG plus grande est réduite) : ";

}  // namespace ViewTexts
