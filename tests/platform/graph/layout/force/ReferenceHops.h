#pragma once

#include <cstddef>
#include <vector>

#include "force/Adjacency.h"

namespace forcetest {

// One plain breadth-first search from source: the hops the batched and the
// stored ones are checked against (-1 where source does not reach).
inline std::vector<int> ReferenceHops(const qor::layout::force::Adjacency& adjacency, std::size_t source) {
    std::vector<int> hops(adjacency.NodeCount(), -1);
    std::vector<std::size_t> queue{source};
    hops[source] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        for (std::size_t v : adjacency.Neighbours(queue[head])) {
            if (hops[v] < 0) {
                hops[v] = hops[queue[head]] + 1;
                queue.push_back(v);
            }
        }
    }
    return hops;
}

}  // namespace forcetest
