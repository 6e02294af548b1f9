// The entry point of lumgraph-window.so: `lumgraph view`.

#include "ViewCommand.h"
#include "tool/Modules.h"
#include "tool/ReleasingCaches.h"

extern "C" __attribute__((visibility("default"))) const lumgraph::WindowModule* lumgraph_window_module() {
    static const lumgraph::WindowModule module{
        lumgraph::ReleasingCaches<lumgraph::WindowOptions, lumgraph::RunView>,
    };
    return &module;
}
