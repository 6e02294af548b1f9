#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "force/Adjacency.h"

namespace qor::layout::force {

// A drawing of one connected component from its links alone: classical
// multidimensional scaling of the graph distances, approximated with a few
// pivot nodes (Brandes and Pich's pivot MDS). It costs one breadth-first search
// per pivot plus O(m * pivots^2) arithmetic, so it stays cheap for 10,000
// nodes, and it gives the spring model a start with the right global shape,
// which local forces alone cannot find.
//
// nodes: the component's nodes in increasing order. slot: scratch of
// adjacency.NodeCount() entries, any content. Writes the centre of nodes[i] to
// (x[i], y[i]), centred on (0, 0), scaled so that drawn distances best fit
// (least squares) the graph distances in hops times linkLength, over all
// node-pivot pairs. A single node sits at (0, 0).
void PivotMds(const Adjacency& adjacency, std::span<const std::size_t> nodes, double linkLength,
              std::vector<std::size_t>& slot, std::vector<double>& x, std::vector<double>& y);

}  // namespace qor::layout::force
