#include "Modules.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace lumgraph {

namespace {

// The entry point `symbol` of the module `file` beside the executable.
void* EntryOf(const char* file, const char* symbol) {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string path = (error ? std::filesystem::path(file) : executable.parent_path() / file).string();
    // RTLD_LOCAL: the module's copies of the tool's static code must not
    // take the place of the executable's own.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error("cannot load " + path + ": " + ::dlerror());
    void* entry = ::dlsym(handle, symbol);
    if (!entry) throw std::runtime_error(path + " has no " + symbol);
    return entry;
}

template <class Module>
const Module& Load(const char* file, const char* symbol) {
    using Entry = const Module* (*)();
    return *reinterpret_cast<Entry>(EntryOf(file, symbol))();
}

}  // namespace

const DrawModule& LoadDrawModule() {
    static const DrawModule& module = Load<DrawModule>("lumgraph-draw.so", "lumgraph_draw_module");
    return module;
}

const WindowModule& LoadWindowModule() {
    static const WindowModule& module = Load<WindowModule>("lumgraph-window.so", "lumgraph_window_module");
    return module;
}

}  // namespace lumgraph
