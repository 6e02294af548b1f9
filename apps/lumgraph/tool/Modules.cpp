/*
 * Each accessor keeps a function-local static reference, so a module loads on the first call and a
 * throwing load is retried on the next.
 */
#include "Modules.h"

#include "sources/ModuleFile.h"

namespace lumgraph {

const DrawModule& LoadDrawModule() {
    static const DrawModule& module = LoadModule<DrawModule>("lumgraph-draw.so", "lumgraph_draw_module");
    return module;
}

const WindowModule& LoadWindowModule() {
    static const WindowModule& module = LoadModule<WindowModule>("lumgraph-window.so", "lumgraph_window_module");
    return module;
}

}  // namespace lumgraph
