#include "layered/Clusters.h"

#include "layered/CrossingCount.h"
#include "layered/LayerEnds.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <utility>

// Phase 3 with clusters (Clusters.h): regrouping and the sweeps with blocks.
namespace qor::layout {
namespace {

// Barycentre sweeps, down and up in turn, that reorder the clusters' blocks
// after phase 3's order is regrouped: like phase 3's, a few suffice on the
// small graphs clusters come with.
constexpr int kClusterSweeps = 8;

}  // namespace

// Orders `nodes` (the members of `level` in one layer, in their current
// order): its own nodes keep their order, each child cluster becomes one
// block at the mean key of its nodes here, raised to keep the siblings'
// order (rank), arranged the same way inside, and the blocks are merged
// among the own nodes by key.
void ClusterPlan::Arrange(int level, std::vector<std::size_t>& nodes, const std::vector<int>& nodeCluster,
                          const std::vector<double>& key, const std::vector<std::size_t>& rank, bool sortOwn) const {
    struct Own {
        double key;
        std::size_t at;
        std::size_t node;
    };
    struct Block {
        double key;
        int cluster;
        std::vector<std::size_t> nodes;
    };
    std::vector<Own> own;
    std::vector<Block> blocks;
    std::unordered_map<int, std::size_t> blockOf;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const std::size_t v = nodes[i];
        const int child = _Tree.ChildOf(nodeCluster[v], level);
        if (child < 0) {
            own.push_back(Own{key[v], i, v});
            continue;
        }
        const auto [found, added] = blockOf.emplace(child, blocks.size());
        if (added) blocks.push_back(Block{0.0, child, {}});
        blocks[found->second].nodes.push_back(v);
    }
    if (sortOwn) {
        std::sort(own.begin(), own.end(),
                  [](const Own& a, const Own& b) { return a.key != b.key ? a.key < b.key : a.at < b.at; });
    } else if (blocks.empty()) {
        return;  // nothing to regroup: the order phase 3 chose stays
    }
    for (Block& b : blocks) {
        double sum = 0.0;
        for (const std::size_t v : b.nodes) sum += key[v];
        b.key = sum / static_cast<double>(b.nodes.size());
        Arrange(b.cluster, b.nodes, nodeCluster, key, rank, sortOwn);
    }
    std::sort(blocks.begin(), blocks.end(), [&rank](const Block& a, const Block& b) {
        return rank[static_cast<std::size_t>(a.cluster)] < rank[static_cast<std::size_t>(b.cluster)];
    });
    for (std::size_t i = 1; i < blocks.size(); ++i) blocks[i].key = std::max(blocks[i].key, blocks[i - 1].key);
    nodes.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < own.size() || j < blocks.size()) {
        if (j == blocks.size() || (i < own.size() && own[i].key < blocks[j].key)) {
            nodes.push_back(own[i++].node);
            continue;
        }
        nodes.insert(nodes.end(), blocks[j].nodes.begin(), blocks[j].nodes.end());
        ++j;
    }
}

std::vector<std::size_t> ClusterPlan::Rank(const LayeredGraph& g, const std::vector<int>& nodeCluster,
                                           const std::vector<double>& key) const {
    const std::size_t count = _Clusters.size();
    std::vector<double> sum(count, 0.0);
    std::vector<std::size_t> members(count, 0);
    for (std::size_t v = 0; v < g.nodes.size(); ++v) {
        for (int c = nodeCluster[v]; c >= 0; c = _Tree.parent[static_cast<std::size_t>(c)]) {
            sum[static_cast<std::size_t>(c)] += key[v];
            ++members[static_cast<std::size_t>(c)];
        }
    }
    // Siblings by the mean key of all their members, then by index; only
    // siblings are ever compared, so one ranking over all clusters serves.
    std::vector<std::size_t> byMean(count);
    std::iota(byMean.begin(), byMean.end(), std::size_t{0});
    const auto mean = [&](std::size_t c) { return members[c] > 0 ? sum[c] / static_cast<double>(members[c]) : 0.0; };
    std::sort(byMean.begin(), byMean.end(),
              [&](std::size_t a, std::size_t b) { return mean(a) != mean(b) ? mean(a) < mean(b) : a < b; });
    std::vector<std::size_t> rank(count);
    for (std::size_t i = 0; i < count; ++i) rank[byMean[i]] = i;
    return rank;
}

std::vector<std::size_t> ClusterPlan::Order(LayeredGraph& g, const std::vector<int>& nodeCluster,
                                            const std::vector<double>& key) const {
    const std::vector<std::size_t> rank = Rank(g, nodeCluster, key);
    for (std::size_t k = 0; k < g.layers.size(); ++k) {
        Arrange(-1, g.layers[k], nodeCluster, key, rank, false);
        g.Renumber(k);
    }
    return rank;
}

namespace {

// Positions as shares of their layer's width, so that means over several
// layers compare.
std::vector<double> Shares(const LayeredGraph& g) {
    std::vector<double> share(g.nodes.size());
    for (const std::vector<std::size_t>& layer : g.layers) {
        for (std::size_t i = 0; i < layer.size(); ++i) {
            share[layer[i]] = (static_cast<double>(i) + 0.5) / static_cast<double>(layer.size());
        }
    }
    return share;
}

// By node, the mean share of its neighbours in both layers beside it (its
// own without any): where its links pull it, for ranking whole clusters.
std::vector<double> Pulls(const LayeredGraph& g) {
    const std::vector<double> share = Shares(g);
    std::vector<double> pull(g.nodes.size());
    for (std::size_t v = 0; v < g.nodes.size(); ++v) {
        double sum = 0.0;
        double weight = 0.0;
        for (const std::vector<Arc>* arcs : {&g.up[v], &g.down[v]}) {
            for (const Arc& a : *arcs) {
                sum += static_cast<double>(a.weight) * share[a.node];
                weight += static_cast<double>(a.weight);
            }
        }
        pull[v] = weight > 0.0 ? sum / weight : share[v];
    }
    return pull;
}

// By node of one layer, the mean position of its neighbours in the layer
// above or below (its own without any).
void Barycentres(const LayeredGraph& g, std::size_t layer, bool towardsAbove, std::vector<double>& key) {
    for (const std::size_t v : g.layers[layer]) {
        double sum = 0.0;
        double weight = 0.0;
        for (const Arc& a : towardsAbove ? g.up[v] : g.down[v]) {
            sum += static_cast<double>(a.weight) * static_cast<double>(g.position[a.node]);
            weight += static_cast<double>(a.weight);
        }
        key[v] = weight > 0.0 ? sum / weight : static_cast<double>(g.position[v]);
    }
}

// One left-to-right pass of adjacent swaps over a layer, only between nodes
// of the same innermost cluster (which keeps every cluster contiguous), each
// taken when it lowers the crossings with both layers beside it.
void TransposeWithin(LayeredGraph& g, std::size_t k, const std::vector<int>& nodeCluster, LayerEnds& above,
                     LayerEnds& below, std::vector<std::size_t>& slotOf) {
    static const std::vector<std::size_t> kNone;
    std::vector<std::size_t>& layer = g.layers[k];
    above.Fill(g, layer, k > 0 ? g.layers[k - 1] : kNone, g.up, g.down, slotOf);
    below.Fill(g, layer, k + 1 < g.layers.size() ? g.layers[k + 1] : kNone, g.down, g.up, slotOf);
    std::vector<std::size_t> slots(layer.size());
    std::iota(slots.begin(), slots.end(), std::size_t{0});
    for (std::size_t i = 0; i + 1 < layer.size(); ++i) {
        if (nodeCluster[layer[i]] != nodeCluster[layer[i + 1]]) continue;
        const std::size_t a = slots[i];
        const std::size_t b = slots[i + 1];
        if (above.Crossings(b, a) + below.Crossings(b, a) < above.Crossings(a, b) + below.Crossings(a, b)) {
            std::swap(layer[i], layer[i + 1]);
            std::swap(slots[i], slots[i + 1]);
        }
    }
    g.Renumber(k);
}

}  // namespace

// Phase 3's order regrouped, then sweeps that sort each layer by barycentres
// with the clusters as blocks (ranked among their siblings by where their
// members' links pull them), the order of fewest crossings kept, the first
// on ties.
void ClusterPlan::Group(LayeredGraph& g) const {
    const std::vector<int> nodeCluster = NodeClusters(g);
    Order(g, nodeCluster, Shares(g));
    std::vector<std::vector<std::size_t>> best = g.layers;
    std::uint64_t bestCrossings = CountCrossings(g);
    std::vector<double> key(g.nodes.size(), 0.0);
    LayerEnds above;
    LayerEnds below;
    std::vector<std::size_t> slotOf(g.nodes.size());
    for (int sweep = 0; sweep < kClusterSweeps && bestCrossings > 0; ++sweep) {
        const bool down = sweep % 2 == 0;
        const std::vector<std::size_t> rank = Rank(g, nodeCluster, Pulls(g));
        for (std::size_t step = 1; step < g.layers.size(); ++step) {
            const std::size_t k = down ? step : g.layers.size() - 1 - step;
            Barycentres(g, k, down, key);
            Arrange(-1, g.layers[k], nodeCluster, key, rank, true);
            g.Renumber(k);
        }
        for (std::size_t k = 0; k < g.layers.size(); ++k) TransposeWithin(g, k, nodeCluster, above, below, slotOf);
        const std::uint64_t crossings = CountCrossings(g);
        if (crossings < bestCrossings) {
            bestCrossings = crossings;
            best = g.layers;
        }
    }
    g.layers = std::move(best);
    for (std::size_t k = 0; k < g.layers.size(); ++k) g.Renumber(k);
}

}  // namespace qor::layout
