/*
 * Turns the layer numbers given to boxes into ranks, and lays the free boxes of a component around
 * those that have one. It sweeps a topological order of the acyclic edges forwards and backwards,
 * each sweep building on the layers set before it, until no box is left or neither direction makes
 * progress.
 */
#include "layered/GivenLayers.h"

#include <algorithm>
#include <cstddef>

#include "layered/P1CycleRemoval.h"

namespace qor::layout {

std::vector<long> GivenRanks(const Graph& graph) {
    std::vector<int> values;
    for (const Box& b : graph.boxes) {
        if (b.layer >= 0) values.push_back(b.layer);
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    std::vector<long> rank(graph.boxes.size(), -1);
    for (std::size_t v = 0; v < graph.boxes.size(); ++v) {
        const int layer = graph.boxes[v].layer;
        // Every number looked up is in the list, so its index is its rank: with 2, 5, 5 and 9
        // given, both 5s get rank 1.
        if (layer >= 0) rank[v] = std::lower_bound(values.begin(), values.end(), layer) - values.begin();
    }
    return rank;
}

std::vector<long> LayersAroundGiven(const Graph& component, const std::vector<long>& given) {
    const std::size_t n = component.boxes.size();
    std::vector<std::vector<std::size_t>> successors(n);
    std::vector<std::vector<std::size_t>> predecessors(n);
    std::vector<std::size_t> waiting(n, 0);
    for (const Edge& e : BreakCycles(component)) {
        successors[e.from].push_back(e.to);
        predecessors[e.to].push_back(e.from);
        ++waiting[e.to];
    }
    std::vector<std::size_t> order;
    order.reserve(n);
    for (std::size_t v = 0; v < n; ++v) {
        if (waiting[v] == 0) order.push_back(v);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::size_t w : successors[order[i]]) {
            // A box joins once its last predecessor is out, so a cycle left among the edges would
            // keep its boxes out of `order` and of both sweeps.
            if (--waiting[w] == 0) order.push_back(w);
        }
    }

    std::vector<long> layer = given;
    std::vector<char> placed(n);
    std::size_t left = 0;
    for (std::size_t v = 0; v < n; ++v) {
        placed[v] = given[v] >= 0;
        left += placed[v] ? 0 : 1;
    }
    // Each sweep places at least the free neighbours of placed boxes, and the
    // component is connected, so the sweeps end.
    auto sweep = [&](auto begin, auto end, const std::vector<std::vector<std::size_t>>& towards, long step) {
        bool progress = false;
        for (auto it = begin; it != end; ++it) {
            const std::size_t v = *it;
            if (placed[v]) continue;
            for (std::size_t w : towards[v]) {
                if (!placed[w]) continue;
                const long candidate = layer[w] + step;
                // The first placed neighbour sets the layer and later ones can only push it
                // further: predecessors at 1 and 4 give 5, successors at 3 and 6 give 2.
                layer[v] = placed[v] ? (step > 0 ? std::max(layer[v], candidate) : std::min(layer[v], candidate))
                                     : candidate;
                placed[v] = 1;
            }
            if (placed[v]) {
                --left;
                progress = true;
            }
        }
        return progress;
    };
    while (left > 0) {
        const bool forward = sweep(order.begin(), order.end(), predecessors, 1);
        const bool backward = left > 0 && sweep(order.rbegin(), order.rend(), successors, -1);
        if (!forward && !backward) break;
    }
    for (std::size_t v = 0; v < n; ++v) {
        // Without a given box no sweep has a place to start, and the -1 copied from `given` would
        // stay as a layer.
        if (!placed[v]) layer[v] = 0;
    }
    return layer;
}

}  // namespace qor::layout
