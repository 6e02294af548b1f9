#pragma once

#include <cstddef>
#include <vector>

#include "LayoutGraph.h"

// Splitting a graph into its weakly connected components, which the layered
// layout places side by side.
namespace qor::layout {

struct Component {
    std::vector<std::size_t> boxes;  // indices in the whole graph, ascending
    std::vector<std::size_t> edges;  // indices in the whole graph of the component's edges, ascending
    Graph graph;                     // the boxes renumbered 0.., and the edges among them in input order
};

// Components ordered by their lowest box index; an isolated box is a component
// of its own.
std::vector<Component> SplitComponents(const Graph& graph);

}  // namespace qor::layout
