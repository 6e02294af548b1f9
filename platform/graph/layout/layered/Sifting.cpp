#include "layered/Sifting.h"

#include <algorithm>

namespace qor::layout {
namespace {

std::size_t ArcWeight(const std::vector<Arc>& arcs) {
    std::size_t w = 0;
    for (const Arc& a : arcs) w += a.weight;
    return w;
}

// Each slot's run: its ends in the layer above, then those in the layer
// below, each part sorted because the adjacent layers are walked in order.
void FillRuns(const LayeredGraph& g, const std::vector<std::size_t>& layer, const std::vector<std::size_t>& upper,
              const std::vector<std::size_t>& lower, SiftScratch& s) {
    const std::size_t n = layer.size();
    s.start.assign(n + 1, 0);
    s.below.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        s.slotOf[layer[i]] = i;
        s.below[i] = s.start[i] + static_cast<std::uint32_t>(g.up[layer[i]].size());
        s.start[i + 1] = s.below[i] + static_cast<std::uint32_t>(g.down[layer[i]].size());
    }
    s.ends.resize(s.start.back());
    s.cursor.assign(s.start.begin(), s.start.end() - 1);
    auto walk = [&](const std::vector<std::size_t>& adjacent, const std::vector<std::vector<Arc>>& back,
                    std::uint32_t offset) {
        for (std::size_t u : adjacent) {
            for (const Arc& a : back[u]) {
                s.ends[s.cursor[s.slotOf[a.node]]++] =
                    SiftEnd{offset + static_cast<std::uint32_t>(g.position[u]), static_cast<std::uint32_t>(a.weight)};
            }
        }
    };
    walk(upper, g.down, 0);
    s.cursor.assign(s.below.begin(), s.below.end());
    walk(lower, g.up, static_cast<std::uint32_t>(upper.size()));
}

// F(q) = 2 * (weight before q) + (weight at q) - total on each side, a step
// function built in one walk over the side's ends (distinct, sorted).
void FillField(const SiftScratch& s, std::uint32_t from, std::uint32_t to, std::uint32_t first, std::uint32_t last,
               std::vector<std::int32_t>& field) {
    std::int32_t total = 0;
    for (std::uint32_t i = from; i < to; ++i) total += static_cast<std::int32_t>(s.ends[i].weight);
    std::int32_t running = -total;
    std::uint32_t q = first;
    for (std::uint32_t i = from; i < to; ++i) {
        const SiftEnd e = s.ends[i];
        for (; q < e.side; ++q) field[q] = running;
        field[q++] = running + static_cast<std::int32_t>(e.weight);
        running += 2 * static_cast<std::int32_t>(e.weight);
    }
    for (; q < last; ++q) field[q] = running;
}

}  // namespace

std::uint64_t SiftLayer(LayeredGraph& g, std::size_t layerIndex, SiftScratch& s, bool keepAnchors, bool dummiesToo) {
    static const std::vector<std::size_t> kNone;
    std::vector<std::size_t>& layer = g.layers[layerIndex];
    const std::size_t n = layer.size();
    if (n < 2) return 0;
    const std::vector<std::size_t>& upper = layerIndex > 0 ? g.layers[layerIndex - 1] : kNone;
    const std::vector<std::size_t>& lower = layerIndex + 1 < g.layers.size() ? g.layers[layerIndex + 1] : kNone;
    s.slotOf.resize(g.nodes.size());
    FillRuns(g, layer, upper, lower, s);
    const auto sides = static_cast<std::uint32_t>(upper.size() + lower.size());
    s.field.resize(sides);
    const std::vector<std::size_t> nodes = layer;  // node of each slot
    s.order.resize(n);
    s.byWeight.resize(n);
    for (std::size_t i = 0; i < n; ++i) s.order[i] = s.byWeight[i] = i;
    s.weight.resize(n);
    for (std::size_t i = 0; i < n; ++i) s.weight[i] = ArcWeight(g.up[nodes[i]]) + ArcWeight(g.down[nodes[i]]);
    std::stable_sort(s.byWeight.begin(), s.byWeight.end(),
                     [&s](std::size_t a, std::size_t b) { return s.weight[a] > s.weight[b]; });
    std::uint64_t gain = 0;
    for (const std::size_t slot : s.byWeight) {
        const LayeredNode& node = g.nodes[nodes[slot]];
        if ((node.IsDummy() && !dummiesToo) || s.start[slot] == s.start[slot + 1]) continue;
        const std::size_t from = static_cast<std::size_t>(std::find(s.order.begin(), s.order.end(), slot) - s.order.begin());
        s.order.erase(s.order.begin() + static_cast<std::ptrdiff_t>(from));
        // Insertion places lo .. hi (before the element of that index in
        // what is left; n - 1 is the end).
        std::size_t lo = 0;
        std::size_t hi = n - 1;
        if (keepAnchors && node.IsAnchored()) {
            auto bars = [&](std::size_t i) {
                const LayeredNode& other = g.nodes[nodes[s.order[i]]];
                return other.IsAnchored() && other.anchor != node.anchor;
            };
            for (std::size_t i = from; i-- > 0;) {
                if (bars(i)) {
                    lo = i + 1;
                    break;
                }
            }
            for (std::size_t i = from; i < n - 1; ++i) {
                if (bars(i)) {
                    hi = i;
                    break;
                }
            }
        }
        FillField(s, s.start[slot], s.below[slot], 0, static_cast<std::uint32_t>(upper.size()), s.field);
        FillField(s, s.below[slot], s.start[slot + 1], static_cast<std::uint32_t>(upper.size()), sides, s.field);
        // What passing each slot changes, as differences of one running sum
        // over all runs: flat loops, where a loop per slot would stall on the
        // branch that ends each short run.
        s.passed.resize(s.ends.size() + 1);
        std::int64_t sum = 0;
        s.passed[0] = 0;
        for (std::size_t e = 0; e < s.ends.size(); ++e) {
            sum += static_cast<std::int64_t>(s.ends[e].weight) * s.field[s.ends[e].side];
            s.passed[e + 1] = sum;
        }
        s.pass.resize(n);
        for (std::size_t i = 0; i < n; ++i) s.pass[i] = s.passed[s.start[i + 1]] - s.passed[s.start[i]];
        // The first place of least change wins, unless it ties with staying.
        std::int64_t running = 0;
        std::int64_t least = 0;
        std::int64_t stay = 0;
        std::size_t first = lo;
        for (std::size_t i = lo;; ++i) {
            if (i == from) stay = running;
            if (running < least) {
                least = running;
                first = i;
            }
            if (i == hi) break;
            running += s.pass[s.order[i]];
        }
        const bool moves = least < stay;
        const std::size_t best = moves ? first : from;
        if (moves) gain += static_cast<std::uint64_t>(stay - least);
        s.order.insert(s.order.begin() + static_cast<std::ptrdiff_t>(best), slot);
    }
    for (std::size_t i = 0; i < n; ++i) layer[i] = nodes[s.order[i]];
    g.Renumber(layerIndex);
    return gain;
}

std::uint64_t SiftingCost(const LayeredGraph& g, bool dummiesToo) {
    std::uint64_t cost = 0;
    for (std::size_t k = 0; k < g.layers.size(); ++k) {
        std::uint64_t arcs = 0;
        std::uint64_t sifted = 0;
        for (std::size_t v : g.layers[k]) {
            arcs += g.up[v].size() + g.down[v].size();
            sifted += dummiesToo || !g.nodes[v].IsDummy();
        }
        cost += sifted * (arcs + g.layers[k].size());
    }
    return cost;
}

}  // namespace qor::layout
