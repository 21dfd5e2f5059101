// Texts.h: the editing tools' French texts, byte for byte as the user sees them.
#pragma once

// Point tool: the clicked position is too close to an existing point.
inline constexpr const char* kTextForbiddenPosition = "Forbidden position";

// Line tool: the number of duplicated positions changed between the two clicks.
inline constexpr const char* kTextLineCountsDiffer =
    "Impossible de créer les lignes\r\nNombres de points différents.";

// Progress of the intersections, followed by the line number.
inline constexpr const char* kTextIntersectionProgress = "Calcul intersections ligne ";

// Progress of a fusion: percent, fusions made, number of points.
inline constexpr const char* kTextFusionScan = "Fusion : Scan des points ";
inline constexpr const char* kTextFusionCount = "%\r\nFusions effectuées : ";
inline constexpr const char* kTextFusionPoints = "\r\nPoints : ";

// Fuse tool with "all points of the zone into one" and nothing in the zone.
inline constexpr const char* kTextNothingToFuse =
    "Aucun point à fusionner dans la zone sélectionnée";

// A creation reached the capacity of the point or line table.
inline constexpr const char* kTextTablesFull =
    "Le dessin est plein (100000 points ou 100000 lignes au plus).\r\n"
    "L'opération a été interrompue.";
