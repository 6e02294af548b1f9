#include "ModuleFile.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace lumgraph {

void* ModuleEntry(const char* file, const char* symbol) {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // LUMGRAPH_MODULES_FROM_EXECUTABLE: the modules' folder relative to the
    // executable's, the same in the build tree as where it is installed.
    const std::filesystem::path module = std::filesystem::path(LUMGRAPH_MODULES_FROM_EXECUTABLE) / file;
    const std::string path =
        (error ? std::filesystem::path(file) : (executable.parent_path() / module).lexically_normal()).string();
    // RTLD_LOCAL: the module's copies of the tool's static code must not
    // take the place of the executable's own.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error("cannot load " + path + ": " + ::dlerror());
    void* entry = ::dlsym(handle, symbol);
    if (!entry) throw std::runtime_error(path + " has no " + symbol);
    return entry;
}

}  // namespace lumgraph
