#pragma once

#include <cstddef>
#include <vector>

// The graph as the layout algorithms see it: boxes of fixed size and directed
// links between them, by index. It knows nothing of the object model, so the
// algorithms can be tested and benchmarked on plain data; the algorithm
// adapters translate a graph manager's nodes and links to and from it.
//
// Units are canvas units (one view pixel), x to the right, y downward; a box is
// placed by its top-left corner.
namespace qor::layout {

struct Box {
    double width = 0.0;
    double height = 0.0;
    double x = 0.0;  // top-left corner; an input for algorithms that start from
    double y = 0.0;  // the current points, an output of every algorithm
    bool placed = false;  // true when x, y hold a point the caller already had
};

struct Edge {
    std::size_t from = 0;
    std::size_t to = 0;
};

struct Graph {
    std::vector<Box> boxes;
    std::vector<Edge> edges;  // may hold self-loops and parallel edges
};

}  // namespace qor::layout
