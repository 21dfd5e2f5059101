// ModelModule.h: writing models through the mesh module (MeshModule.cpp), loaded on first use.
//
// The module is looked for beside the running program (the build folder) and then in
// ../lib/tressalor from it (an installed program); only those two absolute paths are tried, so
// no library search path can put another module in its place.
#pragma once

#include <string>

#include "platform/Models.h"

// As WriteModelFile (Models.h); when the module cannot be loaded, says so.
std::string WriteModelThroughModule(const std::string& path, ModelFormat format, const SolidModel& model);
