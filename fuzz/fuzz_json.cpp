// Any bytes as our JSON format: a graph or a SourceError, never a crash;
// every object has a first line and every link valid ends.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sources/Sources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const lumgraph::SourceGraph graph =
            lumgraph::LoadJsonText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
        for (const lumgraph::SourceObject& object : graph.Objects()) {
            if (object.lines.empty()) __builtin_trap();
        }
        for (const lumgraph::SourceLink& link : graph.Links()) {
            if (link.from >= graph.Objects().size() || link.to >= graph.Objects().size()) __builtin_trap();
        }
    } catch (const lumgraph::SourceError&) {
    }
    return 0;
}
