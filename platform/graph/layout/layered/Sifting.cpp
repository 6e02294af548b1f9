#include "layered/Sifting.h"

#include <algorithm>

namespace qor::layout {
namespace {

std::size_t ArcWeight(const std::vector<Arc>& arcs) {
    std::size_t w = 0;
    for (const Arc& a : arcs) w += a.weight;
    return w;
}

}  // namespace

std::uint64_t SiftLayer(LayeredGraph& g, std::size_t layerIndex, SiftScratch& s, bool keepAnchors) {
    static const std::vector<std::size_t> kNone;
    std::vector<std::size_t>& layer = g.layers[layerIndex];
    const std::size_t n = layer.size();
    if (n < 2) return 0;
    const std::vector<std::size_t>& upper = layerIndex > 0 ? g.layers[layerIndex - 1] : kNone;
    const std::vector<std::size_t>& lower = layerIndex + 1 < g.layers.size() ? g.layers[layerIndex + 1] : kNone;
    s.slotOf.resize(g.nodes.size());
    s.above.Fill(g, layer, upper, g.up, g.down, s.slotOf);
    s.below.Fill(g, layer, lower, g.down, g.up, s.slotOf);
    const std::vector<std::size_t> nodes = layer;  // node of each slot
    s.order.resize(n);
    s.byWeight.resize(n);
    for (std::size_t i = 0; i < n; ++i) s.order[i] = s.byWeight[i] = i;
    std::stable_sort(s.byWeight.begin(), s.byWeight.end(), [&](std::size_t a, std::size_t b) {
        return ArcWeight(g.up[nodes[a]]) + ArcWeight(g.down[nodes[a]]) >
               ArcWeight(g.up[nodes[b]]) + ArcWeight(g.down[nodes[b]]);
    });
    s.change.resize(n);
    std::uint64_t gain = 0;
    for (const std::size_t slot : s.byWeight) {
        const LayeredNode& node = g.nodes[nodes[slot]];
        if (s.above.Empty(slot) && s.below.Empty(slot)) continue;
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
        s.above.Field(slot, upper.size(), s.fieldAbove);
        s.below.Field(slot, lower.size(), s.fieldBelow);
        std::int64_t running = 0;
        std::size_t best = from;
        s.change[lo] = 0;
        for (std::size_t i = lo; i < hi; ++i) {
            const std::size_t other = s.order[i];
            running += s.above.Pass(other, s.fieldAbove) + s.below.Pass(other, s.fieldBelow);
            s.change[i + 1] = running;
        }
        for (std::size_t i = lo; i <= hi; ++i) {
            if (s.change[i] < s.change[best]) best = i;
        }
        gain += static_cast<std::uint64_t>(s.change[from] - s.change[best]);
        s.order.insert(s.order.begin() + static_cast<std::ptrdiff_t>(best), slot);
    }
    for (std::size_t i = 0; i < n; ++i) layer[i] = nodes[s.order[i]];
    g.Renumber(layerIndex);
    return gain;
}

std::uint64_t SiftingCost(const LayeredGraph& g) {
    std::uint64_t cost = 0;
    for (std::size_t k = 0; k < g.layers.size(); ++k) {
        std::uint64_t arcs = 0;
        for (std::size_t v : g.layers[k]) arcs += g.up[v].size() + g.down[v].size();
        cost += g.layers[k].size() * (arcs + g.layers[k].size());
    }
    return cost;
}

}  // namespace qor::layout
