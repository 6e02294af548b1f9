// The Debian source as every other loader is called, by way of its module.

#include "DebianSource.h"
#include "ModuleFile.h"
#include "Sources.h"

namespace lumgraph {

namespace {

const DebianModule& Module() {
    static const DebianModule& module = LoadModule<DebianModule>("lumgraph-debian.so", "lumgraph_debian_module");
    return module;
}

}  // namespace

SourceGraph LoadDebianPackages() { return Module().packages(); }

SourceGraph LoadDebianStatusFile(const std::string& path) { return Module().statusFile(path); }

SourceGraph LoadDebianArchive() { return Module().archive(); }

}  // namespace lumgraph
