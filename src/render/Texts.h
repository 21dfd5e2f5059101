// Texts.h: the renderer's texts, byte for byte as the user sees them.
#pragma once

namespace RenderTexts {

inline constexpr const char* kWindowCaption = "Fenêtre de rendu";
inline constexpr const char* kLinksTitle = "Fenêtre de rendu - Etablissement des liaisons : ";
inline constexpr const char* kCurvesTitle =
    "Fenêtre de rendu - Etablissement des points de courbes : ";
inline constexpr const char* kDrawingTitle = "Fenêtre de rendu - Dessin en cours : ";
inline constexpr const char* kFinishedTitle = "Fenêtre de rendu - Dessin des tressalor terminé";
inline constexpr const char* kPercent = "%";

inline constexpr const char* kReplaceCaption = "Un rendu est déjà en cours ou terminé";
inline constexpr const char* kReplaceQuestion = "Supprimer le rendu actuel ?";

inline constexpr const char* kCopyFailed = "La copie de l'image dans le presse-papier a échoué";
inline constexpr const char* kCopyText = "Copier";
inline constexpr const char* kEnlargeText = "Agrandir";
inline constexpr const char* kShrinkText = "Rétrécir";

// Headless rendering (command line).
inline constexpr const char* kUsage =
    "Usage : tressalor --render dessin.Ent image.png [--size LxH]";
inline constexpr const char* kBadSize =
    "Taille incorrecte (attendu LxH, de 1x1 à 8192x8192) : ";
inline constexpr const char* kNothingToRender =
    "Rien à dessiner : le dessin n'a aucune ligne de longueur non nulle : ";
inline constexpr const char* kTooSmallToRender =
    "Dessin trop petit pour le rendu (sa plus longue ligne mesure moins de 1e-100) : ";
inline constexpr const char* kTooLargeToRender =
    "Dessin trop grand pour le rendu (coordonnées au-delà d'environ 1e154) : ";
inline constexpr const char* kRenderStopped = "Le rendu s'est arrêté avant la fin : ";
inline constexpr const char* kPngFailed = "Impossible d'écrire l'image : ";

}  // namespace RenderTexts
