#pragma once

#include "LayoutGraph.h"
#include "force/Adjacency.h"
#include "force/ForceLayout.h"

namespace qor::layout::force {

// Phase 2: the spring model (Fruchterman and Reingold, on box borders).
//
// Each iteration, for the border gap g between two boxes along the line of
// their centres and K = springLength:
//   linked boxes attract with g^2 / K (when g > 0);
//   boxes with g < repulsionRange repel with (repulsion / 100) K^2 / g, g taken
//   as at least K / 10 so that overlapping boxes push hard but finitely, and
//   faded out smoothly (smoothstep) between 3/4 of the range and the range so
//   that boxes near the range settle instead of chattering;
// and each box moves along its total force F by half its Newton step,
// |F| / S with S the sum of the attractions' derivatives dF/dg plus one
// repulsion's derivative at the ideal gap, scaled by the box's own gain
// (growing while its force keeps its direction, shrinking when it swings
// back), but at most the step, which falls linearly from initialStep to
// initialStep / iterations. Moving by F itself, as the classic method does,
// overshoots wherever S > 2 and leaves the drawing shaking at the last step
// size; the Newton step settles instead, and a drawing already in balance
// stays put. The half is for neighbours moving at the same time: a linked
// pair closes exactly its error in one iteration. A uniform grid with
// cells repulsionRange plus the largest box diameter wide finds the repelling
// pairs, so an iteration costs about O(V + E) on a drawing of even density.
// Boxes at one point separate along a direction taken from their indices.
// There is no gravity: beyond repulsionRange nothing pushes, so components
// cannot drift apart by more than that range.
//
// Precondition: every box has a finite point (phase 1's postcondition);
// adjacency was built from graph; options are finite, springLength > 0,
// the rest >= 0.
// Postcondition: sizes and flags untouched; every point finite; no box moved
// farther than the sum of the steps. Linked boxes end closer than unlinked ones
// on average.
void RunSprings(Graph& graph, const Adjacency& adjacency, const ForceOptions& options);

}  // namespace qor::layout::force
