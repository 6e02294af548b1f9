#include "layered/Clusters.h"

#include "layered/CrossingCount.h"
#include "layered/LayerEnds.h"
#include "layered/P1CycleRemoval.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace qor::layout {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// How much more an edge weighs in phase 1 per cluster around both its ends:
// enough that a cycle through several clusters turns at an edge between
// them rather than at one inside a cluster.
constexpr std::size_t kNestedEdgeWeight = 3;
// Barycentre sweeps, down and up in turn, that reorder the clusters' blocks
// after phase 3's order is regrouped: like phase 3's, a few suffice on the
// small graphs clusters come with.
constexpr int kClusterSweeps = 8;
// Canvas units: far below anything drawn, far above a double's error on a
// drawing's coordinates.
constexpr double kRounding = 1e-6;

int TopCluster(const std::vector<Cluster>& clusters, int c) {
    const int count = static_cast<int>(clusters.size());
    if (c < 0 || c >= count) return -1;
    // Parents of a higher index count as none, so the walk ends.
    while (clusters[c].parent >= 0 && clusters[c].parent < c) c = clusters[c].parent;
    return c;
}

std::size_t Root(std::vector<std::size_t>& parent, std::size_t v) {
    while (parent[v] != v) {
        parent[v] = parent[parent[v]];
        v = parent[v];
    }
    return v;
}

// The merged component of several, its boxes and edges ascending as
// SplitComponents gives them.
Component Merged(const std::vector<Component>& parts, const std::vector<std::size_t>& which) {
    std::vector<std::pair<std::size_t, const Box*>> boxes;
    std::vector<std::pair<std::size_t, const Edge*>> edges;
    std::unordered_map<std::size_t, std::size_t> local;
    for (const std::size_t p : which) {
        for (std::size_t i = 0; i < parts[p].boxes.size(); ++i) {
            boxes.emplace_back(parts[p].boxes[i], &parts[p].graph.boxes[i]);
        }
        for (std::size_t i = 0; i < parts[p].edges.size(); ++i) {
            edges.emplace_back(parts[p].edges[i], &parts[p].graph.edges[i]);
        }
    }
    std::sort(boxes.begin(), boxes.end());
    std::sort(edges.begin(), edges.end());
    Component merged;
    for (const auto& [global, box] : boxes) {
        local[global] = merged.boxes.size();
        merged.boxes.push_back(global);
        merged.graph.boxes.push_back(*box);
    }
    for (const auto& [global, edge] : edges) {
        merged.edges.push_back(global);
        Edge copy = *edge;
        // The edge's ends were numbered within its part.
        const Component* part = nullptr;
        for (const std::size_t p : which) {
            if (std::binary_search(parts[p].edges.begin(), parts[p].edges.end(), global)) part = &parts[p];
        }
        copy.from = local[part->boxes[edge->from]];
        copy.to = local[part->boxes[edge->to]];
        merged.graph.edges.push_back(std::move(copy));
    }
    return merged;
}

}  // namespace

void JoinClusteredComponents(const std::vector<Cluster>& clusters, std::vector<Component>& components) {
    std::vector<std::size_t> parent(components.size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    std::vector<std::size_t> firstWith(clusters.size(), components.size());
    bool joined = false;
    for (std::size_t c = 0; c < components.size(); ++c) {
        for (const Box& b : components[c].graph.boxes) {
            const int top = TopCluster(clusters, b.cluster);
            if (top < 0) continue;
            std::size_t& first = firstWith[static_cast<std::size_t>(top)];
            if (first == components.size()) {
                first = c;
                continue;
            }
            const std::size_t a = Root(parent, first);
            const std::size_t r = Root(parent, c);
            if (a == r) continue;
            // The lower index stays the root: the merged component takes the
            // place of its lowest box.
            parent[std::max(a, r)] = std::min(a, r);
            joined = true;
        }
    }
    if (!joined) return;
    std::vector<std::vector<std::size_t>> groups(components.size());
    for (std::size_t c = 0; c < components.size(); ++c) groups[Root(parent, c)].push_back(c);
    std::vector<Component> result;
    for (std::size_t c = 0; c < components.size(); ++c) {
        if (groups[c].size() == 1) result.push_back(std::move(components[c]));
        if (groups[c].size() > 1) result.push_back(Merged(components, groups[c]));
    }
    components = std::move(result);
}

std::vector<Edge> BreakCyclesByCluster(const Graph& component, const std::vector<Cluster>& clusters) {
    const ClusterTree tree(clusters);
    const int count = static_cast<int>(clusters.size());
    const auto clusterOf = [&](std::size_t box) {
        const int c = component.boxes[box].cluster;
        return c >= 0 && c < count ? c : -1;
    };
    // Each edge as often as its weight, one after the other, so that the
    // copies of an edge come back in one direction, together.
    Graph weighted;
    weighted.boxes = component.boxes;
    std::vector<std::size_t> copies;  // by edge that is not a self-loop
    for (const Edge& edge : component.edges) {
        if (edge.from == edge.to) continue;
        const int inner = tree.Lca(clusterOf(edge.from), clusterOf(edge.to));
        const std::size_t depth = inner < 0 ? 0 : tree.depth[static_cast<std::size_t>(inner)];
        copies.push_back(1 + kNestedEdgeWeight * depth);
        for (std::size_t k = 0; k < copies.back(); ++k) weighted.edges.push_back(Edge{edge.from, edge.to});
    }
    const std::vector<Edge> oriented = BreakCycles(weighted);
    std::vector<Edge> result;
    std::size_t next = 0;
    std::size_t i = 0;
    for (const Edge& edge : component.edges) {
        if (edge.from == edge.to) continue;
        Edge kept = edge;
        if (oriented[next].from != edge.from) std::swap(kept.from, kept.to);
        result.push_back(kept);
        next += copies[i++];
    }
    return result;
}

void WriteBorder(const ClusterBox& border, double dx, double dy, Cluster& cluster) {
    cluster.x = border.left - dx;
    cluster.y = border.top - dy;
    cluster.width = border.right - border.left;
    cluster.height = border.bottom - border.top;
}

// What each level of the cluster tree holds in one drawing.
struct ClusterPlan::Levels {
    std::vector<std::vector<std::size_t>> members;  // by cluster: every node in it or nested in it
    std::vector<std::size_t> first;                 // by cluster: its least layer
    std::vector<std::size_t> last;
    std::vector<std::vector<int>> children;  // by cluster + 1 (0 is the drawing): those with members
    std::vector<std::vector<int>> nested;    // by cluster: itself and every cluster with members in it

    bool Has(int c) const { return !members[static_cast<std::size_t>(c)].empty(); }
};

ClusterTree::ClusterTree(const std::vector<Cluster>& clusters)
    : parent(clusters.size(), -1), depth(clusters.size(), 1) {
    const int count = static_cast<int>(clusters.size());
    for (int c = 0; c < count; ++c) {
        const int p = clusters[static_cast<std::size_t>(c)].parent;
        if (p >= 0 && p < c) {
            parent[static_cast<std::size_t>(c)] = p;
            depth[static_cast<std::size_t>(c)] = depth[static_cast<std::size_t>(p)] + 1;
        }
    }
}

ClusterPlan::ClusterPlan(const std::vector<Cluster>& clusters, const RoutePlan& plan, std::size_t boxCount)
    : _Clusters(clusters), _Tree(clusters) {
    const int count = static_cast<int>(clusters.size());
    _BoxCluster.assign(plan.graph.boxes.size(), -1);
    for (std::size_t b = 0; b < boxCount; ++b) {
        const int c = plan.graph.boxes[b].cluster;
        if (c >= 0 && c < count) _BoxCluster[b] = c;
    }
    for (const std::vector<std::size_t>& stops : plan.stops) {
        if (stops.size() < 3) continue;
        const int inner = _Tree.Lca(_BoxCluster[stops.front()], _BoxCluster[stops.back()]);
        for (std::size_t i = 1; i + 1 < stops.size(); ++i) _BoxCluster[stops[i]] = inner;
    }
}

int ClusterTree::Lca(int a, int b) const {
    if (a < 0 || b < 0) return -1;
    while (depth[static_cast<std::size_t>(a)] > depth[static_cast<std::size_t>(b)]) a = parent[a];
    while (depth[static_cast<std::size_t>(b)] > depth[static_cast<std::size_t>(a)]) b = parent[b];
    while (a != b) {
        a = parent[static_cast<std::size_t>(a)];
        b = parent[static_cast<std::size_t>(b)];
    }
    return a;
}

int ClusterTree::ChildOf(int cluster, int level) const {
    if (cluster == level) return -1;
    while (parent[static_cast<std::size_t>(cluster)] != level) cluster = parent[static_cast<std::size_t>(cluster)];
    return cluster;
}

std::vector<int> ClusterPlan::NodeClusters(const LayeredGraph& g) const {
    std::vector<int> cluster(g.nodes.size(), -1);
    for (std::size_t top = 0; top < g.nodes.size(); ++top) {
        if (g.nodes[top].IsDummy()) continue;
        cluster[top] = _BoxCluster[g.nodes[top].box];
    }
    for (std::size_t top = 0; top < g.nodes.size(); ++top) {
        if (g.nodes[top].IsDummy()) continue;
        for (const Arc& a : g.down[top]) {
            if (!g.nodes[a.node].IsDummy()) continue;
            const std::size_t end = g.LineEnd(a.node);
            const int inner = _Tree.Lca(cluster[top], cluster[end]);
            for (std::size_t d = a.node; d != end; d = g.Next(d)) cluster[d] = inner;
        }
    }
    return cluster;
}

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

bool ClusterTree::Inside(int cluster, int level) const {
    if (level < 0) return true;
    while (cluster >= 0 && depth[static_cast<std::size_t>(cluster)] > depth[static_cast<std::size_t>(level)]) {
        cluster = parent[static_cast<std::size_t>(cluster)];
    }
    return cluster == level;
}

ClusterPlan::Levels ClusterPlan::MakeLevels(const LayeredGraph& g, const std::vector<int>& nodeCluster) const {
    const std::size_t count = _Clusters.size();
    Levels l;
    l.members.resize(count);
    l.first.assign(count, std::numeric_limits<std::size_t>::max());
    l.last.assign(count, 0);
    l.children.resize(count + 1);
    l.nested.resize(count);
    for (std::size_t v = 0; v < g.nodes.size(); ++v) {
        for (int c = nodeCluster[v]; c >= 0; c = _Tree.parent[static_cast<std::size_t>(c)]) {
            const std::size_t i = static_cast<std::size_t>(c);
            l.members[i].push_back(v);
            l.first[i] = std::min(l.first[i], g.nodes[v].layer);
            l.last[i] = std::max(l.last[i], g.nodes[v].layer);
        }
    }
    for (int c = 0; c < static_cast<int>(count); ++c) {
        if (!l.Has(c)) continue;
        l.children[static_cast<std::size_t>(_Tree.parent[static_cast<std::size_t>(c)] + 1)].push_back(c);
        for (int a = c; a >= 0; a = _Tree.parent[static_cast<std::size_t>(a)])
            l.nested[static_cast<std::size_t>(a)].push_back(c);
    }
    return l;
}

// The margin around the cluster's own nodes and its children's borders,
// widened on both sides to hold its label.
void ClusterPlan::Border(int cluster, const LayeredGraph& g, const std::vector<int>& nodeCluster, const Levels& l,
                         std::vector<double>& left, std::vector<double>& right) const {
    const std::size_t c = static_cast<std::size_t>(cluster);
    double low = kInfinity;
    double high = -kInfinity;
    for (const std::size_t v : l.members[c]) {
        if (nodeCluster[v] != cluster) continue;
        low = std::min(low, g.nodes[v].x - g.nodes[v].width / 2.0);
        high = std::max(high, g.nodes[v].x + g.nodes[v].width / 2.0);
    }
    for (const int d : l.children[c + 1]) {
        low = std::min(low, left[static_cast<std::size_t>(d)]);
        high = std::max(high, right[static_cast<std::size_t>(d)]);
    }
    const Cluster& cl = _Clusters[c];
    const double margin = std::max(0.0, cl.margin);
    low -= margin;
    high += margin;
    const double missing = std::max(0.0, cl.labelWidth) + 2.0 * margin - (high - low);
    if (missing > 0.0) {
        low -= missing / 2.0;
        high += missing / 2.0;
    }
    left[c] = low;
    right[c] = high;
}

// How far each cluster's border reaches above its first layer's top and
// below its last layer's bottom: its margin (and label) outside those of the
// nested clusters that start or end there too.
ClusterPlan::Depths ClusterPlan::BorderDepths(const Levels& l) const {
    const std::size_t count = _Clusters.size();
    Depths d{std::vector<double>(count, 0.0), std::vector<double>(count, 0.0)};
    for (std::size_t c = count; c-- > 0;) {
        if (!l.Has(static_cast<int>(c))) continue;
        const double margin = std::max(0.0, _Clusters[c].margin);
        const double head = margin + std::max(0.0, _Clusters[c].labelHeight);
        double above = 0.0;
        double below = 0.0;
        for (const int child : l.children[c + 1]) {
            const std::size_t i = static_cast<std::size_t>(child);
            if (l.first[i] == l.first[c]) above = std::max(above, d.above[i]);
            if (l.last[i] == l.last[c]) below = std::max(below, d.below[i]);
        }
        d.above[c] = head + above;
        d.below[c] = margin + below;
    }
    return d;
}

// Places the items of one level (its own nodes and its child clusters as
// rigid blocks) so that, in every layer of the level, each keeps `gap` from
// the next; a child cluster takes part in every layer it spans, where it has
// no member at the place its rank among its siblings and its centre give.
// Each item moves by the mean of its shifts in two drawings: everything at
// its place or pushed right as far as needed, and the same pushed left; both
// meet every separation, so their mean does.
void ClusterPlan::PlaceLevel(int level, LayeredGraph& g, const std::vector<int>& nodeCluster, const Levels& l,
                             const std::vector<std::size_t>& rank, double gap, std::vector<double>& left,
                             std::vector<double>& right) const {
    const std::size_t n = g.nodes.size();
    // An item is a node v, or cluster c as n + c.
    const auto low = [&](std::size_t item) {
        return item < n ? g.nodes[item].x - g.nodes[item].width / 2.0 : left[item - n];
    };
    const auto high = [&](std::size_t item) {
        return item < n ? g.nodes[item].x + g.nodes[item].width / 2.0 : right[item - n];
    };
    const auto centre = [&](std::size_t item) { return (low(item) + high(item)) / 2.0; };
    std::vector<int> kids = l.children[static_cast<std::size_t>(level + 1)];
    std::sort(kids.begin(), kids.end(),
              [&rank](int a, int b) { return rank[static_cast<std::size_t>(a)] < rank[static_cast<std::size_t>(b)]; });
    std::unordered_map<std::size_t, std::size_t> indexOf;
    std::vector<std::size_t> items;
    const auto index = [&](std::size_t item) {
        const auto [found, added] = indexOf.emplace(item, items.size());
        if (added) items.push_back(item);
        return found->second;
    };
    struct Separation {
        std::size_t from;
        std::size_t to;
        double distance;
    };
    std::vector<Separation> separations;
    std::vector<std::size_t> seenIn(_Clusters.size(), std::numeric_limits<std::size_t>::max());
    const std::size_t firstLayer = level < 0 ? 0 : l.first[static_cast<std::size_t>(level)];
    const std::size_t lastLayer = level < 0 ? g.layers.size() - 1 : l.last[static_cast<std::size_t>(level)];
    std::vector<std::size_t> row;
    for (std::size_t k = firstLayer; k <= lastLayer && k < g.layers.size(); ++k) {
        row.clear();
        for (const std::size_t v : g.layers[k]) {
            if (!_Tree.Inside(nodeCluster[v], level)) continue;
            const int child = _Tree.ChildOf(nodeCluster[v], level);
            const std::size_t item = child < 0 ? v : n + static_cast<std::size_t>(child);
            if (child >= 0) seenIn[static_cast<std::size_t>(child)] = k;
            if (row.empty() || row.back() != item) row.push_back(item);
        }
        for (const int d : kids) {
            const std::size_t c = static_cast<std::size_t>(d);
            if (l.first[c] > k || l.last[c] < k || seenIn[c] == k) continue;
            // After the siblings ranked before it, before those ranked
            // after, and among the nodes between them by its centre.
            std::size_t from = 0;
            std::size_t to = row.size();
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (row[i] < n) continue;
                if (rank[row[i] - n] < rank[c]) from = i + 1;
                if (rank[row[i] - n] > rank[c] && to == row.size()) to = i;
            }
            std::size_t at = from;
            while (at < to && centre(row[at]) <= centre(n + c)) ++at;
            row.insert(row.begin() + static_cast<std::ptrdiff_t>(at), n + c);
            seenIn[c] = k;
        }
        for (std::size_t i = 1; i < row.size(); ++i) {
            separations.push_back(Separation{index(row[i - 1]), index(row[i]), high(row[i - 1]) - low(row[i]) + gap});
        }
    }
    if (separations.empty()) return;
    const std::size_t count = items.size();
    std::vector<std::vector<std::pair<std::size_t, double>>> next(count);
    std::vector<std::size_t> before(count, 0);
    for (const Separation& s : separations) {
        next[s.from].emplace_back(s.to, s.distance);
        ++before[s.to];
    }
    std::vector<std::size_t> order;
    order.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (before[i] == 0) order.push_back(i);
    }
    for (std::size_t head = 0; head < order.size(); ++head) {
        for (const auto& [to, distance] : next[order[head]]) {
            if (--before[to] == 0) order.push_back(to);
        }
    }
    // Separations phase 4 met already come out a rounding error short or
    // over; they push nothing, so that a drawing without clusters keeps its
    // points to the bit.
    std::vector<double> pushedRight(count, 0.0);
    for (const std::size_t i : order) {
        for (const auto& [to, distance] : next[i]) {
            const double pushed = pushedRight[i] + distance;
            if (pushed > pushedRight[to] + kRounding) pushedRight[to] = pushed;
        }
    }
    std::vector<double> pushedLeft(count, 0.0);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        for (const auto& [to, distance] : next[*it]) {
            const double pushed = pushedLeft[to] - distance;
            if (pushed < pushedLeft[*it] - kRounding) pushedLeft[*it] = pushed;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const double shift = (pushedRight[i] + pushedLeft[i]) / 2.0;
        if (shift == 0.0) continue;
        const std::size_t item = items[i];
        if (item < n) {
            g.nodes[item].x += shift;
            continue;
        }
        for (const std::size_t v : l.members[item - n]) g.nodes[v].x += shift;
        for (const int c : l.nested[item - n]) {
            left[static_cast<std::size_t>(c)] += shift;
            right[static_cast<std::size_t>(c)] += shift;
        }
    }
}

void ClusterPlan::Place(LayeredGraph& g, const LayeredOptions& options) const {
    const std::vector<int> nodeCluster = NodeClusters(g);
    std::vector<double> x(g.nodes.size());
    for (std::size_t v = 0; v < g.nodes.size(); ++v) x[v] = g.nodes[v].x;
    const std::vector<std::size_t> rank = Order(g, nodeCluster, x);
    const Levels l = MakeLevels(g, nodeCluster);
    const std::size_t count = _Clusters.size();
    std::vector<double> left(count, 0.0);
    std::vector<double> right(count, 0.0);
    // Parents have lower indices: from the last, children come first.
    for (int c = static_cast<int>(count); c-- > 0;) {
        if (!l.Has(c)) continue;
        PlaceLevel(c, g, nodeCluster, l, rank, options.nodeGap, left, right);
        Border(c, g, nodeCluster, l, left, right);
    }
    PlaceLevel(-1, g, nodeCluster, l, rank, options.nodeGap, left, right);

    // Each layer's band as tall as its tallest node, the gap below it grown
    // by the borders that end there, the gap above the next by those that
    // start there.
    const Depths depths = BorderDepths(l);
    const std::size_t layers = g.layers.size();
    std::vector<double> above(layers + 1, 0.0);
    std::vector<double> below(layers, 0.0);
    for (std::size_t c = 0; c < count; ++c) {
        if (!l.Has(static_cast<int>(c))) continue;
        above[l.first[c]] = std::max(above[l.first[c]], depths.above[c]);
        below[l.last[c]] = std::max(below[l.last[c]], depths.below[c]);
    }
    double top = above[0];
    for (std::size_t k = 0; k < layers; ++k) {
        double height = 0.0;
        for (const std::size_t v : g.layers[k]) height = std::max(height, g.nodes[v].height);
        for (const std::size_t v : g.layers[k]) g.nodes[v].y = top + (height - g.nodes[v].height) / 2.0;
        top += height + below[k] + options.layerGap + above[k + 1];
    }
}

std::vector<ClusterBox> ClusterPlan::Boxes(const LayeredGraph& g) const {
    const std::vector<int> nodeCluster = NodeClusters(g);
    const Levels l = MakeLevels(g, nodeCluster);
    const std::size_t count = _Clusters.size();
    std::vector<double> left(count, 0.0);
    std::vector<double> right(count, 0.0);
    for (int c = static_cast<int>(count); c-- > 0;) {
        if (l.Has(c)) Border(c, g, nodeCluster, l, left, right);
    }
    // Nodes share their layer's middle line.
    std::vector<double> bandTop(g.layers.size(), 0.0);
    std::vector<double> bandHeight(g.layers.size(), 0.0);
    for (std::size_t k = 0; k < g.layers.size(); ++k) {
        if (g.layers[k].empty()) continue;
        for (const std::size_t v : g.layers[k]) bandHeight[k] = std::max(bandHeight[k], g.nodes[v].height);
        const LayeredNode& any = g.nodes[g.layers[k].front()];
        bandTop[k] = any.y + any.height / 2.0 - bandHeight[k] / 2.0;
    }
    const Depths depths = BorderDepths(l);
    std::vector<ClusterBox> boxes;
    for (std::size_t c = 0; c < count; ++c) {
        if (!l.Has(static_cast<int>(c))) continue;
        boxes.push_back(ClusterBox{c, left[c], bandTop[l.first[c]] - depths.above[c], right[c],
                                   bandTop[l.last[c]] + bandHeight[l.last[c]] + depths.below[c]});
    }
    return boxes;
}

}  // namespace qor::layout
