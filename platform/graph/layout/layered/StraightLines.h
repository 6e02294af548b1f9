#pragma once

#include <cstdint>
#include <vector>

#include "layered/LayeredGraph.h"

// Crossings and box hits of the lines as drawn, for phase 4 to choose between
// placements by what the viewer sees. Crossings: each edge a straight segment between its
// two boxes' centres, whatever its dummy points' x. Box centres sit on their
// layers' middle lines, so between two consecutive middle lines every edge
// that spans them is one straight piece, and two pieces cross there exactly
// when their order on the upper line and on the lower one differ, both
// strictly: the inversions, counted band by band in O(E log E). Pieces that
// meet on a line do not count there: a shared box is no crossing, and two
// lines through one point of a middle line cross there when their order
// above it and below it differ.
// Each crossing counts as the product of the two arcs' weights.
//
// Precondition: a proper layered graph with x and y from phase 4.
namespace qor::layout {

// Where the straight line of each node's edge crosses its layer's middle
// line: a box's own x, and for a dummy the point of its edge's segment there.
std::vector<double> LineX(const LayeredGraph& graph);

std::uint64_t StraightLineCrossings(const LayeredGraph& graph);

// (edge, box) pairs where the edge's segment runs through the inside of a box
// other than its own two, each box shrunk by 0.5 on every side (touching is
// no hit); an edge of weight w counts w times. Boxes of the layers the
// segment spans are looked up by x around where it passes them.
std::uint64_t StraightLineHits(const LayeredGraph& graph);

// One (edge, box) pair StraightLineHits counts: the edge's two boxes, the
// box its segment enters, and the edge's weight.
struct LineHit {
    std::size_t top;
    std::size_t end;
    std::size_t box;
    std::uint64_t weight;
};
std::vector<LineHit> StraightLineHitList(const LayeredGraph& graph);

// What a box hit costs next to a crossing when phase 4 and the layout choose
// between drawings: crossings come first; hits decide where they are close.
inline constexpr double kHitCost = 0.25;

// Crossings plus kHitCost per hit: lower is the better drawing.
double DrawingCost(const LayeredGraph& graph);

}  // namespace qor::layout
