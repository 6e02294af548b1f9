#pragma once

#include <vector>

#include "LayoutGraph.h"
#include "force/Adjacency.h"
#include "force/ForceLayout.h"

namespace qor::layout::force {

// Phase 2: stress, minimised by stochastic gradient descent (Zheng, Pawar and
// Goodman's SGD: one pass moves the two ends of every term, in a shuffled
// order, each by mu = min(w * eta, 1) of half its error).
//
// Each component on its own. The target centre distance of two boxes h hops
// apart is h * U + k (r_i - r) + k (r_j - r), with r_i a box's half
// diagonal, r their mean over the graph, U = linkGap + 2 r and k =
// kSizeShare: boxes of the mean size aim at linkGap between their corners'
// circles when linked, farther pairs in proportion to their hops, and a
// larger box asks for only part of its excess, the rest being left to
// overlap removal, which bends the hop distances less than full targets do
// (three quarters: lower scale-normalised stress on random, grid and tree
// graphs of 100 to 10,000 boxes, no overlap left; half did better still but
// let fifty new leaves of a star push its old ones about). Terms are
// weighted 1 / target^2; pairs more than one hop apart by distantWeight / 100
// on top.
//   Components of up to kExactStressLimit boxes use every pair (one
//   breadth-first search per box). Components of up to kSampledStressLimit
//   boxes whose slot 0 is at most kSampledReach hops from every box (small
//   diameter, where hops from every box come cheap, 64 sources a sweep) use
//   sampled stress: the links, plus each box against options.pivots boxes
//   drawn at random, with their exact hops; the drawn pairs estimate the
//   whole. Others (long chains, large grids, huge components) use sparse
//   stress (Ortmann, Klimenta and Brandes): the links, plus each box against
//   options.pivots pivots chosen by max-min distance, a pivot standing for
//   the boxes of its region that are no farther from it. Either way the work
//   per pass is O(n * pivots).
//   The step size falls geometrically from 1 / the smallest weight, which
//   lets the first passes refold a component globally, to 0.1 / the largest
//   over 30 passes (or options.iterations, when fewer); later passes keep
//   the last step and stop once a pass moves the boxes by less than 1 % of
//   a link on average, or after options.iterations passes in all.
// A component that kept its start (warm[c]) and whose start is already a
// fair drawing (normalised weighted stress at most 0.2, which points
// scattered at random do not reach) counts as an earlier layout: it is
// refined in its own scale, and its boxes marked placed are held within
// keptDrift / 100 times a hundredth of a link of their points, so that the
// old drawing stays where it was while new boxes find their places among
// the old ones. A placed box whose links miss it (one on it, or all of them
// far too long or short on average), or that shares its point with another
// box, is taken for one added since at a point of no meaning (on its
// parent, all at the origin, on a diagonal seeding): it is
// neither held nor counted in judging the start (which must then still hold
// at least half the boxes). Other warm starts are refined freely.
// A fresh component ends scaled up, about its centroid, until nine in ten of
// its overlapping pairs come apart (at most fourfold; see SeparatingScale);
// an earlier layout keeps its scale and its place.
// The terms are shuffled once by a fixed seed, so the result is
// deterministic.
//
// Precondition: every box has a finite point (phase 1); adjacency was built
// from graph; options sanitised (linkGap > 0, the rest >= 0); warm has one
// entry per component.
// Postcondition: sizes and flags untouched, every point finite; each
// component that is not an earlier layout keeps its centroid (up to
// rounding). Nothing moves when options.iterations is 0. Returns whether some
// component was refined as an earlier layout.
inline constexpr std::size_t kExactStressLimit = 800;
inline constexpr double kSizeShare = 0.75;
inline constexpr std::size_t kSampledStressLimit = 20000;
inline constexpr int kSampledReach = 60;
bool RunStress(Graph& graph, const Adjacency& adjacency, const ForceOptions& options, const std::vector<bool>& warm);

}  // namespace qor::layout::force
