#pragma once

#include "LayoutGraph.h"
#include "force/ForceLayout.h"

namespace qor::layout::force {

// Phase 3: overlap removal.
//
// Rounds of a sweep along x find the pairs of boxes closer than minGap on both
// axes; each pair is pushed apart, half each, along the axis where it
// penetrates least, by just that penetration, so the picture keeps its shape.
// A round that finds no such pair ends the phase. Every 8 rounds that do not
// settle, the centres are spread uniformly about their centroid (by a quarter,
// or more when the boxes cover more than a quarter of their bounding box), to
// give the pushes room without changing the shape. Should the rounds run out
// (crowds where every push makes new overlaps), a last sweep in order of left
// edges moves each box right of every earlier box it meets in y, which cannot
// fail.
//
// Precondition: every box has a finite point; options.minGap >= 0.
// Postcondition: sizes and flags untouched; every two boxes are at least
// minGap apart along x or along y (up to rounding, 1e-6 units). A drawing
// with no such pair is left exactly as it was.
//
// rounds: the most pairwise rounds before the last sweep; the default is
// enough for what the spring model leaves, which settles in a few rounds.
// patient: first up to rounds rounds without spreading, for a drawing that
// holds an earlier layout: that came free of overlaps, so what overlaps now
// is the few boxes added since and the old boxes' small drift, which
// pairwise pushes settle where they are, while spreading would move every
// old box. Only a crowd they cannot settle goes on as above.
inline constexpr int kOverlapRounds = 100;
void RemoveOverlaps(Graph& graph, const ForceOptions& options, int rounds = kOverlapRounds, bool patient = false);

}  // namespace qor::layout::force
