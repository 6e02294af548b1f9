// Any bytes as a DOT file: a graph or a SourceError, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sources/Sources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const lumgraph::SourceGraph graph =
            lumgraph::LoadDotText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.dot");
        for (const lumgraph::SourceLink& link : graph.Links()) {
            if (link.from >= graph.Objects().size() || link.to >= graph.Objects().size()) __builtin_trap();
        }
    } catch (const lumgraph::SourceError&) {
    }
    return 0;
}
