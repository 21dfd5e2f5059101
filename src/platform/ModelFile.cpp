// ModelFile.cpp: models written by the mesh libraries (Models.h).
//
// STL, OBJ and glTF go through Open Asset Import Library: the solids become one scene, a mesh,
// a node and a material each, handed to its exporter; 3MF goes through lib3mf, an object with
// its colour for each solid and a build item that places it. No file is written by hand.
#include "platform/Models.h"

#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <Model/COM/NMR_DLLInterfaces.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Open Asset Import Library
// ---------------------------------------------------------------------------------------------

aiColor4D ColourOf(Colour c) {
    return aiColor4D(float(c & 0xff) / 255.0f, float((c >> 8) & 0xff) / 255.0f,
                     float((c >> 16) & 0xff) / 255.0f, 1.0f);
}

// The solids as a scene: mesh i with material i, every mesh on the root node (which spares the
// exporter's flattening of a node tree). The scene owns what it holds. `separate`: each
// triangle with vertices of its own carrying its normal, as STL wants them (an exporter handed
// shared vertices would average their normals into wrong facet normals); otherwise the
// vertices stay shared.
std::unique_ptr<aiScene> SceneOf(const SolidModel& model, bool separate) {
    auto scene = std::make_unique<aiScene>();
    if (!separate) scene->mFlags |= AI_SCENE_FLAGS_NON_VERBOSE_FORMAT;
    const unsigned count = unsigned(model.solids.size());
    scene->mRootNode = new aiNode("relief");
    scene->mNumMeshes = count;
    scene->mMeshes = new aiMesh*[count];
    scene->mNumMaterials = count;
    scene->mMaterials = new aiMaterial*[count];
    if (!separate) {
        scene->mRootNode->mNumChildren = count;
        scene->mRootNode->mChildren = new aiNode*[count];
    } else {
        scene->mRootNode->mNumMeshes = count;
        scene->mRootNode->mMeshes = new unsigned[count];
    }
    for (unsigned i = 0; i < count; ++i) {
        const ModelSolid& solid = model.solids[i];
        aiMesh* mesh = new aiMesh;
        scene->mMeshes[i] = mesh;
        mesh->mName = solid.name;
        mesh->mMaterialIndex = i;
        mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
        const unsigned faces = unsigned(solid.TriangleCount());
        mesh->mNumFaces = faces;
        mesh->mFaces = new aiFace[faces];
        auto at = [&solid](uint32_t v) {
            return aiVector3D(solid.positions[3 * v], solid.positions[3 * v + 1], solid.positions[3 * v + 2]);
        };
        if (separate) {
            mesh->mNumVertices = 3 * faces;
            mesh->mVertices = new aiVector3D[3 * faces];
            mesh->mNormals = new aiVector3D[3 * faces];
            for (unsigned f = 0; f < faces; ++f) {
                const aiVector3D a = at(solid.triangles[3 * f]), b = at(solid.triangles[3 * f + 1]),
                                 c = at(solid.triangles[3 * f + 2]);
                aiVector3D normal = (b - a) ^ (c - a);
                normal.NormalizeSafe();
                mesh->mVertices[3 * f] = a;
                mesh->mVertices[3 * f + 1] = b;
                mesh->mVertices[3 * f + 2] = c;
                mesh->mNormals[3 * f] = mesh->mNormals[3 * f + 1] = mesh->mNormals[3 * f + 2] = normal;
                aiFace& face = mesh->mFaces[f];
                face.mNumIndices = 3;
                face.mIndices = new unsigned[3]{3 * f, 3 * f + 1, 3 * f + 2};
            }
        } else {
            const unsigned vertices = unsigned(solid.VertexCount());
            mesh->mNumVertices = vertices;
            mesh->mVertices = new aiVector3D[vertices];
            for (unsigned v = 0; v < vertices; ++v) mesh->mVertices[v] = at(v);
            for (unsigned f = 0; f < faces; ++f) {
                aiFace& face = mesh->mFaces[f];
                face.mNumIndices = 3;
                face.mIndices = new unsigned[3]{solid.triangles[3 * f], solid.triangles[3 * f + 1],
                                                solid.triangles[3 * f + 2]};
            }
        }
        aiMaterial* material = new aiMaterial;
        const aiString name(solid.name);
        material->AddProperty(&name, AI_MATKEY_NAME);
        const aiColor4D colour = ColourOf(solid.colour);
        material->AddProperty(&colour, 1, AI_MATKEY_COLOR_DIFFUSE);
        material->AddProperty(&colour, 1, AI_MATKEY_BASE_COLOR);
        scene->mMaterials[i] = material;
        if (separate) {
            scene->mRootNode->mMeshes[i] = i;
        } else {
            aiNode* node = new aiNode(solid.name);
            node->mParent = scene->mRootNode;
            node->mNumMeshes = 1;
            node->mMeshes = new unsigned[1]{i};
            scene->mRootNode->mChildren[i] = node;
        }
    }
    return scene;
}

std::string WriteWithAssimp(const std::string& path, const char* formatId, const SolidModel& model) {
    const std::unique_ptr<aiScene> scene = SceneOf(model, std::string(formatId) == "stlb");
    Assimp::Exporter exporter;
    if (exporter.Export(scene.get(), formatId, path) != aiReturn_SUCCESS)
        return exporter.GetErrorString();
    return "";
}

// ---------------------------------------------------------------------------------------------
// lib3mf
// ---------------------------------------------------------------------------------------------

// Releases a lib3mf instance when it goes.
struct Released {
    NMR::PLib3MFBase* instance = nullptr;
    ~Released() {
        if (instance) NMR::lib3mf_release(instance);
    }
};

std::string Write3mf(const std::string& path, const SolidModel& model) {
    using namespace NMR;
    Released modelHandle;
    if (lib3mf_createmodel(&modelHandle.instance) != LIB3MF_OK) return "lib3mf : modèle impossible";
    PLib3MFModel* m = modelHandle.instance;
    std::vector<MODELMESHVERTEX> vertices;
    std::vector<MODELMESHTRIANGLE> triangles;
    for (const ModelSolid& solid : model.solids) {
        Released mesh;
        if (lib3mf_model_addmeshobject(m, &mesh.instance) != LIB3MF_OK) return "lib3mf : objet impossible";
        lib3mf_object_setnameutf8(mesh.instance, solid.name.c_str());
        vertices.resize(solid.VertexCount());
        for (size_t v = 0; v < vertices.size(); ++v)
            for (int k = 0; k < 3; ++k) vertices[v].m_fPosition[k] = solid.positions[3 * v + size_t(k)];
        triangles.resize(solid.TriangleCount());
        for (size_t t = 0; t < triangles.size(); ++t)
            for (int k = 0; k < 3; ++k) triangles[t].m_nIndices[k] = solid.triangles[3 * t + size_t(k)];
        if (lib3mf_meshobject_setgeometry(mesh.instance, vertices.data(), DWORD(vertices.size()),
                                          triangles.data(), DWORD(triangles.size())) != LIB3MF_OK)
            return "lib3mf : géométrie refusée";
        Released colour;
        if (lib3mf_object_createdefaultpropertyhandler(mesh.instance, &colour.instance) == LIB3MF_OK)
            lib3mf_defaultpropertyhandler_setcolorrgb(colour.instance, BYTE(solid.colour & 0xff),
                                                      BYTE((solid.colour >> 8) & 0xff),
                                                      BYTE((solid.colour >> 16) & 0xff));
        Released item;
        if (lib3mf_model_addbuilditem(m, mesh.instance, nullptr, &item.instance) != LIB3MF_OK)
            return "lib3mf : élément impossible";
    }
    Released writer;
    if (lib3mf_model_querywriter(m, "3mf", &writer.instance) != LIB3MF_OK) return "lib3mf : pas d'écrivain 3MF";
    if (lib3mf_writer_writetofileutf8(writer.instance, path.c_str()) != LIB3MF_OK) return "lib3mf : écriture impossible";
    return "";
}

}  // namespace

std::string WriteModelFile(const std::string& path, ModelFormat format, const SolidModel& model) {
    switch (format) {
        case ModelFormat::Stl: return WriteWithAssimp(path, "stlb", model);
        case ModelFormat::Obj: return WriteWithAssimp(path, "obj", model);
        case ModelFormat::Glb: return WriteWithAssimp(path, "glb2", model);
        case ModelFormat::ThreeMf: return Write3mf(path, model);
    }
    return "format inconnu";
}
