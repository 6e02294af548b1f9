#pragma once

#include <vector>

#include "LayoutGraph.h"
#include "force/Adjacency.h"
#include "force/ForceLayout.h"

namespace qor::layout::force {

// Phase 2: stress, minimised by stochastic gradient descent, each component
// on its own.
//
// The target centre distance of two boxes h hops apart is
// h * U + k (r_i - r) + k (r_j - r), with r_i a box's half diagonal, r their
// mean over the graph, U = linkGap + 2 r and k = kSizeShare: boxes of the
// mean size aim at linkGap between their corners' circles when linked,
// farther pairs in proportion to their hops, and a larger box asks for only
// part of its excess, the rest being left to overlap removal. Terms are
// weighted 1 / target^2; pairs more than one hop apart by distantWeight / 100
// on top. Which pairs get a term depends on the component's size and
// diameter (TermsOf: all pairs, sampled or sparse stress, options.pivots far
// terms per box); the descent is Descend's.
//
// A component that kept its start (warm[c]) and whose start is already a fair
// drawing counts as an earlier layout (JudgeStart): it is refined in its own
// scale, and its boxes marked placed that fit their links are held within
// keptDrift / 100 times a hundredth of a link of their points, so that the old
// drawing stays where it was while new boxes find their places among the old
// ones. Other warm starts are refined freely.
// A fresh component ends scaled up, about its centroid, until nine in ten of
// its overlapping pairs come apart (at most fourfold; see SeparatingScale);
// an earlier layout keeps its scale and its place. Deterministic.
//
// Precondition: every box has a finite point (phase 1); adjacency was built
// from graph; options sanitised (linkGap > 0, the rest >= 0); warm has one
// entry per component.
// Postcondition: sizes and flags untouched, every point finite; each
// component that is not an earlier layout keeps its centroid (up to
// rounding). Nothing moves when options.iterations is 0. Returns whether some
// component was refined as an earlier layout.
bool RunStress(Graph& graph, const Adjacency& adjacency, const ForceOptions& options, const std::vector<bool>& warm);

// The share of a larger box's excess size that its targets ask for.
inline constexpr double kSizeShare = 0.75;

}  // namespace qor::layout::force
