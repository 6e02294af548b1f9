#include "layered/CrossingCount.h"

#include <vector>

namespace qor::layout {

std::uint64_t CountCrossings(const LayeredGraph& graph, std::size_t upper) {
    const std::vector<std::size_t>& north = graph.layers[upper];
    const std::vector<std::size_t>& south = graph.layers[upper + 1];

    // Bucket the arcs by upper position; walking the lower layer in order
    // leaves each bucket sorted by lower position, with no comparison sort.
    std::vector<std::size_t> start(north.size() + 1, 0);
    for (std::size_t s : south) {
        for (const Arc& a : graph.up[s]) {
            ++start[graph.position[a.node] + 1];
        }
    }
    for (std::size_t i = 1; i < start.size(); ++i) {
        start[i] += start[i - 1];
    }
    struct Entry {
        std::size_t southPosition;
        std::uint64_t weight;
    };
    std::vector<Entry> arcs(start.back());
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (std::size_t s : south) {
        for (const Arc& a : graph.up[s]) {
            arcs[fill[graph.position[a.node]]++] = Entry{graph.position[s], a.weight};
        }
    }

    std::size_t leaves = 1;
    while (leaves < south.size()) {
        leaves *= 2;
    }
    std::vector<std::uint64_t> tree(2 * leaves - 1, 0);
    std::uint64_t crossings = 0;
    for (const Entry& e : arcs) {
        std::size_t index = e.southPosition + leaves - 1;
        tree[index] += e.weight;
        while (index > 0) {
            // At a left child (odd index), what its right sibling holds lies
            // to the right. Without a branch, for which child it is, is as
            // good as random: a branch costs 8% of a whole layout of 1,000
            // or 5,000 nodes (bench_layered).
            const std::uint64_t left = index & 1;
            crossings += left * tree[index + left] * e.weight;
            index = (index - 1) / 2;
            tree[index] += e.weight;
        }
    }
    return crossings;
}

std::uint64_t CountCrossings(const LayeredGraph& graph) {
    std::uint64_t total = 0;
    for (std::size_t k = 0; k + 1 < graph.layers.size(); ++k) {
        total += CountCrossings(graph, k);
    }
    return total;
}

}  // namespace qor::layout
