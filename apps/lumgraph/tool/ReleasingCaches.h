#pragma once

#include "QORCairoCaches.h"

namespace lumgraph {

// A command run that frees the font caches when it ends, so that a leak
// check at exit sees only what the command itself kept.
template <class Options, int (*Run)(const Options&)>
int ReleasingCaches(const Options& options) {
    const int status = Run(options);
    QORCairoReleaseCaches();
    return status;
}

}  // namespace lumgraph
