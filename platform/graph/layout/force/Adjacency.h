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

    std::size_t NodeCount() const { return offsets_.size() - 1; }
    std::span<const std::size_t> Neighbours(std::size_t node) const {
        return {neighbours_.data() + offsets_[node], offsets_[node + 1] - offsets_[node]};
    }
    // Each undirected edge once, as (smaller index, larger index), sorted.
    struct Link {
        std::size_t a;
        std::size_t b;
    };
    const std::vector<Link>& Links() const { return links_; }

    // Connected components, numbered 0.. in order of their smallest node.
    const std::vector<std::size_t>& ComponentOf() const { return componentOf_; }
    std::size_t ComponentCount() const { return componentCount_; }

private:
    std::vector<std::size_t> offsets_;
    std::vector<std::size_t> neighbours_;
    std::vector<Link> links_;
    std::vector<std::size_t> componentOf_;
    std::size_t componentCount_ = 0;
};

}  // namespace qor::layout::force
