// Texts.h: the editing tools' French texts, byte for byte as the user sees them.
#pragma once

namespace ToolTexts {

// Point tool: the clicked position is too close to an existing point.
inline constexpr const char* kForbiddenPosition = "Forbidden position";

// Line tool: the number of duplicated positions changed between the two clicks.
inline constexpr const char* kLineCountsDiffer =
    "Impossible de créer les lignes\r\nNombres de points différents.";

// "Couleur de cordon": the colour dialog's title and its button that takes the colour away.
inline constexpr const char* kCordColourTitle = "Couleur de cordon";
inline constexpr const char* kCordDefaultColour = "Couleur par défaut";

// Progress of the intersections, followed by the line number.
inline constexpr const char* kIntersectionProgress = "Calcul intersections ligne ";

// Progress of a fusion: percent, fusions made, number of points.
inline constexpr const char* kFusionScan = "Fusion : Scan des points ";
inline constexpr const char* kFusionCount = "%\r\nFusions effectuées : ";
inline constexpr const char* kFusionPoints = "\r\nPoints : ";

// Fuse tool with "all points of the zone into one" and nothing in the zone.
inline constexpr const char* kNothingToFuse =
    "Aucun point à fusionner dans la zone sélectionnée";

// A creation reached the capacity of the point or line table.
inline constexpr const char* kTablesFull =
    "Le dessin est plein (100000 points ou 100000 lignes au plus).\r\n"
    "L'opération a été interrompue.";

// What the cursor is snapped on, as the status line names it.
inline constexpr const char* kSnapNothing = "rien";
inline constexpr const char* kSnapGraphPoint = "un point du graphe";
inline constexpr const char* kSnapGraphLine = "une ligne du graphe";
inline constexpr const char* kSnapGridPoint = "un point de la grille";
inline constexpr const char* kSnapGridLine = "une ligne de la grille";
inline constexpr const char* kSnapFirstPoints = "un des premiers points";

// The status line of snapping.
inline constexpr const char* kTheFirstPoint = "le premier point";
inline constexpr const char* kUnknownSnap = "je ne sais quoi...";
inline constexpr const char* kSnappedOn = "\r\nCalage sur ";
inline constexpr const char* kFreeCursor = "\r\nCurseur libre";
inline constexpr const char* kPosition = "\r\nx,y = ";

}  // namespace ToolTexts
