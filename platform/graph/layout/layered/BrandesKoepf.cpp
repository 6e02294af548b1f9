/*
 * Gives the nodes of a layered graph their x by making four drawings and combining them node by
 * node. MarkConflicts runs once, and its table is read by the four PlaceVariant calls, which align
 * nodes into blocks and then pack the blocks as tightly as the separations allow.
 * AssignXByBrandesKoepf undoes the mirroring, shifts the drawings to a common edge and writes x.
 * The layers and g.position must agree beforehand, since both are read as the same order.
 */
#include "layered/BrandesKoepf.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace qor::layout {
namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

bool IsInner(const LayeredGraph& g, std::size_t upper, std::size_t lower) {
    return g.nodes[upper].IsDummy() && g.nodes[lower].IsDummy();
}

// Type 1 conflicts: for each node, the upper neighbours whose arc crosses an
// inner segment and so must not be aligned with. Marked[v][j] belongs to
// g.up[v][j].
std::vector<std::vector<bool>> MarkConflicts(const LayeredGraph& g) {
    // One flag per upper arc, in the order of g.up, so that a flag is found by its arc's index.
    std::vector<std::vector<bool>> marked(g.nodes.size());
    for (std::size_t v = 0; v < g.nodes.size(); ++v) marked[v].assign(g.up[v].size(), false);
    for (std::size_t i = 1; i < g.layers.size(); ++i) {
        const std::vector<std::size_t>& lower = g.layers[i];
        const std::size_t upperSize = g.layers[i - 1].size();
        std::size_t k0 = 0;
        std::size_t scan = 0;
        for (std::size_t l1 = 0; l1 < lower.size(); ++l1) {
            const std::size_t v = lower[l1];
            std::size_t innerUpper = kNone;
            for (const Arc& a : g.up[v]) {
                if (IsInner(g, a.node, v)) innerUpper = a.node;
            }
            // Nodes wait until an inner segment or the layer's end closes their stretch. Without
            // the end case, nodes right of the last inner segment would go unchecked.
            if (l1 + 1 != lower.size() && innerUpper == kNone) continue;
            // k0 and k1 are the upper places of the inner segments on either side. With these at 2
            // and 5, an arc from a node between them to place 1 or 6 crosses a segment and is
            // marked.
            const std::size_t k1 = innerUpper == kNone ? upperSize - 1 : g.position[innerUpper];
            for (; scan <= l1; ++scan) {
                const std::size_t w = lower[scan];
                for (std::size_t j = 0; j < g.up[w].size(); ++j) {
                    const std::size_t k = g.position[g.up[w][j].node];
                    // Inner segments are not marked themselves; where two cross, the limit in
                    // PlaceVariant lets at most one of them align.
                    if ((k < k0 || k > k1) && !IsInner(g, g.up[w][j].node, w)) marked[w][j] = true;
                }
            }
            k0 = k1;
        }
    }
    return marked;
}

struct Variant {
    bool downwards;  // align with upper neighbours, walking the layers top to bottom
    bool leftToRight;
};

double Separation(const LayeredGraph& g, std::size_t a, std::size_t b, const LayeredOptions& options) {
    return (g.nodes[a].width + g.nodes[b].width) / 2.0 + options.nodeGap;
}

// One alignment and its compaction; returns x in the variant's mirror (x grows
// in the walking direction).
std::vector<double> PlaceVariant(const LayeredGraph& g, const std::vector<std::vector<bool>>& marked, Variant variant,
                                 const LayeredOptions& options) {
    const std::size_t n = g.nodes.size();
    const std::size_t layerCount = g.layers.size();
    auto order = [&](std::size_t layerIndex) -> std::vector<std::size_t> {
        std::vector<std::size_t> layer = g.layers[layerIndex];
        if (!variant.leftToRight) std::reverse(layer.begin(), layer.end());
        return layer;
    };
    // Matches the reversed order above, so that one greedy pass serves both directions: in a layer
    // of 5, position 1 becomes place 3.
    auto place = [&](std::size_t v) {
        const std::size_t p = g.position[v];
        return variant.leftToRight ? p : g.layers[g.nodes[v].layer].size() - 1 - p;
    };
    std::vector<std::size_t> root(n);
    std::vector<std::size_t> align(n);
    for (std::size_t v = 0; v < n; ++v) root[v] = align[v] = v;

    std::vector<std::pair<std::size_t, std::size_t>> neighbours;  // place, node
    for (std::size_t step = 1; step < layerCount; ++step) {
        // The layer at the starting end has nothing behind it to align with. Upwards through 4
        // layers, steps 1 to 3 visit layers 2, 1 and 0.
        const std::size_t layerIndex = variant.downwards ? step : layerCount - 1 - step;
        std::size_t limit = kNone;  // the place of the last aligned neighbour, none yet
        for (std::size_t v : order(layerIndex)) {
            neighbours.clear();
            const std::vector<Arc>& arcs = variant.downwards ? g.up[v] : g.down[v];
            for (std::size_t j = 0; j < arcs.size(); ++j) {
                const std::size_t u = arcs[j].node;
                bool conflict = false;
                if (variant.downwards) {
                    conflict = marked[v][j];
                } else {
                    // Flags are stored with an arc's lower node, which is u when walking upwards,
                    // so v is looked up among u's upper arcs.
                    const std::vector<Arc>& back = g.up[u];
                    for (std::size_t k = 0; k < back.size(); ++k) {
                        if (back[k].node == v) conflict = marked[u][k];
                    }
                }
                if (!conflict) neighbours.emplace_back(place(u), u);
            }
            if (neighbours.empty()) continue;
            std::sort(neighbours.begin(), neighbours.end());
            const std::size_t d = neighbours.size();
            // An even count tries both medians, the lower first: 4 neighbours give indices 1 and
            // 2, while 3 give index 1 alone.
            for (std::size_t m : {(d - 1) / 2, d / 2}) {
                if (align[v] != v) break;
                const auto [p, u] = neighbours[m];
                // Places must rise strictly along the layer. An equal one would put two nodes of a
                // layer into one block, and a smaller one would make blocks cross.
                if (limit == kNone || p > limit) {
                    align[u] = v;
                    // The layer of u is already done, so root[u] is final, and a block's root is
                    // its node in the layer walked first.
                    root[v] = root[u];
                    align[v] = root[v];
                    limit = p;
                }
                if (d % 2 == 1) break;
            }
        }
    }

    // Longest path over blocks: each node's block must lie its separation to
    // the right of its left neighbour's block. Blocks are processed in an
    // order of Kahn's algorithm over those constraints.
    std::vector<std::vector<std::pair<std::size_t, double>>> right(n);
    std::vector<std::size_t> waiting(n, 0);
    for (std::size_t k = 0; k < layerCount; ++k) {
        const std::vector<std::size_t> layer = order(k);
        for (std::size_t i = 1; i < layer.size(); ++i) {
            const std::size_t a = root[layer[i - 1]];
            const std::size_t b = root[layer[i]];
            right[a].emplace_back(b, Separation(g, layer[i - 1], layer[i], options));
            // Counts constraints, not distinct blocks: two blocks side by side in 3 layers add 3
            // here, and the loop below takes off the same 3.
            ++waiting[b];
        }
    }
    std::vector<double> blockX(n, 0.0);
    std::vector<std::size_t> ready;
    for (std::size_t v = 0; v < n; ++v) {
        if (root[v] == v && waiting[v] == 0) ready.push_back(v);
    }
    // A block is popped only after its left neighbours, so its blockX is final. With left blocks
    // at 0 and 50 and gaps of 70 and 40, a block lands at max(70, 90) = 90.
    while (!ready.empty()) {
        const std::size_t b = ready.back();
        ready.pop_back();
        for (const auto& [c, gap] : right[b]) {
            blockX[c] = std::max(blockX[c], blockX[b] + gap);
            if (--waiting[c] == 0) ready.push_back(c);
        }
    }
    std::vector<double> x(n);
    for (std::size_t v = 0; v < n; ++v) x[v] = blockX[root[v]];
    return x;
}

}  // namespace

void AssignXByBrandesKoepf(LayeredGraph& graph, const LayeredOptions& options) {
    const std::size_t n = graph.nodes.size();
    if (n == 0) return;
    const std::vector<std::vector<bool>> marked = MarkConflicts(graph);
    static constexpr std::array<Variant, 4> kVariants{{{true, true}, {true, false}, {false, true}, {false, false}}};
    std::array<std::vector<double>, 4> xs;
    std::array<double, 4> low{};
    std::array<double, 4> high{};
    std::size_t narrowest = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        xs[k] = PlaceVariant(graph, marked, kVariants[k], options);
        // Mirrored x grows leftwards; negating turns 0 and 70 into 0 and -70, which restores the
        // layer order.
        if (!kVariants[k].leftToRight) {
            for (double& x : xs[k]) x = -x;
        }
        low[k] = std::numeric_limits<double>::infinity();
        high[k] = -low[k];
        for (std::size_t v = 0; v < n; ++v) {
            low[k] = std::min(low[k], xs[k][v] - graph.nodes[v].width / 2.0);
            high[k] = std::max(high[k], xs[k][v] + graph.nodes[v].width / 2.0);
        }
        // The first drawing is compared with itself, and ties keep the earlier one.
        if (high[k] - low[k] < high[narrowest] - low[narrowest]) narrowest = k;
    }
    for (std::size_t k = 0; k < 4; ++k) {
        // Left-packed candidates share the narrowest one's left edge,
        // right-packed ones its right edge.
        const double shift = kVariants[k].leftToRight ? low[narrowest] - low[k] : high[narrowest] - high[k];
        // If the narrowest spans -20 to 100, a left-packed drawing starting at -30 moves by 10,
        // and a right-packed one ending at 130 by -30.
        for (double& x : xs[k]) x += shift;
    }
    for (std::size_t v = 0; v < n; ++v) {
        std::array<double, 4> candidates{xs[0][v], xs[1][v], xs[2][v], xs[3][v]};
        // The middle two may come from different drawings for different nodes. Candidates 40, 10,
        // 90 and 20 give (20 + 40) / 2 = 30, so one outlying drawing cannot drag a node away.
        std::sort(candidates.begin(), candidates.end());
        graph.nodes[v].x = (candidates[1] + candidates[2]) / 2.0;
    }
}

}  // namespace qor::layout
