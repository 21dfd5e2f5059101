// Texts.h: the shell's French texts, byte for byte.
#pragma once

namespace ShellTexts {

// The constants are inline so that the files including this header share one definition of each.
// They point to literals, which nobody may free or change. CreateParameterWindow puts this one on
// the panel window, which starts hidden.
inline constexpr const char* kPanelCaption = "Parametres d'outils";
// The caption of the information window. kInfosItem has the same word for the menu; the two are
// separate constants, so changing one leaves the other as it is.
inline constexpr const char* kInfoCaption = "Infos";

// The ampersand is not shown: it marks the next letter as the menu's key, here F. Letters on the
// same bar have to differ, or one key would answer for two menus.
inline constexpr const char* kMenuFichier = "&Fichier";
inline constexpr const char* kNouveau = "Nouveau";
inline constexpr const char* kOuvrir = "Ouvrir";
inline constexpr const char* kSauver = "Sauver";
inline constexpr const char* kSauverSous = "Sauver sous...";
inline constexpr const char* kQuitter = "Quitter";
// Names a submenu rather than a command: BuildMenu hangs the popup of recent files under it.
inline constexpr const char* kFichiersRecents = "Fichiers récents";
inline constexpr const char* kImporterKnotter = "Importer un fichier Knotter...";
inline constexpr const char* kNouveauMotif = "Nouveau motif...";
inline constexpr const char* kImageFond = "Image de fond...";
// BuildMenu appends this item disabled, so at start it can be read but not chosen.
inline constexpr const char* kMasquerImageFond = "Masquer l'image de fond";
inline constexpr const char* kBackgroundTitle = "Image de fond";
inline constexpr const char* kBackgroundOpenTitle = "Choisir une image de fond";
inline constexpr const char* kBackgroundFilterName = "Images (PNG, JPEG, BMP, SVG)";
// In per cent, so a half-transparent picture is 50 and not 0.5.
inline constexpr const char* kBackgroundOpacity = "Opacité (%)";
inline constexpr const char* kBackgroundX = "Position X";
inline constexpr const char* kBackgroundY = "Position Y";
// Units of the drawing for one pixel of the picture, so a larger number gives a larger picture: at
// 0.5, one 800 pixels wide spans 400 units, and at 2 it spans 1600.
inline constexpr const char* kBackgroundScale = "Échelle (unités par pixel)";
inline constexpr const char* kBackgroundChange = "Changer d'image";
inline constexpr const char* kBackgroundRemove = "Retirer l'image";
inline constexpr const char* kNewPatternTitle = "Nouveau motif";
inline constexpr const char* kAucunFichierRecent = "(aucun)";
inline constexpr const char* kMenuDuplication = "Duplication";
inline constexpr const char* kAucune = "Aucune";
inline constexpr const char* kMenuMiroir = "Miroir";
inline constexpr const char* kHorizontal = "Horizontal";
inline constexpr const char* kVertical = "Vertical";
inline constexpr const char* kHorizontalVertical = "Horizontal + Vertical";
inline constexpr const char* kDiagonale = "Diagonale";
inline constexpr const char* kMenuKaleidoscope = "&Kaléidoscope";
// The order is tied to the item numbers: BuildMenu gives entry k the number kItemKaleidoscope3 +
// k. The last step is uneven, entry 5 being "x 8" and entry 6 "x 16", so the count cannot be
// worked out as k + 3 throughout. Adding an entry also means changing the loop's bound of 7 and
// the numbers that follow.
inline constexpr const char* kKaleidoscopeItems[] = {"x 3", "x 4", "x 5", "x 6",
                                                    "x 7", "x 8", "x 16"};
// Comes after the seven fixed counts in the same submenu and has an item number of its own,
// outside their run.
inline constexpr const char* kAutreValeur = "Autre valeur...";
inline constexpr const char* kMenuOutils = "&Outils";
inline constexpr const char* kCreerPoint = "Créer un point";
inline constexpr const char* kDeplacerPoint = "Déplacer un point";
inline constexpr const char* kFusionnerPoints = "Fusionner des points";
inline constexpr const char* kSupprimerPoints = "Supprimer un points";
inline constexpr const char* kCreerLigne = "Créer une ligne";
inline constexpr const char* kDeplacerLigne = "Déplacer une ligne";
inline constexpr const char* kSupprimerLignes = "Supprimer des lignes";
// The space at the end belongs to the text: BuildMenu adds the bracket straight after it, giving
// "Déplacer la vue (0,0)" for offsets of zero.
inline constexpr const char* kDeplacerVue = "Déplacer la vue ";   // followed by "(x,y)"
inline constexpr const char* kZoom = "Zoom";
inline constexpr const char* kFusionnerProches = "Fusionner les points proches";
inline constexpr const char* kMenuFenetres = "Fe&nêtres";   // F is "&Fichier"'s key
// The toolbox item's text when the menu is built. Once the toolbox has been closed, Win_2_Close
// replaces it with kAfficherBoiteAOutils.
inline constexpr const char* kOutilsItem = "Outils";
inline constexpr const char* kAfficherGrilleStart = "Afficher la grille de calage";
// The information item's text when the menu is built; Win_4_Close replaces it with the shorter
// kAfficherInfos.
inline constexpr const char* kAfficherInformations = "Afficher les informations";
inline constexpr const char* kAjusterLaVue = "Ajuster la vue";
inline constexpr const char* kMenuRendu = "&Rendu";
inline constexpr const char* kRenduSimple = "Rendu simple";
inline constexpr const char* kVueTressee = "Vue tressée";
// Usable only while the braided view is on: BuildMenu greys the item when KnotView.on is false.
inline constexpr const char* kMasquerGraphe = "Masquer le graphe";
inline constexpr const char* kCouleurCordon = "Couleur de cordon";

// The pictures: the ribbon look, saving, printing, the ribbon's style (PictureCommands.cpp).
inline constexpr const char* kRenduRuban = "Rendu ruban";
inline constexpr const char* kEnregistrerImage = "Enregistrer l'image...";
inline constexpr const char* kImprimer = "Imprimer...";
inline constexpr const char* kStyleRuban = "Style du ruban...";
inline constexpr const char* kSavePictureTitle = "Enregistrer l'image";
inline constexpr const char* kPngFilterName = "Image PNG";
inline constexpr const char* kSvgFilterName = "Image SVG";
inline constexpr const char* kPdfFilterName = "Document PDF";
inline constexpr const char* kPictureCaption = "Image";
// Sends the user to the menu by its name, so a new wording of kMenuRendu has to be carried over
// here.
inline constexpr const char* kNoPicture =
    "Il n'y a pas encore d'image : faites d'abord un rendu (menu Rendu).";
// Ends with a line break so that whatever is appended starts on a line of its own.
inline constexpr const char* kPictureFailed = "Désolé, l'image n'a pas pu être écrite :\r\n";
inline constexpr const char* kPrintFailed = "Désolé, l'impression a échoué.";
inline constexpr const char* kRibbonStyleTitle = "Style du ruban";
inline constexpr const char* kBandWidthLabel = "Largeur de la bande (pixels)";
// The width is for one edge, and a band has two: a value of 2 takes 4 pixels of outline across the
// ribbon.
inline constexpr const char* kOutlineWidthLabel = "Contour de chaque bord (pixels)";
inline constexpr const char* kAutomatic = "automatique";
inline constexpr const char* kBandColourLabel = "Couleur de la bande";
inline constexpr const char* kOutlineColourLabel = "Couleur du contour";
inline constexpr const char* kBackgroundLabel = "Couleur du fond";
// The label limits the transparency to files, so the user is not told to expect it on screen or on
// paper.
inline constexpr const char* kTransparentLabel = "Fond transparent dans les fichiers";
inline constexpr const char* kStrandColoursLabel = "Une couleur par brin";
inline constexpr const char* kTipsLabel = "Pointes";
inline constexpr const char* kPointedTips = "pointues";
inline constexpr const char* kRoundTips = "arrondies";

// The knot in relief (ReliefCommand.cpp).
inline constexpr const char* kRelief = "Relief...";
inline constexpr const char* kReliefTitle = "Relief";
// One number sets the scale, measured along the longer side: with 100, a knot twice as wide as it
// is high comes to about 100 by 50 mm.
inline constexpr const char* kReliefSizeLabel = "Taille (mm, plus grand côté)";
inline constexpr const char* kReliefWidthLabel = "Largeur du ruban (mm)";
inline constexpr const char* kReliefThicknessLabel = "Épaisseur (mm)";
inline constexpr const char* kReliefHeightLabel = "Hauteur d'un croisement (mm)";
inline constexpr const char* kReliefClearanceLabel = "Jeu aux croisements (mm)";
inline constexpr const char* kReliefBaseLabel = "Socle (mm)";
inline constexpr const char* kReliefNoBase = "aucun";
// Ends with a colon and a space, ready for the progress to be added without a separator.
inline constexpr const char* kReliefComputing = "Calcul du relief : ";
// "1 cordon, triangles : 2736", "2 cordons, triangles : 5012".
inline constexpr const char* kReliefReadyOne = " cordon, triangles : ";
// For counts other than one; the count goes in front, hence the leading space. The singular has
// its own text because French changes the noun as well as the number.
inline constexpr const char* kReliefReady = " cordons, triangles : ";
// Covers two cases at once, a drawing without lines and one whose lines all have zero length. The
// simple rendering tells them apart with kNoLineToRender and kOnlyEmptyLines.
inline constexpr const char* kReliefNothing = "Rien à mettre en relief : le dessin n'a aucune ligne de longueur non nulle.";
inline constexpr const char* kReliefRefused = "Ce dessin ne se met pas à cette échelle.";
// Goes with StopReliefJob: the job and its model are gone but the window stays open, and changing
// a parameter is what starts a new job over the new drawing.
inline constexpr const char* kReliefDrawingReplaced =
    "Le dessin a été remplacé : changez un paramètre pour recalculer.";
inline constexpr const char* kReliefNotReady = "Le modèle n'est pas encore prêt.";
inline constexpr const char* kSaveModelTitle = "Enregistrer le modèle";
inline constexpr const char* kStlFilterName = "Modèle STL";
inline constexpr const char* kThreeMfFilterName = "Modèle 3MF";
inline constexpr const char* kObjFilterName = "Modèle OBJ";
inline constexpr const char* kGlbFilterName = "Modèle glTF binaire";
inline constexpr const char* kModelFailed = "Désolé, le modèle n'a pas pu être écrit :\r\n";

// Window items: text with and without check mark.
inline constexpr const char* kBoiteAOutils = "Boîte à outils";
// Replaces the toolbox item's text when Win_2_Close hides the window, so the item then offers to
// bring it back.
inline constexpr const char* kAfficherBoiteAOutils = "Afficher la boîte à outils";
inline constexpr const char* kInfosItem = "Infos";
// The same for the information window, set by Win_4_Close.
inline constexpr const char* kAfficherInfos = "Afficher les infos";

// The dialogs, the quick save.
inline constexpr const char* kOpenTitle = "Ouvrir un fichier";
inline constexpr const char* kSaveTitle = "Sauver un fichier";
// A bare name without a folder. Its extension is in lower case, unlike kDrawingExtension, which
// matters where file names are case-sensitive.
inline constexpr const char* kQuickSaveName = "test.ent";
inline constexpr const char* kDrawingExtension = ".Ent";   // added to a name saved without one

// The quick save's report in the information window, followed by the full path.
inline constexpr const char* kQuickSaved = "Sauvé : ";
// This and the four texts below end with " : " because the path follows directly. Each gives a
// different reason why nothing was saved, so the user knows whether to pick another name, another
// folder or try again.
inline constexpr const char* kQuickSaveDeclined = "Pas sauvé, fichier gardé : ";
inline constexpr const char* kQuickSaveIsAFolder = "Pas sauvé, c'est un dossier : ";
// Here the file itself is read-only; the next text is for a folder that refuses writing.
inline constexpr const char* kQuickSaveReadOnly = "Pas sauvé, lecture seule : ";
inline constexpr const char* kQuickSaveFolderRefuses = "Pas sauvé, dossier en lecture seule : ";
inline constexpr const char* kQuickSaveWriteFailed = "Pas sauvé, écriture échouée : ";

// A recent file that is no longer there, followed by its path.
inline constexpr const char* kRecentGoneCaption = "Fichiers récents";
// Tells of something already done, not a question: the entry leaves the list, and the path goes on
// the line after the break.
inline constexpr const char* kRecentGone =
    "Ce dessin n'existe plus : il est retiré de la liste.\r\n";

// "Rendu simple" with nothing to draw.
inline constexpr const char* kRenderCaption = "Rendu simple";
// The two adjacent literals are joined by the compiler with nothing between them, so the space
// after "puis" has to stay.
inline constexpr const char* kNoLineToRender =
    "Rien à dessiner : le dessin n'a aucune ligne.\r\nCréez des lignes entre les points, puis "
    "relancez le rendu.";
inline constexpr const char* kOnlyEmptyLines =
    "Rien à dessiner : toutes les lignes du dessin ont une longueur nulle.";

// File type filters of the open and save dialogs.
inline constexpr const char* kFilterName = "Fichier Tressalor V5";
// StartUp copies this and its three neighbours into FileTypeFilters as name, pattern, name,
// pattern. A pattern put in a name's place would be shown to the user and the name used to match
// files.
inline constexpr const char* kFilterPattern = "*.Ent";
inline constexpr const char* kOtherFilesName = "Autres fichiers...un peu risqué.";
inline constexpr const char* kOtherFilesPattern = "*.*";
// The import of the other editor's drawings.
inline constexpr const char* kImportKnotterTitle = "Importer un fichier Knotter";
inline constexpr const char* kKnotterFilterName = "Fichier Knotter";
inline constexpr const char* kKnotterFilterPattern = "*.knot";

// Start-up failure: a bitmap of the interface is missing.
inline constexpr const char* kMissingBitmapText =
    "Impossible de charger une image de l'interface :\r\n";
// The caption of the box StartUp shows on a MissingBitmap; the text before it gets the missing
// file's name appended. StartUp then closes the windows and returns false.
inline constexpr const char* kMissingBitmapCaption = "Tressalor";


// Questions and messages of the menu commands.

// "Nouveau" and "Quitter".
inline constexpr const char* kNotSavedCaption = "Vous n'avez pas sauvegardé le fichier actuel";
// The question asked under kNotSavedCaption, which already states the problem; the text therefore
// holds the question alone.
inline constexpr const char* kSaveNow = "Sauvegarder maintenant ?";
inline constexpr const char* kSaveBeforeQuitting = "Sauvegarder avant de quitter ?";

// The automatic save before closing a drawing that never had a file name.
inline constexpr const char* kAutoSavePrefix = "Tressalor_AutoSaveBeforeQuit_";
// Closes the name that the prefix above opens. The prefix ends with an underscore, so what is put
// between them stays readable.
inline constexpr const char* kAutoSaveExtension = ".TMP";
inline constexpr const char* kAutoSaveCaption = "Sauvegarde automatique";
// Leaves room for the path on the next line; kCloseAnyway begins with a blank line and can follow
// that path.
inline constexpr const char* kAutoSaveFailed = "Le dessin n'a pu être sauvegardé dans :\r\n";
// Reopening what a crash or an automatic save left.
inline constexpr const char* kRecoveryCaption = "Dessin retrouvé";
inline constexpr const char* kRecoveryCopy =
    "Tressalor s'est arrêté sans que ce dessin soit sauvegardé :\r\n";
inline constexpr const char* kRecoveryAutoSave =
    "Ce dessin a été sauvegardé automatiquement en quittant Tressalor :\r\n";
// Takes the place of a path for a drawing that never had one; the brackets keep it from being read
// as a file name.
inline constexpr const char* kRecoveryUnnamed = "(dessin sans nom)";
// The two line breaks end the name's line and leave a blank one. The whole reads as the reason,
// the name on its own line, a gap, then the question.
inline constexpr const char* kRecoveryReopen = "\r\n\r\nLe rouvrir ?";
// Built like kRecoveryReopen, but here a yes gives up the drawing, so the text says so outright.
inline constexpr const char* kCloseAnyway = "\r\n\r\nFermer quand même et perdre le dessin ?";

// "Édition": the selection, the clipboard, the transforms (EditCommands.cpp).
inline constexpr const char* kMenuEdition = "&Édition";
inline constexpr const char* kAnnuler = "Annuler";
inline constexpr const char* kRetablir = "Rétablir";
inline constexpr const char* kCouper = "Couper";
inline constexpr const char* kCopier = "Copier";
inline constexpr const char* kColler = "Coller";
inline constexpr const char* kDupliquer = "Dupliquer";
inline constexpr const char* kSupprimer = "Supprimer";
inline constexpr const char* kToutSelectionner = "Tout sélectionner";
inline constexpr const char* kRetournerH = "Retourner horizontalement";
inline constexpr const char* kRetournerV = "Retourner verticalement";
inline constexpr const char* kFairePivoter = "Faire pivoter...";
inline constexpr const char* kMettreALEchelle = "Mettre à l'échelle...";
inline constexpr const char* kRotateTitle = "Faire pivoter la sélection";
inline constexpr const char* kScaleTitle = "Mettre la sélection à l'échelle";
// States the direction because screen coordinates often run downwards: 90 is to turn a shape
// pointing right so that it points up.
inline constexpr const char* kAngleLabel = "Angle (degrés, sens inverse des aiguilles d'une montre)";
inline constexpr const char* kFactorLabel = "Facteur";
inline constexpr const char* kCentreLabel = "Centre";
// The choice is known by its place in this array, 0 for the selection's centre and 1 for the
// duplication's, so swapping the two texts would swap their meaning.
inline constexpr const char* kCentreChoices[] = {"Centre de la sélection", "Centre de duplication"};
inline constexpr const char* kEditCaption = "Édition";
// Follows a refusal of the drawing on the clipboard, where a file's path would.
inline constexpr const char* kClipboardSource = "(presse-papiers)";
inline constexpr const char* kClipboardFailed = "Le presse-papiers n'a pas accepté la copie.";

}  // namespace ShellTexts
