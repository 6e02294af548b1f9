/*
 * Works out which cluster the components, edges and nodes of a layered layout belong to.
 * Components that share a top-level cluster are merged, and cycles are broken with each edge
 * repeated by how deep its common cluster lies. ClusterPlan gives the boxes of a route plan their
 * clusters, NodeClusters carries these over to nodes and dummies, and MakeLevels collects them by
 * cluster. The walks up the nesting share one rule: a parent counts only if its index is lower
 * than its child's.
 */
#include "layered/Clusters.h"

#include "layered/P1CycleRemoval.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace qor::layout {
namespace {

// How much more an edge weighs in phase 1 per cluster around both its ends:
// enough that a cycle through several clusters turns at an edge between
// them rather than at one inside a cluster.
constexpr std::size_t kNestedEdgeWeight = 3;

// Follows the same parent rule as ClusterTree, so both agree on what is top-level: with parents
// -1, 0, 1, cluster 2 climbs to 0. An index out of range gives -1.
int TopCluster(const std::vector<Cluster>& clusters, int c) {
    const int count = static_cast<int>(clusters.size());
    if (c < 0 || c >= count) return -1;
    // Parents of a higher index count as none, so the walk ends.
    while (clusters[c].parent >= 0 && clusters[c].parent < c) c = clusters[c].parent;
    return c;
}

// Union-find lookup that shortens the path as it goes: each step hangs v on its grandparent, and a
// root is its own parent.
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
        // From the part's number to the global index to the merged number: parts {0, 3} and {2, 5}
        // merge to 0, 2, 3, 5, so end 1 of the second part is box 5 and becomes 3.
        copy.from = local[part->boxes[edge->from]];
        copy.to = local[part->boxes[edge->to]];
        merged.graph.edges.push_back(std::move(copy));
    }
    return merged;
}

}  // namespace

// Union-find over the components: a box's top-level cluster links its component to the first one
// seen with that cluster. Links chain, so 0 and 2 sharing one cluster and 2 and 4 another become
// one.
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
    // Only a root has a group, and it is the lowest index there, so the order by lowest box holds.
    // Merged reads only its own group's parts, none of which has been moved from.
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
        // Depth is 1 at the top, so an edge inside a top-level cluster gets 4 copies, one inside a
        // cluster nested in that gets 7, and one between top-level clusters gets 1.
        const std::size_t depth = inner < 0 ? 0 : tree.depth[static_cast<std::size_t>(inner)];
        copies.push_back(1 + kNestedEdgeWeight * depth);
        for (std::size_t k = 0; k < copies.back(); ++k) weighted.edges.push_back(Edge{edge.from, edge.to});
    }
    const std::vector<Edge> oriented = BreakCycles(weighted);
    std::vector<Edge> result;
    // `next` is where the current edge's copies start in `oriented`, which must keep the order of
    // weighted.edges: copies of 1, 4 and 1 start at 0, 1 and 5. Both loops skip self-loops to stay
    // in step.
    std::size_t next = 0;
    std::size_t i = 0;
    for (const Edge& edge : component.edges) {
        if (edge.from == edge.to) continue;
        Edge kept = edge;
        // The first copy speaks for all. With self-loops gone the two ends differ, so comparing
        // `from` is enough to see a reversal.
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

// One pass is enough because a counted parent has a lower index, so its depth is already final.
// Any other parent leaves the cluster at the top with depth 1.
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
    // Boxes from boxCount on start at -1 and take their cluster from the edge they lie on: for
    // stops 0, 7, 1, box 7 gets the innermost cluster holding 0 and 1. The end boxes must
    // therefore be set first.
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

// Brings both to the same depth, then climbs in step. Two clusters under different top-level ones
// meet at -1, which ends the loop before it serves as an index.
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

// `cluster` must be `level` or nested in it, or the walk would pass the top and index with -1.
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
    // This needs a pass of its own, since a line's dummies depend on the clusters of both its
    // ends.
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
    // Start values for the min and max below. A cluster without members keeps first above last, so
    // check Has before reading either.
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
    // Indices ascend and a parent is lower than its child, so each filled nested list starts with
    // the cluster itself.
    for (int c = 0; c < static_cast<int>(count); ++c) {
        if (!l.Has(c)) continue;
        l.children[static_cast<std::size_t>(_Tree.parent[static_cast<std::size_t>(c)] + 1)].push_back(c);
        for (int a = c; a >= 0; a = _Tree.parent[static_cast<std::size_t>(a)])
            l.nested[static_cast<std::size_t>(a)].push_back(c);
    }
    return l;
}

}  // namespace qor::layout
