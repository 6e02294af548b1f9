// The entry point of lumgraph-debian.so.

#include "DebianSource.h"

// C linkage and default visibility keep the name findable in the library; the static table
// outlives the call.
extern "C" __attribute__((visibility("default"))) const lumgraph::DebianModule* lumgraph_debian_module() {
    static const lumgraph::DebianModule module{lumgraph::ReadDebianPackages, lumgraph::ReadDebianStatusFile,
                                               lumgraph::ReadDebianArchive};
    return &module;
}
