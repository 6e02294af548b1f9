// The entry point of lumgraph-window.so: `lumgraph view`.
//
// Unlike the drawing commands it leaves the font caches to the end of the
// process: GTK may still hold fonts (a tooltip's, say) when the window
// closes, and Cairo's caches must not be reset under a live font.

#include "ViewCommand.h"
#include "tool/Modules.h"

extern "C" __attribute__((visibility("default"))) const lumgraph::WindowModule* lumgraph_window_module() {
    static const lumgraph::WindowModule module{lumgraph::RunView};
    return &module;
}
