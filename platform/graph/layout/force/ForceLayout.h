#pragma once

#include "LayoutGraph.h"

// Force-directed layout of a plain graph, in three phases (one file each, in
// this folder):
//
//   phase              file                 default
//   start positions    P1Start              current points; unplaced boxes next
//                                           to their placed neighbours; a
//                                           pivot-MDS drawing for components
//                                           with no usable start
//   spring model       P2Springs            Fruchterman-Reingold on box borders,
//                                           repulsion cut off on a uniform grid
//   overlap removal    P3OverlapRemoval     pairwise separation along the axis
//                                           of least penetration, then a sweep
//                                           that cannot fail
//
// Distances are in canvas units and, unless stated otherwise, measured between
// box borders along the line joining the two centres, so that large boxes get
// the same spacing as small ones.
//
// Where the result goes: boxes that had a usable start point stay near it (the
// viewer recentres, so nothing is translated at the end). Components with no
// usable start are drawn afresh and packed beside the rest; when no box at all
// had a point, the drawing's top-left corner is (0, 0); when every start was
// degenerate, the fresh drawing is centred on the centroid of the old points.
// Coordinates may therefore be negative.
namespace qor::layout {

struct ForceOptions {
    // Ideal gap between the borders of two linked boxes, in canvas units. Two
    // boxes with only each other pull and push to exactly this gap when
    // repulsion is 100.
    double springLength = 100.0;
    // Strength of the repulsion between boxes, in percent of the classic
    // Fruchterman-Reingold repulsion (springLength^2 / gap). 0 switches it off.
    double repulsion = 100.0;
    // Border gap, in canvas units, beyond which two boxes no longer repel each
    // other; it bounds the work per iteration (a uniform grid finds the pairs)
    // and keeps far-apart components from drifting apart.
    double repulsionRange = 150.0;
    // Largest distance, in canvas units, that a box may move in the first
    // iteration; the limit falls linearly to near zero at the last iteration.
    double initialStep = 100.0;
    // Number of spring-model iterations; 0 keeps the start positions and only
    // removes overlaps.
    unsigned long iterations = 80;
    // Gap, in canvas units, that overlap removal leaves between any two boxes
    // (along x or along y). Small, so that it only separates boxes the spring
    // model left touching, and does not spread out the picture.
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
