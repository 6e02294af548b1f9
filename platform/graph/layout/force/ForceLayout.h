#pragma once

#include "LayoutGraph.h"

// Force-directed layout of a plain graph by stress, in three phases (one file
// each, in this folder):
//
//   phase              file                 default
//   start positions    P1Start              current points; unplaced boxes next
//                                           to their placed neighbours; a
//                                           pivot-MDS drawing for components
//                                           with no usable start
//   stress             P2Stress             SGD over all pairs up to 800
//                                           boxes a component, sampled or
//                                           sparse (pivot) stress above
//   overlap removal    P3OverlapRemoval     pairwise separation along the axis
//                                           of least penetration, then a sweep
//                                           that cannot fail
//
// Where the result goes: boxes that had a usable start point stay near it (the
// viewer recentres, so nothing is translated at the end). Components with no
// usable start are drawn afresh and packed beside the rest; when no box at all
// had a point, the drawing's top-left corner is near (0, 0); when every start
// was degenerate, the fresh drawing is centred on the centroid of the old
// points. Coordinates may therefore be negative.
namespace qor::layout {

struct ForceOptions {
    // Ideal gap, in canvas units, between two linked boxes, measured between
    // the circles round their corners (the centre distance minus both half
    // diagonals), so that large boxes get the same spacing as small ones. A
    // pair h hops apart aims at h times the mean link's centre distance.
    double linkGap = 100.0;
    // Weight, in percent of plain stress (1 / distance^2), of the pairs that
    // are not linked. Less lets the links dominate (shorter links, a less
    // faithful global shape); 0 keeps only the links.
    double distantWeight = 100.0;
    // Far terms per box in components larger than 800 boxes: the partners
    // drawn at random in sampled stress (networks of small diameter), or the
    // pivots of sparse stress (the rest); the work per pass is about boxes x
    // pivots.
    double pivots = 150.0;
    // How far a box that keeps its start (a later layout of the same view)
    // may drift during the stress passes, in percent of a hundredth of a
    // link: at 100 an old box moves by at most 1 % of a link before overlap
    // removal, so the old drawing stays as it was and the new boxes settle
    // among the old ones. 0 pins them. Fresh drawings move freely.
    double keptDrift = 100.0;
    // The most passes of stochastic gradient descent; the step anneals over
    // the first 30 and the descent stops early once it has settled. 0 keeps
    // the start positions and only removes overlaps.
    unsigned long iterations = 80;
    // Gap, in canvas units, that overlap removal leaves between any two boxes
    // (along x or along y).
    double minGap = 8.0;
};

// Moves the boxes of graph: writes x and y, never width, height or placed.
// Starts from the current points of the boxes marked placed (points that are
// not finite count as unplaced); places the others near their placed
// neighbours, or draws their component afresh. Ends with no two boxes closer
// than options.minGap on both axes. Deterministic: the same graph and options
// give the same result, bit for bit. Edges whose ends are out of range are
// ignored; self-loops and parallel edges do not change the drawing.
void LayoutForceDirected(Graph& graph, const ForceOptions& options);

}  // namespace qor::layout
