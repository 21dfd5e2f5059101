// ReliefShot.cpp: tressalor_relief_shot model.stl picture.png [turn tilt]: a picture of a model
// file as the relief window's view shows it, for the documentation and for looking at what
// --render wrote. The file is read back with assimp (each connected part of its meshes one
// solid, in the next colour of the palette); needs a display
// (Xvfb does).
#include <QApplication>
#include <QImage>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <array>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "platform/Models.h"
#include "platform/qt/QtReliefWindow.h"
#include "render/Ribbon.h"

namespace {

int Find(std::vector<int>& parent, int i) {
    while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
}

// One solid per connected part of a mesh: vertices at the same position are one (an STL
// repeats them for every triangle, each with the triangle's normal).
void AddParts(const aiMesh* mesh, SolidModel& model) {
    std::vector<int> parent(mesh->mNumVertices);
    std::iota(parent.begin(), parent.end(), 0);
    std::map<std::array<float, 3>, int> first;
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        const aiVector3D& p = mesh->mVertices[v];
        const int same = first.emplace(std::array<float, 3>{p.x, p.y, p.z}, int(v)).first->second;
        parent[v] = same;
    }
    for (unsigned f = 0; f < mesh->mNumFaces; ++f)
        for (unsigned k = 1; k < mesh->mFaces[f].mNumIndices; ++k)
            parent[size_t(Find(parent, int(mesh->mFaces[f].mIndices[k])))] = Find(parent, int(mesh->mFaces[f].mIndices[0]));
    std::vector<int> partOf(mesh->mNumVertices, -1);
    // A vertex belongs to one part only: one table of its number there does for all parts.
    std::vector<uint32_t> number(mesh->mNumVertices, UINT32_MAX);
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        if (face.mNumIndices != 3) continue;
        const int root = Find(parent, int(face.mIndices[0]));
        if (partOf[size_t(root)] < 0) {
            partOf[size_t(root)] = int(model.solids.size());
            model.solids.emplace_back();
            model.solids.back().colour = kStrandPalette[model.solids.size() % kStrandPaletteSize];
        }
        const size_t part = size_t(partOf[size_t(root)]);
        ModelSolid& solid = model.solids[part];
        for (unsigned k = 0; k < 3; ++k) {
            const unsigned v = face.mIndices[k];
            if (number[v] == UINT32_MAX) {
                number[v] = uint32_t(solid.VertexCount());
                solid.positions.insert(solid.positions.end(), {mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z});
            }
            solid.triangles.push_back(number[v]);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "Usage : tressalor_relief_shot modele.stl image.png [tour inclinaison]\n");
        return 2;
    }
    QApplication app(argc, argv);
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(argv[1], 0);
    if (!scene) {
        std::fprintf(stderr, "%s\n", importer.GetErrorString());
        return 1;
    }
    SolidModel model;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) AddParts(scene->mMeshes[m], model);
    ReliefView view;
    view.resize(900, 640);
    view.SetModel(&model);
    if (argc == 5) view.SetAngles(std::atof(argv[3]), std::atof(argv[4]));
    view.show();
    app.processEvents();
    const QImage picture = view.grabFramebuffer();
    return picture.save(argv[2]) ? 0 : 1;
}
