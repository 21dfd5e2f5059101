// KnotterFile.h: the drawings of the other knot editor, Knotter (XML `.knot` files), read into
// records of our own.
//
// A `.knot` file is XML: a root <knot>, in it a <graph> whose <nodes> hold <node id x y/> and
// whose <edges> hold <edge v1 v2 style/>, the style being the edge's type ("regular",
// "inverted", "wall", "hole": crossing, reversed crossing, wall, passage). Everything else
// (the <style> of the knot, and any other element) is not drawing: it is skipped, and the
// caller is told so that it can say it once.
//
// The XML is read by a small reader of its own, strict and bounded: no DOCTYPE at all (so no
// entity can be declared, nor any external one followed), only the five predefined entities
// and character references, at most kMostKnotterBytes of file, kMostKnotterDepth levels of
// elements and kTableCapacity nodes and edges. A refusal is a French text that the caller
// follows with the path, as for a drawing file; the records are then left alone.
//
// Depends on the record layouts of the tables (model/Tables.h) and DrawingRecords.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/DrawingBytes.h"

constexpr size_t kMostKnotterBytes = size_t(32) << 20;   // a file larger is refused unread
constexpr int kMostKnotterDepth = 32;                     // nested elements
constexpr size_t kMostKnotterAttributes = 64;             // on one element
constexpr size_t kMostKnotterNameBytes = 256;             // of a name
constexpr size_t kMostKnotterValueBytes = 4096;           // of an attribute's value
constexpr double kLargestKnotterCoordinate = 1e9;         // in absolute value

struct KnotterDrawing {
    DrawingRecords records;          // points (nodes in file order) and lines (edges) with kinds
    bool skippedStyle = false;       // the file held styles or other elements not drawn
    int32_t skippedEdges = 0;        // edges from a node to itself, or repeating an earlier one
};

// Whether the name ends in ".knot" (any case).
bool IsKnotterPath(const std::string& path);
// The drawing in the bytes of a `.knot` file: the empty text and `out` filled, or the refusal
// text and `out` untouched.
std::string ParseKnotter(const uint8_t* bytes, size_t size, KnotterDrawing& out);
// The same from the file at `path` (a regular file of at most kMostKnotterBytes).
std::string ReadKnotterFile(const std::string& path, KnotterDrawing& out);

namespace KnotterTexts {

inline constexpr const char* kNotAKnot =
    "Désolé, ce fichier n'est pas un dessin Knotter (élément <knot> attendu).\r\n";
inline constexpr const char* kTooLarge =
    "Désolé, ce fichier Knotter est trop gros (32 Mo au plus).\r\n";
inline constexpr const char* kDoctype =
    "Désolé, ce fichier Knotter contient une déclaration DOCTYPE, refusée par prudence.\r\n";
// kMalformedStart + line number + kMalformed + path.
inline constexpr const char* kMalformedStart = "Désolé, ce fichier Knotter est mal formé à la ligne ";
inline constexpr const char* kMalformed = ".\r\n";
inline constexpr const char* kTooManyNodes =
    "Désolé, ce fichier Knotter a trop de nœuds (100000 au plus).\r\n";
inline constexpr const char* kTooManyEdges =
    "Désolé, ce fichier Knotter a trop d'arêtes (100000 au plus).\r\n";
// kBadNodeStart + line number + kBadNode + path.
inline constexpr const char* kBadNodeStart = "Désolé, le nœud de la ligne ";
inline constexpr const char* kBadNode =
    " de ce fichier Knotter n'a pas d'identifiant unique ou de position valable.\r\n";
// kBadEdgeStart + line number + kBadEdge + path.
inline constexpr const char* kBadEdgeStart = "Désolé, l'arête de la ligne ";
inline constexpr const char* kBadEdge = " de ce fichier Knotter relie un nœud inconnu.\r\n";
// Said once in the information window after an import that skipped styles.
inline constexpr const char* kStylesSkipped =
    "Import Knotter : les styles du fichier (couleurs, traits, pointes) sont ignorés.";

}  // namespace KnotterTexts
