// Texts.h: the renderer's texts, byte for byte as the user sees them.
#pragma once

namespace RenderTexts {

// The four titles below repeat this caption as literal text rather than building on it, so a new
// wording has to be made in each of them too. Being inline, a constant here is one object shared
// by the sources that include the header.
inline constexpr const char* kWindowCaption = "Fenêtre de rendu";
// Ends in a colon and a space, so a value can be joined straight on; trimming that space would run
// the two together.
inline constexpr const char* kLinksTitle = "Fenêtre de rendu - Etablissement des liaisons : ";
inline constexpr const char* kCurvesTitle =
    "Fenêtre de rendu - Etablissement des points de courbes : ";
inline constexpr const char* kDrawingTitle = "Fenêtre de rendu - Dessin en cours : ";
// Complete as it stands: with no closing colon, it leaves no place for a progress value.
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
    "Usage : tressalor --render dessin.Ent image.png|image.svg|image.pdf [--size LxH]\n"
    "        [--style simple|ribbon] [--band-width PX] [--outline PX]\n"
    "        [--colours BANDE,CONTOUR,FOND] [--strand-colours]";
// The limits are written out in the text and follow no constant, so a changed size limit must be
// changed here by hand. By this wording 8192x8192 is still accepted and 8193x1 is not.
inline constexpr const char* kBadSize =
    "Taille incorrecte (attendu LxH, de 1x1 à 8192x8192) : ";
inline constexpr const char* kUnknownOption = "Option inconnue : ";
inline constexpr const char* kMissingValue = "Valeur manquante après l'option : ";
inline constexpr const char* kBadFormat =
    "Format d'image inconnu (attendu un nom en .png, .svg ou .pdf) : ";
inline constexpr const char* kBadStyle = "Style inconnu (attendu simple ou ribbon) : ";
inline constexpr const char* kVectorIsRibbon =
    "Les images SVG et PDF sont toujours en ruban, --style simple ne s'y applique pas : ";
inline constexpr const char* kRibbonOptionNeedsRibbon =
    "Cette option ne s'applique qu'au ruban, ajoutez --style ribbon : ";
// Zero is excluded here but allowed for the outline below: a width of 0 is refused for the band
// and means a valid outline.
inline constexpr const char* kBadBandWidth =
    "Largeur de bande incorrecte (attendu un nombre de pixels, plus de 0 et au plus 1000) : ";
inline constexpr const char* kBadOutline =
    "Épaisseur de contour incorrecte (attendu un nombre de pixels, de 0 à 1000) : ";
// The two literals are joined by the compiler, and the space after "vide," keeps the words apart.
// An empty colour keeps its comma: "#102030,,none" fits this wording, with the outline left empty.
inline constexpr const char* kBadColours =
    "Couleurs incorrectes (attendu BANDE,CONTOUR,FOND, chacune #rrggbb ou vide, "
    "le fond aussi none) : ";
inline constexpr const char* kBadTips = "Pointes inconnues (attendu pointed ou round) : ";
// For a longest line of exactly 0; one of 1e-120 is not null and falls under the next message
// instead.
inline constexpr const char* kNothingToRender =
    "Rien à dessiner : le dessin n'a aucune ligne de longueur non nulle : ";
inline constexpr const char* kTooSmallToRender =
    "Dessin trop petit pour le rendu (sa plus longue ligne mesure moins de 1e-100) : ";
// A double ends near 1.8e308, so the square of a coordinate well past 1e154 is no longer finite.
inline constexpr const char* kTooLargeToRender =
    "Dessin trop grand pour le rendu (coordonnées au-delà d'environ 1e154) : ";
inline constexpr const char* kRenderStopped = "Le rendu s'est arrêté avant la fin : ";
inline constexpr const char* kPngFailed = "Impossible d'écrire l'image : ";

// Ready-made patterns (command line).
inline constexpr const char* kPatternUsage =
    "Usage : tressalor --pattern MOTIF [--PARAMÈTRE VALEUR]... dessin.Ent|image.png|image.svg|image.pdf\n"
    "        [options d'image de --render]\n"
    "        tressalor --pattern list      nomme les motifs et leurs paramètres";
// Quotes the command that the usage text above also gives, so the two must change together.
inline constexpr const char* kUnknownPattern =
    "Motif inconnu (tressalor --pattern list les nomme) : ";
inline constexpr const char* kPictureOptionOnDrawing =
    "Les options d'image ne s'appliquent pas à un dessin .Ent : ";

}  // namespace RenderTexts
