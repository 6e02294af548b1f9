#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "LayoutGraph.h"

namespace qor::layout::force {

// The undirected simple graph under a layout graph: directions, self-loops,
// parallel edges and edges with an end out of range are dropped, so that a
// doubled link pulls no harder than a single one. Neighbours are listed in
// increasing index order (compressed rows), which keeps every phase
// deterministic.
class Adjacency {
public:
    explicit Adjacency(const Graph& graph);

    std::size_t NodeCount() const { return _Offsets.size() - 1; }
    std::span<const std::size_t> Neighbours(std::size_t node) const {
        return {_Neighbours.data() + _Offsets[node], _Offsets[node + 1] - _Offsets[node]};
    }
    // Each undirected edge once, as (smaller index, larger index), sorted.
    struct Link {
        std::size_t a;
        std::size_t b;
    };
    const std::vector<Link>& Links() const { return _Links; }

    // Connected components, numbered 0.. in order of their smallest node.
    const std::vector<std::size_t>& ComponentOf() const { return _ComponentOf; }
    std::size_t ComponentCount() const { return _ComponentCount; }

private:
    std::vector<std::size_t> _Offsets;
    std::vector<std::size_t> _Neighbours;
    std::vector<Link> _Links;
    std::vector<std::size_t> _ComponentOf;
    std::size_t _ComponentCount = 0;
};

}  // namespace qor::layout::force
