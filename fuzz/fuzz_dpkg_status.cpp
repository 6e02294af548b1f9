// Any bytes as a dpkg status file, read through apt's library: a graph or a
// SourceError, never a crash. apt reads files only, so each input goes to a
// file of this process's own.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "sources/DebianSource.h"
#include "sources/Sources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/qor-fuzz-status-" + std::to_string(::getpid());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        const lumgraph::SourceGraph graph = lumgraph::ReadDebianStatusFile(path);
        for (const lumgraph::SourceLink& link : graph.Links()) {
            if (link.from >= graph.Objects().size() || link.to >= graph.Objects().size()) __builtin_trap();
        }
    } catch (const lumgraph::SourceError&) {
    }
    return 0;
}
