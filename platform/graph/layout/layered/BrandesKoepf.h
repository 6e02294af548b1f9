#pragma once

#include "layered/LayeredGraph.h"
#include "layered/LayeredOptions.h"

// Horizontal coordinates by Brandes and Köpf ("Fast and simple horizontal
// coordinate assignment", with the corrections of Brandes, Walter and Zink):
// four alignments (upper or lower medians, from the left or from the right)
// group nodes into vertical blocks, preferring the inner segments of long
// edges (dummy to dummy) over any arc that crosses them; each alignment is
// compacted, and the final x of a node is the mean of its two median
// candidates after aligning the four to the narrowest.
//
// Compaction is the longest path over the blocks, with an arc from each node's
// block to the block of its right neighbour weighing their separation: the
// exact least placement under the constraints, which sidesteps the class-shift
// step whose first publication could break separations. The final mean of
// the two middle candidates keeps every separation, because each candidate
// does and the order statistics of a node dominate those of its left
// neighbour.
//
// Separation of neighbours a, b: (width_a + width_b) / 2 + nodeGap.
//
// Precondition: a proper layered graph in its final order.
// Postcondition: consecutive nodes of a layer have their centres at least
// their separation apart, in layer order; y is left as it was.
namespace qor::layout {

void AssignXByBrandesKoepf(LayeredGraph& graph, const LayeredOptions& options);

}  // namespace qor::layout
