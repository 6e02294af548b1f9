#include "layered/P3Ordering.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "layered/CrossingCount.h"

namespace qor::layout {
namespace {

constexpr int kMaxSweeps = 24;
constexpr int kSweepsWithoutGain = 6;
constexpr int kMaxTransposePasses = 4;

void RenumberAll(LayeredGraph& g) {
    for (std::size_t k = 0; k < g.layers.size(); ++k) {
        g.Renumber(k);
    }
}

// Each node joins its layer when a depth-first walk along downward arcs first
// reaches it; walks start from the nodes in layer order.
void DepthFirstOrder(LayeredGraph& g) {
    std::vector<std::vector<std::size_t>> layers(g.layers.size());
    std::vector<bool> seen(g.nodes.size(), false);
    std::vector<std::pair<std::size_t, std::size_t>> stack;  // node, next arc
    auto visit = [&](std::size_t v) {
        seen[v] = true;
        layers[g.nodes[v].layer].push_back(v);
        stack.emplace_back(v, 0);
    };
    for (const std::vector<std::size_t>& layer : g.layers) {
        for (std::size_t root : layer) {
            if (seen[root]) {
                continue;
            }
            visit(root);
            while (!stack.empty()) {
                auto& [v, next] = stack.back();
                if (next == g.down[v].size()) {
                    stack.pop_back();
                    continue;
                }
                const std::size_t w = g.down[v][next++].node;
                if (!seen[w]) {
                    visit(w);
                }
            }
        }
    }
    g.layers = std::move(layers);
    RenumberAll(g);
}

// Sorts a layer by the mean position of each node's neighbours in the fixed
// layer; a node without neighbours there keeps its own position as its key.
void SortByBarycentre(LayeredGraph& g, std::size_t layerIndex, bool towardsAbove) {
    std::vector<std::size_t>& layer = g.layers[layerIndex];
    std::vector<std::pair<double, std::size_t>> keyed;
    keyed.reserve(layer.size());
    for (std::size_t v : layer) {
        const std::vector<Arc>& arcs = towardsAbove ? g.up[v] : g.down[v];
        double sum = 0.0;
        double weight = 0.0;
        for (const Arc& a : arcs) {
            sum += static_cast<double>(a.weight) * static_cast<double>(g.position[a.node]);
            weight += static_cast<double>(a.weight);
        }
        keyed.emplace_back(weight > 0.0 ? sum / weight : static_cast<double>(g.position[v]), v);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < layer.size(); ++i) {
        layer[i] = keyed[i].second;
    }
    g.Renumber(layerIndex);
}

// Each node's neighbour positions in one adjacent layer, sorted, with their
// weights: one flat array, node by node in the layer's order at the start of
// a pass. Filling it by walking the adjacent layer in order sorts every run
// without comparisons.
struct Ends {
    std::vector<std::size_t> start;  // runs of `entries`, by slot
    std::vector<std::pair<std::size_t, std::uint64_t>> entries;
    std::vector<std::size_t> cursor;  // scratch for Fill, kept to reuse its memory

    // `towards`: each node's arcs to the adjacent layer; `back`: the same arcs
    // seen from the adjacent layer's nodes.
    void Fill(const LayeredGraph& g, const std::vector<std::size_t>& layer, const std::vector<std::size_t>& adjacent,
              const std::vector<std::vector<Arc>>& towards, const std::vector<std::vector<Arc>>& back,
              std::vector<std::size_t>& slotOf) {
        start.assign(layer.size() + 1, 0);
        for (std::size_t i = 0; i < layer.size(); ++i) {
            slotOf[layer[i]] = i;
            start[i + 1] = start[i] + towards[layer[i]].size();
        }
        entries.resize(start.back());
        cursor.assign(start.begin(), start.end() - 1);
        for (std::size_t u : adjacent) {
            for (const Arc& a : back[u]) {
                entries[cursor[slotOf[a.node]]++] = {g.position[u], a.weight};
            }
        }
    }

    // Crossings between the arcs of slot `left` and those of slot `right` when
    // left stands to the left of right.
    std::uint64_t Crossings(std::size_t left, std::size_t right) const {
        std::uint64_t crossings = 0;
        std::uint64_t rightWeightBefore = 0;
        std::size_t j = start[right];
        for (std::size_t i = start[left]; i < start[left + 1]; ++i) {
            while (j < start[right + 1] && entries[j].first < entries[i].first) {
                rightWeightBefore += entries[j++].second;
            }
            crossings += entries[i].second * rightWeightBefore;
        }
        return crossings;
    }
};

struct TransposeScratch {
    Ends above;
    Ends below;
    std::vector<std::size_t> slotOf;
    std::vector<std::size_t> slots;  // slot of each current position
};

// One left-to-right pass of adjacent swaps over a layer; returns by how much
// it lowered the crossings.
std::uint64_t TransposeLayer(LayeredGraph& g, std::size_t layerIndex, TransposeScratch& s) {
    static const std::vector<std::size_t> kNone;
    std::vector<std::size_t>& layer = g.layers[layerIndex];
    const std::vector<std::size_t>& upper = layerIndex > 0 ? g.layers[layerIndex - 1] : kNone;
    const std::vector<std::size_t>& lower = layerIndex + 1 < g.layers.size() ? g.layers[layerIndex + 1] : kNone;
    s.above.Fill(g, layer, upper, g.up, g.down, s.slotOf);
    s.below.Fill(g, layer, lower, g.down, g.up, s.slotOf);
    s.slots.resize(layer.size());
    for (std::size_t i = 0; i < layer.size(); ++i) {
        s.slots[i] = i;
    }
    std::uint64_t gain = 0;
    for (std::size_t i = 0; i + 1 < layer.size(); ++i) {
        const std::size_t a = s.slots[i];
        const std::size_t b = s.slots[i + 1];
        const std::uint64_t kept = s.above.Crossings(a, b) + s.below.Crossings(a, b);
        const std::uint64_t turned = s.above.Crossings(b, a) + s.below.Crossings(b, a);
        // A swap that ties (and leaves crossings) is taken too: it lets the
        // search drift along plateaus where strict gains run out, and the
        // best order seen is kept regardless.
        if (turned < kept || (turned == kept && kept > 0)) {
            std::swap(layer[i], layer[i + 1]);
            std::swap(s.slots[i], s.slots[i + 1]);
            gain += kept - turned;
        }
    }
    g.Renumber(layerIndex);
    return gain;
}

void Transpose(LayeredGraph& g, TransposeScratch& scratch) {
    scratch.slotOf.resize(g.nodes.size());
    // Ties alone never end the passes early, gains do: a pass without any
    // strict gain is the last.
    for (int pass = 0; pass < kMaxTransposePasses; ++pass) {
        std::uint64_t gain = 0;
        for (std::size_t k = 0; k < g.layers.size(); ++k) {
            gain += TransposeLayer(g, k, scratch);
        }
        if (gain == 0) {
            return;
        }
    }
}

void Sweep(LayeredGraph& g, bool downwards) {
    const std::size_t n = g.layers.size();
    for (std::size_t step = 1; step < n; ++step) {
        if (downwards) {
            SortByBarycentre(g, step, true);
        } else {
            SortByBarycentre(g, n - 1 - step, false);
        }
    }
}

}  // namespace

void OrderLayers(LayeredGraph& graph) {
    std::vector<std::vector<std::size_t>> best = graph.layers;
    std::uint64_t bestCrossings = CountCrossings(graph);
    auto keepIfBetter = [&] {
        const std::uint64_t crossings = CountCrossings(graph);
        if (crossings < bestCrossings) {
            bestCrossings = crossings;
            best = graph.layers;
            return true;
        }
        return false;
    };

    DepthFirstOrder(graph);
    keepIfBetter();
    TransposeScratch scratch;
    int withoutGain = 0;
    for (int sweep = 0; sweep < kMaxSweeps && bestCrossings > 0 && withoutGain < kSweepsWithoutGain; ++sweep) {
        Sweep(graph, sweep % 2 == 0);
        Transpose(graph, scratch);
        withoutGain = keepIfBetter() ? 0 : withoutGain + 1;
    }
    graph.layers = std::move(best);
    RenumberAll(graph);
}

}  // namespace qor::layout

