// ModelLoader.h: the model writers (Models.h) for `tressalor`, which does not link the mesh
// libraries: they are in the module tressalor-models (ModelModule.cpp), loaded when a model
// is written.
#pragma once

#include <string>

#include "platform/Models.h"

// The module's file name, and its entry: WriteModelFile with plain arguments.
constexpr const char* kModelModuleName = "tressalor-models.so";
constexpr const char* kModelModuleEntry = "TressalorWriteModelFile";
using ModelModuleEntry = void (*)(const char* path, int format, const SolidModel* model,
                                  std::string* failure);

// WriteModelFile through the module, looked for in <folder>/../lib/tressalor (installed), then
// in <folder> itself (a build), `folder` being the program's. Returns an empty text when
// written, else why not: the library's words, or that the module could not be loaded.
std::string WriteModelThroughModule(const std::string& folder, const std::string& path,
                                    ModelFormat format, const SolidModel& model);
