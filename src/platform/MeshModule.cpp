// MeshModule.cpp: the mesh libraries as a module of their own, libtressalor-mesh.so, which the
// Qt program loads the first time it writes a model (ModelModule.h). The libraries are large:
// linked into the program, they were loaded at every start of the editor and of every picture
// render, which never write a model.
#include <string>

#include "platform/Models.h"

// The module's one entry, found by name. Both sides are built together, by the same compiler
// and library, so C++ objects may cross.
extern "C" __attribute__((visibility("default"))) void TressalorWriteModelFile(
    const std::string& path, int format, const SolidModel& model, std::string& failure) {
    failure = WriteModelFile(path, static_cast<ModelFormat>(format), model);
}
