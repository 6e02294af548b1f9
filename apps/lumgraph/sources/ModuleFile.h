#pragma once

namespace lumgraph {

// The entry point `symbol` of the module `file` in the executable's modules
// folder (lib/lumgraph/ beside its bin/, in the build tree too), loading the module if this process has not yet; a
// std::runtime_error naming the file and the loader's reason when it cannot
// be loaded. Modules stay loaded until the process ends.
void* ModuleEntry(const char* file, const char* symbol);

// What a module's entry point, `extern "C" const Module* symbol()`, gives.
template <class Module>
const Module& LoadModule(const char* file, const char* symbol) {
    using Entry = const Module* (*)();
    return *reinterpret_cast<Entry>(ModuleEntry(file, symbol))();
}

}  // namespace lumgraph
