#include "layered/Sifting.h"

#include <algorithm>

namespace qor::layout {
namespace {

std::size_t ArcWeight(const std::vector<Arc>& arcs) {
    std::size_t w = 0;
    for (const Arc& a : arcs) w += a.weight;
    return w;
}

// Each node's run, in the layer's order: its ends in the layer above, then
// those in the layer below, each part sorted because the adjacent layers are
// walked in order.
void FillRuns(const LayeredGraph& g, const std::vector<std::size_t>& layer, const std::vector<std::size_t>& upper,
              const std::vector<std::size_t>& lower, SiftScratch& s) {
    const std::size_t n = layer.size();
    s.start.assign(n + 1, 0);
    s.below.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        s.below[i] = s.start[i] + static_cast<std::uint32_t>(g.up[layer[i]].size());
        s.start[i + 1] = s.below[i] + static_cast<std::uint32_t>(g.down[layer[i]].size());
    }
    s.ends.resize(s.start.back());
    s.cursor.assign(s.start.begin(), s.start.end() - 1);
    auto walk = [&](const std::vector<std::size_t>& adjacent, const std::vector<std::vector<Arc>>& back,
                    std::uint32_t offset) {
        for (std::size_t u : adjacent) {
            for (const Arc& a : back[u]) {
                s.ends[s.cursor[g.position[a.node]]++] =
                    SiftEnd{offset + static_cast<std::uint32_t>(g.position[u]), static_cast<std::uint32_t>(a.weight)};
            }
        }
    };
    walk(upper, g.down, 0);
    s.cursor.assign(s.below.begin(), s.below.end());
    walk(lower, g.up, static_cast<std::uint32_t>(upper.size()));
}

// Moves the node at `from` to `to`, its run of ends with it, the runs it
// passes shifting by its length.
void MoveNode(LayeredGraph& g, std::vector<std::size_t>& layer, std::size_t from, std::size_t to, SiftScratch& s) {
    const std::uint32_t length = s.start[from + 1] - s.start[from];
    const std::uint32_t upperPart = s.below[from] - s.start[from];
    const auto at = [&s](std::uint32_t e) { return s.ends.begin() + static_cast<std::ptrdiff_t>(e); };
    const auto slot = [&layer](std::size_t i) { return layer.begin() + static_cast<std::ptrdiff_t>(i); };
    if (to < from) {
        std::rotate(at(s.start[to]), at(s.start[from]), at(s.start[from + 1]));
        std::rotate(slot(to), slot(from), slot(from + 1));
        for (std::size_t i = from; i > to; --i) {
            s.start[i] = s.start[i - 1] + length;
            s.below[i] = s.below[i - 1] + length;
        }
        s.below[to] = s.start[to] + upperPart;
    } else {
        std::rotate(at(s.start[from]), at(s.start[from + 1]), at(s.start[to + 1]));
        std::rotate(slot(from), slot(from + 1), slot(to + 1));
        for (std::size_t i = from; i < to; ++i) {
            s.start[i] = s.start[i + 1] - length;
            s.below[i] = s.below[i + 1] - length;
        }
        s.start[to] = s.start[to + 1] - length;
        s.below[to] = s.start[to] + upperPart;
    }
    for (std::size_t i = std::min(from, to); i <= std::max(from, to); ++i) g.position[layer[i]] = i;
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

// The running sum over all runs, a flat loop, where a loop per node would
// stall on the branch that ends each short run. Most layers have no merged
// links, and their loop without the weight saves about 3% of a whole layout
// of 5,000 nodes (bench_layered).
template <bool kUnitWeights>
void RunningSums(SiftScratch& s) {
    const SiftEnd* const ends = s.ends.data();
    const std::int32_t* const field = s.field.data();
    std::int64_t* const passed = s.passed.data();
    const std::size_t count = s.ends.size();
    std::int64_t sum = 0;
    passed[0] = 0;
    // Unrolled, the loop's counting no longer holds back its three memory
    // accesses: about 7% of a whole layout of 1,000 nodes (bench_layered).
#pragma GCC unroll 4
    for (std::size_t e = 0; e < count; ++e) {
        const std::int64_t f = field[ends[e].side];
        sum += kUnitWeights ? f : static_cast<std::int64_t>(ends[e].weight) * f;
        passed[e + 1] = sum;
    }
}

}  // namespace

std::uint64_t SiftLayer(LayeredGraph& g, std::size_t layerIndex, SiftScratch& s, bool keepAnchors, bool dummiesToo) {
    static const std::vector<std::size_t> kNone;
    std::vector<std::size_t>& layer = g.layers[layerIndex];
    const std::size_t n = layer.size();
    if (n < 2) return 0;
    const std::vector<std::size_t>& upper = layerIndex > 0 ? g.layers[layerIndex - 1] : kNone;
    const std::vector<std::size_t>& lower = layerIndex + 1 < g.layers.size() ? g.layers[layerIndex + 1] : kNone;
    FillRuns(g, layer, upper, lower, s);
    const auto sides = static_cast<std::uint32_t>(upper.size() + lower.size());
    s.field.resize(sides);
    s.passed.resize(s.ends.size() + 1);
    // Heaviest first, ties in the order at the start: one sort of plain
    // keys, of the nodes that are sifted only (weights beyond 32 bits tie).
    constexpr std::uint64_t kLightest = 0xffff'ffff;
    s.nodes.assign(layer.begin(), layer.end());
    s.byWeight.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t v = layer[i];
        if ((g.nodes[v].IsDummy() && !dummiesToo) || s.start[i] == s.start[i + 1]) continue;
        const std::uint64_t weight = std::min<std::uint64_t>(ArcWeight(g.up[v]) + ArcWeight(g.down[v]), kLightest);
        s.byWeight.push_back((kLightest - weight) << 32 | i);
    }
    std::sort(s.byWeight.begin(), s.byWeight.end());
    const bool unit = std::all_of(s.ends.begin(), s.ends.end(), [](const SiftEnd& e) { return e.weight == 1; });
    std::uint64_t gain = 0;
    for (const std::uint64_t key : s.byWeight) {
        const std::size_t v = s.nodes[key & kLightest];
        const LayeredNode& node = g.nodes[v];
        const std::size_t from = g.position[v];
        // Places lo .. hi, as indices into the layer without the node: place
        // i stands before what is then the i-th node, n - 1 at the end.
        std::size_t lo = 0;
        std::size_t hi = n - 1;
        if (keepAnchors && node.IsAnchored()) {
            auto bars = [&](std::size_t i) {
                const LayeredNode& other = g.nodes[layer[i]];
                return other.IsAnchored() && other.anchor != node.anchor;
            };
            for (std::size_t i = from; i-- > 0;) {
                if (bars(i)) {
                    lo = i + 1;
                    break;
                }
            }
            for (std::size_t i = from + 1; i < n; ++i) {
                if (bars(i)) {
                    hi = i - 1;
                    break;
                }
            }
        }
        FillField(s, s.start[from], s.below[from], 0, static_cast<std::uint32_t>(upper.size()), s.field);
        FillField(s, s.below[from], s.start[from + 1], static_cast<std::uint32_t>(upper.size()), sides, s.field);
        if (unit) {
            RunningSums<true>(s);
        } else {
            RunningSums<false>(s);
        }
        // The change at place i, up to a constant: the sum at the start of
        // the i-th run left of the node, beyond it the next run's, less what
        // its own run added. The first place of least change wins, unless it
        // ties with staying.
        const std::int64_t own = s.passed[s.start[from + 1]] - s.passed[s.start[from]];
        const std::int64_t stay = s.passed[s.start[from]];
        std::int64_t least = s.passed[s.start[lo]];
        std::size_t first = lo;
        // Without a branch, for where a new least falls is as good as random:
        // a branch costs about 8% of a whole layout of 5,000 nodes (bench_layered).
        const auto consider = [&least, &first](std::size_t place, std::int64_t change) {
            const bool better = change < least;
            first = better ? place : first;
            least = better ? change : least;
        };
        const std::int64_t* const passed = s.passed.data();
        const std::uint32_t* const start = s.start.data();
        for (std::size_t i = lo + 1; i <= from; ++i) consider(i, passed[start[i]]);
        for (std::size_t i = from + 1; i <= hi; ++i) consider(i, passed[start[i + 1]] - own);
        if (least < stay) {
            gain += static_cast<std::uint64_t>(stay - least);
            MoveNode(g, layer, from, first, s);
        }
    }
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
