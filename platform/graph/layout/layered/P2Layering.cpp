#include "layered/P2Layering.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "layered/NetworkSimplex.h"

namespace qor::layout {
namespace {

constexpr int kPromotionPasses = 8;

struct Adjacency {
    std::vector<std::vector<std::size_t>> successors;
    std::vector<std::vector<std::size_t>> predecessors;
};

Adjacency MakeAdjacency(std::size_t nodeCount, const std::vector<Edge>& edges) {
    Adjacency a{std::vector<std::vector<std::size_t>>(nodeCount), std::vector<std::vector<std::size_t>>(nodeCount)};
    for (const Edge& e : edges) {
        a.successors[e.from].push_back(e.to);
        a.predecessors[e.to].push_back(e.from);
    }
    return a;
}

// Kahn's algorithm with a FIFO; the input order decides among ready nodes.
std::vector<std::size_t> TopologicalOrder(const Adjacency& a) {
    const std::size_t n = a.successors.size();
    std::vector<std::size_t> waiting(n);
    std::vector<std::size_t> order;
    order.reserve(n);
    for (std::size_t v = 0; v < n; ++v) {
        waiting[v] = a.predecessors[v].size();
        if (waiting[v] == 0) {
            order.push_back(v);
        }
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::size_t w : a.successors[order[i]]) {
            if (--waiting[w] == 0) {
                order.push_back(w);
            }
        }
    }
    return order;
}

// Moves v to the end of its feasible range that the degree imbalance favours.
// Returns true when v moved.
bool Promote(std::size_t v, const Adjacency& a, std::size_t lastLayer, std::vector<std::size_t>& layer) {
    const std::size_t above = a.predecessors[v].size();
    const std::size_t below = a.successors[v].size();
    std::size_t target = layer[v];
    if (above > below) {
        target = 0;
        for (std::size_t p : a.predecessors[v]) {
            target = std::max(target, layer[p] + 1);
        }
    } else if (below > above) {
        target = lastLayer;
        for (std::size_t s : a.successors[v]) {
            target = std::min(target, layer[s] - 1);
        }
    }
    const bool moved = target != layer[v];
    layer[v] = target;
    return moved;
}

std::uint64_t TotalSpan(const std::vector<Edge>& edges, const std::vector<std::size_t>& layer) {
    std::uint64_t span = 0;
    for (const Edge& e : edges) span += layer[e.to] - layer[e.from];
    return span;
}

}  // namespace

std::vector<std::size_t> PromotedLongestPath(std::size_t nodeCount, const std::vector<Edge>& edges) {
    const Adjacency a = MakeAdjacency(nodeCount, edges);
    const std::vector<std::size_t> order = TopologicalOrder(a);
    std::vector<std::size_t> layer(nodeCount, 0);
    std::size_t lastLayer = 0;
    for (std::size_t v : order) {
        for (std::size_t s : a.successors[v]) {
            layer[s] = std::max(layer[s], layer[v] + 1);
        }
        lastLayer = std::max(lastLayer, layer[v]);
    }
    // The nodes of a longest path are pinned by one another, so every layer
    // keeps at least one node and no layer empties.
    for (int pass = 0; pass < kPromotionPasses; ++pass) {
        bool moved = false;
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            moved = Promote(*it, a, lastLayer, layer) || moved;
        }
        if (!moved) {
            break;
        }
    }
    return layer;
}

std::vector<std::size_t> AssignLayers(std::size_t nodeCount, const std::vector<Edge>& edges, std::uint64_t budget) {
    std::vector<std::size_t> start = PromotedLongestPath(nodeCount, edges);
    std::optional<SimplexLayering> simplex = NetworkSimplexLayers(nodeCount, edges, start, budget);
    // Growing the tight tree can lengthen edges that the pivots then had no
    // budget left to shorten: a cut-short layering must earn its place.
    if (!simplex || (!simplex->optimal && TotalSpan(edges, simplex->layer) > TotalSpan(edges, start))) return start;
    return std::move(simplex->layer);
}

}  // namespace qor::layout
