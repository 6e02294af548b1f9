#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "LayoutGraph.h"

// The proper layered graph the ordering and coordinate phases work on: every
// node sits in a layer and every arc joins two consecutive layers. An edge that
// spans several layers becomes a chain of dummy nodes, points of width and
// height 0 that its line passes through. Parallel edges become one arc whose
// weight is their number.
//
// Built between phase 2 and phase 3.
// Precondition: `edges` and `layer` satisfy the postcondition of phase 2.
// Postcondition: nodes 0 .. boxCount-1 are the boxes, in the same order; every
// arc joins layer k to layer k+1; `layers[k]` lists the nodes of layer k and
// `position` is the index of each node in its layer's list.
namespace qor::layout {

struct Arc {
    std::size_t node = 0;    // the node at the other end
    std::size_t weight = 1;  // how many input edges run along this arc
};

struct LayeredNode {
    static constexpr std::size_t kDummy = std::numeric_limits<std::size_t>::max();

    std::size_t layer = 0;
    std::size_t box = kDummy;  // index of the box, or kDummy for a point of a long edge
    double width = 0.0;
    double height = 0.0;
    double x = 0.0;  // centre, from phase 4
    double y = 0.0;  // top, from phase 4
    // The centre x the caller's point gave a placed box; NaN for the others
    // and for dummies. Phases 3 and 4 keep anchored boxes near their anchors.
    double anchor = std::numeric_limits<double>::quiet_NaN();

    bool IsDummy() const { return box == kDummy; }
    bool IsAnchored() const { return !std::isnan(anchor); }
};

struct LayeredGraph {
    std::vector<LayeredNode> nodes;
    std::vector<std::vector<Arc>> up;    // arcs to the layer above
    std::vector<std::vector<Arc>> down;  // arcs to the layer below
    std::vector<std::vector<std::size_t>> layers;
    std::vector<std::size_t> position;

    // Rewrites `position` from `layers`, after an ordering changed them.
    void Renumber(std::size_t layerIndex);

    // The box where an edge's line ends, given the node an arc leads down
    // to from its upper box: that node, or the box below its dummies.
    std::size_t LineEnd(std::size_t below) const;
    // The next node down an edge's chain: a dummy has exactly one arc down.
    std::size_t Next(std::size_t dummy) const { return down[dummy].front().node; }
};

LayeredGraph MakeLayeredGraph(const Graph& graph, const std::vector<Edge>& edges,
                              const std::vector<std::size_t>& layer);

}  // namespace qor::layout
