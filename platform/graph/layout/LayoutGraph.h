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

struct Point {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Box {
    double width = 0.0;
    double height = 0.0;
    double x = 0.0;       // top-left corner; an input for algorithms that start from
    double y = 0.0;       // the current points, an output of every algorithm
    bool placed = false;  // true when x, y hold a point the caller already had
    // Input of the layered layout: the layer this box must be in, counted
    // from the top, or -1 to let the layering choose (see LayeredLayout.h).
    int layer = -1;
    // Input of the layered layout: the innermost cluster (Graph::clusters)
    // this box belongs to, or -1 for none.
    int cluster = -1;
};

struct Edge {
    std::size_t from = 0;
    std::size_t to = 0;
    // Input: the size of the link's label; a label with both sides positive
    // gets room of its own in the layered layout.
    double labelWidth = 0.0;
    double labelHeight = 0.0;
    // Outputs of the layered layout. route: the link's polyline in its own
    // direction, from a point on the from box's border to one on the to box's
    // border; empty for a self-loop and after the other algorithms.
    // labelX, labelY: top-left corner of the label's box, written only for a
    // label with a size (self-loops aside).
    std::vector<Point> route{};
    double labelX = 0.0;
    double labelY = 0.0;

    bool HasLabel() const { return labelWidth > 0.0 && labelHeight > 0.0; }
};

// A group of boxes the layered layout keeps together in a box of its own
// (see layered/Clusters.h): its members are the boxes whose cluster is it or
// one nested in it.
struct Cluster {
    // Input: the enclosing cluster, a lower index, or -1 at the top (any other
    // value counts as -1).
    int parent = -1;
    // Input: the room between the border and what the cluster holds, and the
    // size of its label, which goes at the top inside the border.
    double margin = 8.0;
    double labelWidth = 0.0;
    double labelHeight = 0.0;
    // Output of the layered layout: the border's top-left corner and size;
    // all 0 for a cluster without boxes, and after the other algorithms.
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

struct Graph {
    std::vector<Box> boxes;
    std::vector<Edge> edges;  // may hold self-loops and parallel edges
    std::vector<Cluster> clusters{};
};

}  // namespace qor::layout
