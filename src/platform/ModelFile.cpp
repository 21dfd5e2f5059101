// ModelFile.cpp: models written by the mesh libraries (Models.h).
//
// STL, OBJ and glTF go through Open Asset Import Library: the solids become one scene, a mesh,
// a node and a material each, handed to its exporter; 3MF goes through lib3mf, an object with
// its colour and a build item that places it. The files' contents are the libraries' own; each
// file is made beside the one it replaces and put in its place when complete (FileReplace.h),
// so that a failure (a full disk) never costs the model that was there.
#include "platform/Models.h"


#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <Model/COM/NMR_DLLInterfaces.h>

#include "platform/FileReplace.h"

#include <cstdio>
#include <functional>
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

// The file's bytes, written whole and flushed; false on any failure.
bool WriteBytes(const std::string& path, const void* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(data, 1, size, f) == size && std::fflush(f) == 0;
    return std::fclose(f) == 0 && written;
}

// Has `write` fill the file that takes the place of `path` (ReplaceFile); its failure, or why
// the file could not be replaced.
std::string Replacing(const std::string& path, const std::function<std::string(const std::string&)>& write) {
    std::string failure;
    if (ReplaceFile(path, [&](const std::string& part) {
            failure = write(part);
            return failure.empty();
        }))
        return "";
    return failure.empty() ? "le fichier ne peut pas être remplacé" : failure;
}

// The exporter works in memory (its file output does not report a short write) and the bytes
// are written here. An OBJ comes with its colours' file (.mtl), which it names: that file is
// named after the OBJ, written once the OBJ's bytes are and put in place just before the OBJ.
std::string WriteWithAssimp(const std::string& path, const char* formatId, const SolidModel& model) {
    const std::unique_ptr<aiScene> scene = SceneOf(model, std::string(formatId) == "stlb");
    Assimp::Exporter exporter;
    const aiExportDataBlob* blob = exporter.ExportToBlob(scene.get(), formatId);
    if (!blob) return exporter.GetErrorString();
    const aiExportDataBlob* colours = blob->next;
    if (!colours) {
        return Replacing(path, [&](const std::string& part) {
            return WriteBytes(part, blob->data, blob->size) ? "" : "écriture impossible";
        });
    }
    const size_t slash = path.rfind('/'), dot = path.rfind('.');
    const size_t stemEnd = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path.size() : dot;
    const std::string coloursPath = path.substr(0, stemEnd) + ".mtl";
    // The exporter names the colours after a file it never had: the reference is made the
    // real file's name.
    std::string text(static_cast<const char*>(blob->data), blob->size);
    const std::string placeholder = "mtllib $blobfile.mtl";
    const size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), "mtllib " + coloursPath.substr(slash == std::string::npos ? 0 : slash + 1));
    return Replacing(path, [&](const std::string& part) -> std::string {
        if (!WriteBytes(part, text.data(), text.size())) return "écriture impossible";
        return Replacing(coloursPath, [&](const std::string& coloursPart) {
            return WriteBytes(coloursPart, colours->data, colours->size) ? "" : "écriture impossible";
        });
    });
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

// The package is made in memory and its bytes written here: the library's file writer, when
// the file cannot be written (a full disk), throws from a destructor, which ends the program.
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
    ULONG64 size = 0;
    if (lib3mf_writer_getstreamsize(writer.instance, &size) != LIB3MF_OK) return "lib3mf : paquet impossible";
    std::vector<BYTE> bytes(static_cast<size_t>(size));
    if (lib3mf_writer_writetobuffer(writer.instance, bytes.data(), size) != LIB3MF_OK)
        return "lib3mf : paquet impossible";
    return WriteBytes(path, bytes.data(), bytes.size()) ? "" : "écriture impossible";
}

}  // namespace

std::string WriteModelFile(const std::string& path, ModelFormat format, const SolidModel& model) {
    switch (format) {
        case ModelFormat::Stl: return WriteWithAssimp(path, "stlb", model);
        case ModelFormat::Obj: return WriteWithAssimp(path, "obj", model);
        case ModelFormat::Glb: return WriteWithAssimp(path, "glb2", model);
        case ModelFormat::ThreeMf:
            return Replacing(path, [&](const std::string& part) { return Write3mf(part, model); });
    }
    return "format inconnu";
}
