// Models.h: solid models as plain data, and the files they are written to.
//
// The core describes a model in relief (render/Relief.h builds it) as a list of solids, each a
// closed triangle mesh with shared vertices, in millimetres, z up, its triangles turning
// counter-clockwise seen from outside. Writing it as STL, 3MF, OBJ or glTF is the work of the
// mesh libraries (ModelFile.cpp: Open Asset Import Library, and lib3mf for 3MF), which need no
// toolkit and no window.
#pragma once

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>


using Colour = uint32_t;   // as in Platform.h: red in the low byte, then green, then blue

// One closed solid: a cord of the knot, or the base plate.
struct ModelSolid {
    std::vector<float> positions;     // x, y, z of each vertex, millimetres
    std::vector<uint32_t> triangles;  // three vertex numbers each, counter-clockwise from outside
    Colour colour = 0;                // red in the low byte, as everywhere
    std::string name;                 // the object's name in formats that name them
    size_t VertexCount() const { return positions.size() / 3; }
    size_t TriangleCount() const { return triangles.size() / 3; }
};

struct SolidModel {
    std::vector<ModelSolid> solids;
    size_t TriangleCount() const {
        size_t n = 0;
        for (const ModelSolid& s : solids) n += s.TriangleCount();
        return n;
    }
};

enum class ModelFormat { Stl, ThreeMf, Obj, Glb };

// The model format a file name asks for by its extension (either case); false for any other.
inline bool ModelFormatOfPath(const std::string& path, ModelFormat& format) {
    const size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return false;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "stl") format = ModelFormat::Stl;
    else if (extension == "3mf") format = ModelFormat::ThreeMf;
    else if (extension == "obj") format = ModelFormat::Obj;
    else if (extension == "glb") format = ModelFormat::Glb;
    else return false;
    return true;
}

// Writes the model: binary STL (every solid in the one file), 3MF (one object a solid, with its
// colour), OBJ (one object a solid) or binary glTF (one mesh and node a solid, with its colour
// as material). Returns an empty text when written, else why not (the library's words).
std::string WriteModelFile(const std::string& path, ModelFormat format, const SolidModel& model);
