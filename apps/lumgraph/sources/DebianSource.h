#pragma once

#include "SourceGraph.h"

#include <string>

namespace lumgraph {

// The Debian source itself, linked only into lumgraph-debian.so (and into
// programs that want apt's library anyway): LoadDebianPackages and
// LoadDebianStatusFile in Sources.h reach these through the module, so that
// no other run maps libapt-pkg and the dozen libraries it brings.
SourceGraph ReadDebianPackages();
SourceGraph ReadDebianArchive();
SourceGraph ReadDebianStatusFile(const std::string& path);

// lumgraph-debian.so's entry points.
struct DebianModule {
    SourceGraph (*packages)();
    SourceGraph (*statusFile)(const std::string& path);
    SourceGraph (*archive)();
};

}  // namespace lumgraph

// The one symbol the module exports.
extern "C" const lumgraph::DebianModule* lumgraph_debian_module();
