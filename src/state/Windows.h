// Windows.h: what every layer may know of the five windows and the menu bar: the menu's item
// numbers, the texts of the items whose text follows a state, the duplication check marks,
// and the sizes measured when the side windows are created.
//
// Building the windows and the menu, and their handlers, belong to the shell (shell/Windows.h);
// this header is low so that the panel and the tools can mark the menu without reaching up.
// Depends on the platform and the settings.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

// --- Menu item numbers ---------------------------------------------------------------------
constexpr int kItemNouveau = 1, kItemOuvrir = 2, kItemSauver = 3, kItemSauverSous = 4,
              kItemQuitter = 5, kItemImporterKnotter = 6, kItemNouveauMotif = 7;
constexpr int kItemImageFond = 8, kItemMasquerImageFond = 9;   // the picture to trace over
constexpr int kRecentFileLimit = 8;            // drawings the "Fichiers récents" submenu lists
constexpr int kItemRecentFirst = 10;           // 10..17: the recent files, newest first
constexpr int kItemRecentNone = kItemRecentFirst + kRecentFileLimit;   // "(aucun)", greyed
constexpr int kItemAucune = 100;               // the mirrors follow: kItemAucune + mode
constexpr int kItemHorizontal = 101, kItemVertical = 102, kItemHorizontalVertical = 103,
              kItemDiagonale = 104;
constexpr int kItemKaleidoscope3 = 200;        // 200..205: x 3 .. x 8; 206: x 16
constexpr int kItemKaleidoscope16 = 206;
constexpr int kItemAutreValeur = 207;
constexpr int kItemCreerPoint = 300, kItemDeplacerPoint = 301, kItemFusionnerPoints = 302,
              kItemSupprimerPoints = 303, kItemCreerLigne = 310, kItemDeplacerLigne = 311,
              kItemSupprimerLignes = 312, kItemDeplacerVue = 320, kItemZoom = 321;
constexpr int kItemFuseClosePoints = 330;
constexpr int kItemToolboxWindow = 400, kItemGrid = 401, kItemInformation = 402;
constexpr int kItemFitView = 403;              // "Ajuster la vue": the whole drawing in view
constexpr int kItemRenduSimple = 500;
constexpr int kItemRenduRuban = 501, kItemEnregistrerImage = 502, kItemImprimer = 503,
              kItemStyleRuban = 504;           // the picture items (shell/PictureCommands)
constexpr int kItemRelief = 505;              // "Relief...": the knot in relief (shell/ReliefCommand)
constexpr int kItemVueTressee = 510;           // "Vue tressée": knot under the graph (key T)
constexpr int kItemMasquerGraphe = 511;        // "Masquer le graphe" over the knot view (key G)
constexpr int kItemCouleurCordon = 512;        // "Couleur de cordon": clicks colour cords

// "Édition": the selection and the clipboard (shell/EditCommands).
constexpr int kItemAnnuler = 600, kItemRetablir = 601, kItemCouper = 602, kItemCopier = 603,
              kItemColler = 604, kItemDupliquer = 605, kItemSupprimer = 606,
              kItemToutSelectionner = 607, kItemRetournerH = 608, kItemRetournerV = 609,
              kItemFairePivoter = 610, kItemMettreALEchelle = 611;

// --- State -----------------------------------------------------------------------------------
struct WindowsState {
    MenuId menuBar = 0;                // set by BuildMenu
    MenuId duplicationMenu = 0;        // "Aucune" at 0, "Miroir" at 1, "&Kaléidoscope" at 2
    MenuId recentMenu = 0;             // "Fichiers récents", refilled by shell/RecentFiles
    int32_t infoWidth = 0;             // client size of the information window (fixed-pitch
    int32_t infoHeight = 0;            //   font), set when it is created
    int32_t panelTextHeight = 0;       // height of "Texte" in the panel's font, set likewise
};

extern WindowsState Windows;

// --- Duplication check marks -------------------------------------------------------------------
// The marks of the menu that stand for `DuplicationMode` and `KN`, removed or set: callers
// clear them, change the mode, then set them.
void ClearDuplicationMarks();
void SetDuplicationMarks();
