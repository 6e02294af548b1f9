#pragma once

#include <vector>

#include "LayoutGraph.h"
#include "force/Adjacency.h"
#include "force/ForceLayout.h"

namespace qor::layout::force {

// Phase 1: start positions.
//
// Precondition: none; boxes may be placed or not, at any point, even all at
// one point; adjacency was built from graph.
//
// Postcondition: every box has a finite point; sizes and flags are untouched.
// A box with a usable start (placed, finite point) keeps it, unless its
// component's start is degenerate: its usable centres coincide, or there are
// three or more and they lie on one line (flatness below kMinStartFlatness).
// Such a component is redrawn from its links alone (pivot MDS, plus a seeded
// jitter of 5 % of a link) around the centroid of its usable centres, so a
// caller's straight-line seeding cannot come back as a straight line. The same
// holds for all components together: when two or more have usable starts
// and all usable centres together are degenerate, every component is redrawn
// and packed around their centroid.
// Unplaced boxes of a component with a usable start are put next to their
// already positioned neighbours; a component without any usable start is
// redrawn and packed right of the others (top-left corner at (0, 0) when
// nothing had a point).
//
// Returns, per component, whether it keeps its start as a drawing to refine
// (it had a usable, non-degenerate start for at least half its boxes), rather
// than one drawn afresh.
std::vector<bool> PlaceStart(Graph& graph, const Adjacency& adjacency, const ForceOptions& options);

// Flatness of a point set: sqrt(smaller / larger eigenvalue of the covariance
// of its centres), 0 for a line, 1 for a round cloud. Below this, a start is
// treated as a line.
inline constexpr double kMinStartFlatness = 0.05;

}  // namespace qor::layout::force
