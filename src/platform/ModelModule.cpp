/*
 * Opens the mesh module at most once per run and sends each model through the entry found there.
 * The first call settles the outcome: the entry or the failure text stays in statics, and later
 * calls reuse it without searching again.
 */
#include "platform/ModelModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <mutex>

#include "platform/ProgramFolder.h"

namespace {

using WriteEntry = void (*)(const std::string&, int, const SolidModel&, std::string&);

constexpr const char* kModuleName = "libtressalor-mesh.so";

// The entry, or null with why not. The module stays loaded until the program ends.
WriteEntry LoadModule(std::string& why) {
    static std::once_flag once;
    static WriteEntry entry = nullptr;
    static std::string failure;
    std::call_once(once, [] {
        const std::string folder = RunningProgramFolder();
        for (const std::string& path : {folder + "/" + kModuleName, folder + "/../lib/tressalor/" + kModuleName}) {
            // Only a failed access check moves on to the next folder; a file that exists but does
            // not load, or lacks the entry, ends the search with its own message.
            if (access(path.c_str(), F_OK) != 0) continue;
            void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                failure = dlerror();
                return;
            }
            entry = reinterpret_cast<WriteEntry>(dlsym(module, "TressalorWriteModelFile"));
            if (!entry) failure = path + " : point d'entrée absent";
            return;
        }
        failure = std::string("module des modèles introuvable (") + kModuleName + ")";
    });
    // Empty on success, so this also clears the caller's text.
    why = failure;
    return entry;
}

}  // namespace

std::string WriteModelThroughModule(const std::string& path, ModelFormat format, const SolidModel& model) {
    std::string why;
    const WriteEntry write = LoadModule(why);
    if (!write) return why;
    std::string failure;
    write(path, static_cast<int>(format), model, failure);
    return failure;
}
