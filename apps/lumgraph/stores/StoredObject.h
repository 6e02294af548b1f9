#pragma once

#include <cstdint>

#include "sources/SourceGraph.h"

namespace lumgraph {

// An object as a store holds it: the object, and the counts that answer
// NeighbourCount and plan LinksAmong without reading its links.
struct StoredObject {
    SourceObject object;
    std::uint64_t inLinks = 0;   // links reaching it
    std::uint64_t outLinks = 0;  // links leaving it
    std::uint64_t inCount = 0;   // distinct objects linking to it
    std::uint64_t outCount = 0;  // distinct objects it links to
    std::uint64_t rank = 0;      // its place in the order of neighbours (GraphStore.h)
};

}  // namespace lumgraph
