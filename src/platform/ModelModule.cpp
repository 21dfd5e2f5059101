// ModelModule.cpp: the entry of the module tressalor-models, which holds the model writers
// (ModelFile.cpp) and the mesh libraries they use. `tressalor` loads it only when a model is
// asked for (ModelLoader.h): those libraries take longer to load than a "Rendu simple"
// picture of ten thousand lines takes to render.
#include "platform/ModelLoader.h"

extern "C" __attribute__((visibility("default"))) void TressalorWriteModelFile(
    const char* path, int format, const SolidModel* model, std::string* failure) {
    *failure = WriteModelFile(path, ModelFormat(format), *model);
}
