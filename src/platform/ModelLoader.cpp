/*
 * Tries each candidate path in turn until one yields both a module and its entry, then calls that
 * entry once; whatever failure text it leaves, empty or not, ends the search.
 */
#include "platform/ModelLoader.h"

#include <dlfcn.h>

std::string WriteModelThroughModule(const std::string& folder, const std::string& path,
                                    ModelFormat format, const SolidModel& model) {
    const std::string places[] = {folder + "/../lib/tressalor/" + kModelModuleName,
                                  folder + "/" + kModelModuleName};
    std::string why;
    for (const std::string& place : places) {
        // Left loaded: the program ends soon after its model is written.
        void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        void* entry = module ? dlsym(module, kModelModuleEntry) : nullptr;
        if (entry) {
            std::string failure;
            reinterpret_cast<ModelModuleEntry>(entry)(path.c_str(), int(format), &model, &failure);
            return failure;
        }
        // Read before dlclose, which may replace the pending error text; reading also clears it,
        // so the next place starts fresh.
        const char* error = dlerror();
        why += (why.empty() ? "" : " ; ") + std::string(error ? error : place);
        if (module) dlclose(module);
    }
    return "module des modèles introuvable (" + why + ")";
}
