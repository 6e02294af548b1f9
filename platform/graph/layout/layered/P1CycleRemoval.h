#pragma once

#include <vector>

#include "LayoutGraph.h"

// Phase 1 of the layered layout: make the graph acyclic by reversing a small
// set of edges.
//
// Eades-Lin-Smyth greedy ordering: repeatedly take sinks to the back of a
// sequence and sources to its front; when neither exists, take the node whose
// out-degree most exceeds its in-degree. Edges that point backwards in the
// sequence are reversed. On a graph that is already acyclic the sequence is a
// topological order and nothing is reversed. Ties go to the lowest node index,
// so the result depends only on the input order.
//
// Precondition: none (self-loops, parallel edges and cycles allowed).
// Postcondition: the returned edges form an acyclic graph on the same nodes;
// there is one returned edge per input edge that is not a self-loop, in input
// order, each either as given or reversed.
namespace qor::layout {

std::vector<Edge> BreakCycles(const Graph& graph);

}  // namespace qor::layout
