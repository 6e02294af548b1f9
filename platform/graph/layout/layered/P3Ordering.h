#pragma once

#include <cstdint>

#include "layered/LayeredGraph.h"

// Phase 3 of the layered layout: order the nodes within each layer so that few
// arcs cross.
//
// Two deterministic starts, depth-first orders from the top and from the
// bottom (which keep the subtrees of a tree together); from each, alternating
// barycentre sweeps, by arcs each followed by passes of adjacent
// transpositions that swap a pair when that does not raise its crossings
// (by lines, the polish's alignment would undo them). The best order seen, by
// the accumulator-tree count, is then polished, in one of two ways:
// - by arcs: the dummies of long edges are nodes like the boxes, and the
//   arcs' crossings are what counts; sifting passes over every node
//   (Sifting.h) while they gain and their own budget lasts, then a pass of
//   transpositions.
// - by lines: the lines are drawn straight from box to box, so the polish
//   aims at the crossings the drawing shows, which the sweeps only guess.
//   Layer by layer, the dummies move to where their lines cross the layer
//   as the boxes stand now (DummyAlignment.h), and the layer's boxes are
//   sifted against them; in rounds of such passes, the best round's order
//   stays, and a round without gain is the last. The sweeps are shorter, for
//   the rounds do most of the work. On large graphs this is both the faster
//   way and the one whose drawings cross less; on small ones either may win
//   (LayeredLayout tries both there).
// On small graphs, where a sifting pass is cheap next to the sweep budget,
// sifting also follows every sweep round. The result wins unless the order
// the graph came in with has no more crossings. Barycentre ties keep the
// current order, and the work is capped by budgets of steps (one step per
// node and arc visited in a sweep and its transpositions; see SiftingCost
// for sifting), never by time, so the result depends only on the input, and
// large graphs stay fast.
//
// Anchored nodes (boxes the caller had placed) enter in the order of their
// anchors and keep it through the sweeps (transpositions never swap two of
// them; equal anchors leave their order free); only if a search free of that order then ends with clearly fewer
// crossings (by more than a quarter) does the free order win. A later layout
// of a changed graph then looks like the earlier one.
//
// Precondition: a proper layered graph (every arc joins consecutive layers).
// Postcondition: each layer holds the same nodes as before and `position`
// matches `layers`; without anchored nodes, CountCrossings is no greater than
// before; with them, the anchored nodes of each layer are in anchor order
// unless the crossings are below three quarters of those in that order.
namespace qor::layout {

// The sweeps' budget, which only graphs well beyond 5,000 nodes and 7,500
// edges exhaust (a sweep by lines, with its count, costs 2 * (nodes + arcs)
// steps).
inline constexpr std::uint64_t kOrderingBudget = 3'000'000;
// Sifting passes cost (sifted nodes) * (arcs + nodes) steps summed over the
// layers (SiftingCost), by lines only the boxes: 1.1 million on 1,000 nodes
// and 1,500 edges, where all the rounds fit; 28 million on 5,000 nodes and
// 7,500 edges, which get eight passes.
inline constexpr std::uint64_t kSiftingBudget = 225'000'000;

enum class DummyOrder { ByArcs, ByLines };

void OrderLayers(LayeredGraph& graph, DummyOrder dummies = DummyOrder::ByLines, std::uint64_t budget = kOrderingBudget,
                 std::uint64_t siftingBudget = kSiftingBudget);

// The polish by arcs alone, from the current order, anchors kept: for an
// order that phase 4 changed (its dummies moved to where their lines pass).
// Never adds a crossing; same postcondition otherwise.
void SiftLayers(LayeredGraph& graph, std::uint64_t siftingBudget);

}  // namespace qor::layout
