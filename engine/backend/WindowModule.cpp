#include "engine/backend/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace engine {

RunWindowedEntry LoadWindowModule(std::string* error) {
    const auto fail = [&](const std::string& message) -> RunWindowedEntry {
        if (error) *error = message;
        return nullptr;
    };
    // The program's own folder, never the current one or a variable: a path that input can change
    // would load foreign code.
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return fail(std::string("cannot find the program's own folder to load ") + kWindowModuleName);
    const std::string path = (program.parent_path() / kWindowModuleName).string();
    const auto failed = [&] {
        // The loader's own text mostly starts with the path already.
        std::string reason = dlerror();
        if (reason.starts_with(path + ": ")) reason.erase(0, path.size() + 2);
        return fail("cannot load the window back end " + path + ": " + reason);
    };
    // Every symbol is bound now, so a module that does not match the program fails here, not mid-game.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) return failed();
    void* entry = dlsym(module, "laneway_run_windowed");
    if (!entry) return failed();
    return reinterpret_cast<RunWindowedEntry>(entry);
}

}  // namespace engine
