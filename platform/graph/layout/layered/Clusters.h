#pragma once

#include <cstddef>
#include <vector>

#include "LayoutGraph.h"
#include "layered/Components.h"
#include "layered/LayeredGraph.h"
#include "layered/LayeredOptions.h"
#include "layered/RoutePlan.h"

// Clusters (Graph::clusters) in the layered layout: the nesting and phase 1
// here (Clusters.cpp), the ordering in ClusterOrder.cpp, the coordinates and
// borders in ClusterPlacement.cpp.
//
// A cluster's members are the boxes whose cluster is it or one nested in it,
// the points and label boxes of edges between two members, and the dummies
// of such edges; an edge with an end outside keeps its points outside too
// (they belong to the innermost cluster holding both ends). Apart from phase
// 1 (BreakCyclesByCluster), the layering knows nothing of clusters: a
// cluster spans the layers its members fall in.
//
// Ordering: after phase 3, each layer is regrouped so that every cluster's
// members are contiguous, clusters as blocks among their siblings and the
// boxes beside them, by the mean of their members' positions (nested
// clusters the same way inside); sibling clusters take one order, by the
// mean over all their members, in every layer, so that their boxes can be
// disjoint. Within a block the order phase 3 chose stays. Barycentre sweeps
// then sort each layer again with the clusters as such blocks, and the order
// of fewest crossings stays.
//
// Coordinates: after phase 4, the clusters are placed from the innermost
// out. At each level (a cluster, then the drawing) the items are the boxes
// and points directly in it and its child clusters as rigid blocks, each
// spanning its layers, also those where it has no member; in every layer
// each item keeps nodeGap from the next, and each item is moved as little as
// that allows from where phase 4 put it (the mean of the drawing pushed to
// the right as far as needed and the one pushed to the left). A cluster's
// border is its margin around its boxes and nested borders, widened on both
// sides for its label, whose height goes above the margin at the top; the
// gap below a layer grows by the borders that end there and the gap above
// by those that start there, so borders never meet across layers either.
//
// With given layers, the layers are stacked across components afterwards
// with the plain gap: the borders then get no room of their own between
// layers.
namespace qor::layout {

// Components that share a top-level cluster, merged into one (the lowest
// index's place), so that each cluster is drawn in one component.
void JoinClusteredComponents(const std::vector<Cluster>& clusters, std::vector<Component>& components);

// A cluster's border in one component's drawing.
struct ClusterBox {
    std::size_t cluster = 0;
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// The clusters' nesting, parents sanitized: -1 or a lower index.
struct ClusterTree {
    explicit ClusterTree(const std::vector<Cluster>& clusters);

    // The innermost cluster holding both (-1 for the drawing, or when one is -1).
    int Lca(int a, int b) const;
    // The child of `level` (-1 for the drawing) on the way from `cluster`
    // up to it, or -1 when `cluster` is `level`.
    int ChildOf(int cluster, int level) const;
    // Whether `cluster` is `level` or nested in it; everything is in the drawing (-1).
    bool Inside(int cluster, int level) const;

    std::vector<int> parent;
    std::vector<std::size_t> depth;  // 1 at the top
};

// Phase 1 with clusters: BreakCycles with each edge weighing 1, plus 3 for
// every cluster that holds both its ends (as that many parallel edges), so
// that a cycle through clusters turns at an edge between them, and a cycle
// inside a cluster inside it, as dot ranks clusters. A cluster collapsed to
// one node would make cycles of edges that form none (one edge from each of
// two clusters into the other). Returns what BreakCycles returns.
std::vector<Edge> BreakCyclesByCluster(const Graph& component, const std::vector<Cluster>& clusters);

// Writes the border, moved left by dx and up by dy, as the cluster's output.
void WriteBorder(const ClusterBox& border, double dx, double dy, Cluster& cluster);

// The clusters of one component's route plan, and what phases 3 and 4 of its
// drawings are followed by.
class ClusterPlan {
public:
    // boxCount: how many of plan.graph's boxes are the component's own (the
    // others are points and label boxes).
    ClusterPlan(const std::vector<Cluster>& clusters, const RoutePlan& plan, std::size_t boxCount);

    // After phase 3: every cluster's members contiguous in each layer.
    void Group(LayeredGraph& graph) const;
    // After phase 4: regrouped by x, then placed as above; y too.
    void Place(LayeredGraph& graph, const LayeredOptions& options) const;
    // The borders of the clusters with members, from the drawing's points.
    std::vector<ClusterBox> Boxes(const LayeredGraph& graph) const;

private:
    // What each level of the cluster tree holds in one drawing.
    struct Levels {
        std::vector<std::vector<std::size_t>> members;  // by cluster: every node in it or nested in it
        std::vector<std::size_t> first;                 // by cluster: its least layer
        std::vector<std::size_t> last;
        std::vector<std::vector<int>> children;  // by cluster + 1 (0 is the drawing): those with members
        std::vector<std::vector<int>> nested;    // by cluster: itself and every cluster with members in it

        bool Has(int c) const { return !members[static_cast<std::size_t>(c)].empty(); }
    };
    struct Depths {
        std::vector<double> above;  // by cluster: how far its border reaches above its first layer
        std::vector<double> below;
    };

    // By node: the innermost cluster it belongs to, or -1.
    std::vector<int> NodeClusters(const LayeredGraph& graph) const;
    // Each cluster's rank among its siblings, by the mean key of its members.
    std::vector<std::size_t> Rank(const LayeredGraph& graph, const std::vector<int>& nodeCluster,
                                  const std::vector<double>& key) const;
    // Regroups every layer by `key`; returns the ranks it used.
    std::vector<std::size_t> Order(LayeredGraph& graph, const std::vector<int>& nodeCluster,
                                   const std::vector<double>& key) const;
    // With `sortOwn`, the nodes directly in a level are sorted by key too.
    void Arrange(int level, std::vector<std::size_t>& nodes, const std::vector<int>& nodeCluster,
                 const std::vector<double>& key, const std::vector<std::size_t>& rank, bool sortOwn) const;
    Levels MakeLevels(const LayeredGraph& graph, const std::vector<int>& nodeCluster) const;
    void Border(int cluster, const LayeredGraph& graph, const std::vector<int>& nodeCluster, const Levels& levels,
                std::vector<double>& left, std::vector<double>& right) const;
    Depths BorderDepths(const Levels& levels) const;
    void PlaceLevel(int level, LayeredGraph& graph, const std::vector<int>& nodeCluster, const Levels& levels,
                    const std::vector<std::size_t>& rank, double gap, std::vector<double>& left,
                    std::vector<double>& right) const;

    std::vector<Cluster> _Clusters;
    ClusterTree _Tree;
    std::vector<int> _BoxCluster;  // by box of the plan's graph
};

}  // namespace qor::layout
