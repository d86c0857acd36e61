/*
 * Finds the running program's folder through /proc and wraps the dynamic loader, turning a null
 * module into a null symbol or a no-op.
 */
#include "platform/Module.h"

#include <dlfcn.h>

#include <system_error>

namespace plat {

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

void* LoadModule(const std::filesystem::path& file, std::string* error) {
    if (file.empty() || !file.is_absolute()) {
        if (error) *error = "not an absolute library path: " + file.string();
        return nullptr;
    }
    // RTLD_NOW makes an unresolved function fail the load here rather than at its first call;
    // RTLD_LOCAL keeps the library's symbols from later loaded ones.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module && error) {
        const char* why = dlerror();
        *error = why ? why : file.string();
    }
    return module;
}

void* ModuleSymbol(void* module, const char* name) { return module ? dlsym(module, name) : nullptr; }

void FreeModule(void* module) {
    if (module) dlclose(module);
}

}  // namespace plat
