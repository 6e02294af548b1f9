#pragma once

#include <vector>

#include "LayoutGraph.h"

// Layers the caller gave (Box::layer), for phase 2 to hold instead of
// choosing them.
//
// GivenRanks: the given numbers of the whole graph, gaps closed: the least
// given number becomes rank 0 and each next distinct number the next rank, so
// given layers 0, 1, 3 are drawn as three consecutive layers and only their
// order counts. -1 for a free box.
//
// LayersAroundGiven, for one weakly connected component with at least one
// given box: given boxes keep their ranks; the free ones hang off them by
// longest paths, along the edges as phase 1 turns them: a free box with a
// placed predecessor goes one layer below the lowest of them, else one with a
// placed successor one layer above the highest of them, and so on, alternating
// forward sweeps (in topological order) and backward ones until every box is
// placed. Free boxes may so land above rank 0 (negative layers). An edge may
// then run flat or upward, between given boxes or not; the layout routes such
// edges (see Routing.h), so no rule here has to rule them out.
//
// Precondition: `given` has one entry per box, -1 or a rank.
// Postcondition: one layer per box; given boxes at their rank.
namespace qor::layout {

std::vector<long> GivenRanks(const Graph& graph);

std::vector<long> LayersAroundGiven(const Graph& component, const std::vector<long>& given);

}  // namespace qor::layout
