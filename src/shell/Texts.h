// Texts.h: the shell's French texts, byte for byte.
#pragma once

namespace ShellText {

inline constexpr const char* MainCaption = "Tressalor";
inline constexpr const char* ToolboxCaption = "Outils";
inline constexpr const char* PanelCaption = "Parametres d'outils";
inline constexpr const char* InfoCaption = "Infos";

inline constexpr const char* MenuFichier = "&Fichier";
inline constexpr const char* Nouveau = "Nouveau";
inline constexpr const char* Ouvrir = "Ouvrir";
inline constexpr const char* Sauver = "Sauver";
inline constexpr const char* SauverSous = "Sauver sous...";
inline constexpr const char* Quitter = "Quitter";
inline constexpr const char* MenuDuplication = "Duplication";
inline constexpr const char* Aucune = "Aucune";
inline constexpr const char* MenuMiroir = "Miroir";
inline constexpr const char* Horizontal = "Horizontal";
inline constexpr const char* Vertical = "Vertical";
inline constexpr const char* HorizontalVertical = "Horizontal + Vertical";
inline constexpr const char* Diagonale = "Diagonale";
inline constexpr const char* MenuKaleidoscope = "&Kaléidoscope";
inline constexpr const char* KaleidoscopeItems[] = {"x 3", "x 4", "x 5", "x 6",
                                                    "x 7", "x 8", "x 16"};
inline constexpr const char* AutreValeur = "Autre valeur...";
inline constexpr const char* MenuOutils = "&Outils";
inline constexpr const char* CreerPoint = "Créer un point";
inline constexpr const char* DeplacerPoint = "Déplacer un point";
inline constexpr const char* FusionnerPoints = "Fusionner des points";
inline constexpr const char* SupprimerPoints = "Supprimer un points";
inline constexpr const char* CreerLigne = "Créer une ligne";
inline constexpr const char* DeplacerLigne = "Déplacer une ligne";
inline constexpr const char* SupprimerLignes = "Supprimer des lignes";
inline constexpr const char* DeplacerVue = "Déplacer la vue ";   // followed by "(x,y)"
inline constexpr const char* Zoom = "Zoom";
inline constexpr const char* FusionnerProches = "Fusionner les points proches";
inline constexpr const char* MenuFenetres = "&Fenêtres";
inline constexpr const char* OutilsItem = "Outils";
inline constexpr const char* AfficherGrilleStart = "Afficher la grille de calage";
inline constexpr const char* AfficherInformations = "Afficher les informations";
inline constexpr const char* MenuRendu = "&Rendu";
inline constexpr const char* RenduSimple = "Rendu simple";

// Window items: text with and without check mark.
inline constexpr const char* BoiteAOutils = "Boîte à outils";
inline constexpr const char* AfficherBoiteAOutils = "Afficher la boîte à outils";
inline constexpr const char* GrilleDeCalage = "Grille de calage";
inline constexpr const char* AfficherGrille = "Afficher la Grille de calage";
inline constexpr const char* InfosItem = "Infos";
inline constexpr const char* AfficherInfos = "Afficher les infos";

// File type filters of the open and save dialogs.
inline constexpr const char* FilterName = "Fichier Tressalor V5";
inline constexpr const char* FilterPattern = "*.Ent";
inline constexpr const char* OtherFilesName = "Autres fichiers...un peu risqué.";
inline constexpr const char* OtherFilesPattern = "*.*";

// Start-up failure (no message of the original editor exists for it).
inline constexpr const char* MissingBitmapText =
    "Impossible de charger une image de l'interface :\r\n";
inline constexpr const char* MissingBitmapCaption = "Tressalor";

}  // namespace ShellText
