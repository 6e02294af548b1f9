#include <algorithm>
#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LayoutGraphFamilies.h"
#include "layered/LayeredLayout.h"

namespace qor::layout {
namespace {

struct Rect {
    double left, top, right, bottom;

    bool Meets(const Rect& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    bool Holds(const Rect& o, double margin) const {
        return left + margin <= o.left + kSlack && o.right <= right - margin + kSlack &&
               top + margin <= o.top + kSlack && o.bottom <= bottom - margin + kSlack;
    }
    bool Holds(const Point& p) const { return left < p.x && p.x < right && top < p.y && p.y < bottom; }

    static constexpr double kSlack = 1e-6;
};

Rect Of(const Box& b) { return {b.x, b.y, b.x + b.width, b.y + b.height}; }
Rect Of(const Cluster& c) { return {c.x, c.y, c.x + c.width, c.y + c.height}; }

// Whether box `b`'s cluster is `c` or nested in it.
bool InCluster(const Graph& g, int boxCluster, int c) {
    for (int k = boxCluster; k >= 0; k = g.clusters[static_cast<std::size_t>(k)].parent) {
        if (k == c) return true;
    }
    return false;
}

bool Nested(const Graph& g, int inner, int outer) { return InCluster(g, inner, outer); }

struct ClusteredCase {
    std::string name;
    Graph graph;

    friend void PrintTo(const ClusteredCase& c, std::ostream* out) { *out << c.name; }
};

// A cluster per entry of `clusterOf` (-1 for none), parents by index.
Graph Clustered(Graph g, std::vector<int> clusterOf, std::vector<Cluster> clusters) {
    for (std::size_t i = 0; i < clusterOf.size(); ++i) g.boxes[i].cluster = clusterOf[i];
    g.clusters = std::move(clusters);
    return g;
}

Graph WithEdges(std::size_t count, std::vector<Edge> edges) {
    Graph g = families::Boxes(count);
    g.edges = std::move(edges);
    return g;
}

Cluster Top(double labelWidth = 0.0, double labelHeight = 0.0) {
    Cluster c;
    c.labelWidth = labelWidth;
    c.labelHeight = labelHeight;
    return c;
}

Cluster In(int parent) {
    Cluster c;
    c.parent = parent;
    c.margin = 6.0;
    return c;
}

// Random clusters over a random DAG: nested to depth 3, some boxes outside.
Graph RandomClusters(std::size_t count, std::uint64_t seed) {
    Graph g = families::WithRandomSizes(families::RandomDag(count, 1.5, seed), seed + 1, 10.0, 60.0);
    families::SeededRandom random(seed + 2);
    const std::size_t clusters = 2 + random.Below(5);
    for (std::size_t c = 0; c < clusters; ++c) {
        Cluster cluster;
        cluster.parent = c > 0 && random.Below(2) == 0 ? static_cast<int>(random.Below(c)) : -1;
        cluster.labelWidth = random.Below(2) == 0 ? 0.0 : random.Between(10.0, 120.0);
        cluster.labelHeight = cluster.labelWidth > 0.0 ? 14.0 : 0.0;
        g.clusters.push_back(cluster);
    }
    for (Box& b : g.boxes) b.cluster = static_cast<int>(random.Below(clusters + 2)) - 1;
    for (Box& b : g.boxes) b.cluster = std::min(b.cluster, static_cast<int>(clusters) - 1);
    return g;
}

std::vector<ClusteredCase> Cases() {
    // Two processes side by side with links across (as in dot's clust4).
    const Graph processes = Clustered(
        WithEdges(
            10,
            {{8, 0}, {8, 4}, {0, 1}, {1, 2}, {2, 3}, {4, 5}, {5, 6}, {6, 7}, {1, 7}, {6, 3}, {3, 0}, {3, 9}, {7, 9}}),
        {0, 0, 0, 0, 1, 1, 1, 1, -1, -1}, {Top(60.0, 14.0), Top(60.0, 14.0)});
    // Members the ordering alone would interleave with outside boxes.
    const Graph interleaved = Clustered(WithEdges(7, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 5}, {2, 6}, {3, 5}, {4, 6}}),
                                        {-1, 0, -1, 0, -1, 0, -1}, {Top()});
    // Nested clusters, a box directly in the outer one, a long edge from
    // outside to outside passing the clusters' layers.
    const Graph nested =
        Clustered(WithEdges(8, {{0, 1}, {1, 2}, {2, 3}, {0, 4}, {4, 5}, {5, 3}, {0, 6}, {6, 7}, {0, 3}}),
                  {-1, 1, 1, -1, 0, 2, -1, -1}, {Top(80.0, 16.0), In(0), In(0)});
    // A cluster with members in layers 0 and 2 only, outside boxes in layer 1.
    const Graph gapped =
        Clustered(WithEdges(6, {{0, 2}, {1, 2}, {2, 3}, {4, 5}, {0, 5}, {1, 3}}), {0, 0, -1, 0, -1, -1}, {Top()});
    // Labels: channels, whose label boxes belong to the innermost cluster
    // holding both ends.
    Graph channels = Clustered(WithEdges(6, {{0, 1}, {1, 2}, {0, 3}, {3, 4}, {4, 5}, {1, 4}}), {0, 0, 0, 1, 1, -1},
                               {Top(), Top(30.0, 12.0)});
    channels.edges[0].labelWidth = 30.0;
    channels.edges[0].labelHeight = 12.0;
    channels.edges[5].labelWidth = 24.0;
    channels.edges[5].labelHeight = 12.0;
    // One cluster over two components, and an empty cluster.
    const Graph apart = Clustered(WithEdges(6, {{0, 1}, {2, 3}, {4, 5}}), {0, -1, -1, 0, -1, -1}, {Top(), Top()});
    std::vector<ClusteredCase> cases{{"Processes", processes}, {"Interleaved", interleaved}, {"Nested", nested},
                                     {"Gapped", gapped},       {"Channels", channels},       {"Apart", apart}};
    for (const std::uint64_t seed : {3u, 4u, 5u, 6u}) {
        cases.push_back({"Random40Seed" + std::to_string(seed), RandomClusters(40, seed)});
    }
    cases.push_back({"Random300Seed7", RandomClusters(300, 7)});
    return cases;
}

class LayeredClusters : public ::testing::TestWithParam<ClusteredCase> {
protected:
    static Graph Laid(Graph g) {
        LayeredOptions options;
        options.nodeGap = 18.0;
        options.layerGap = 36.0;
        LayoutLayered(g, options);
        return g;
    }
    // Clusters with at least one box, directly or nested.
    static std::vector<int> Drawn(const Graph& g) {
        std::vector<int> drawn;
        for (int c = 0; c < static_cast<int>(g.clusters.size()); ++c) {
            if (std::any_of(g.boxes.begin(), g.boxes.end(), [&](const Box& b) { return InCluster(g, b.cluster, c); }))
                drawn.push_back(c);
        }
        return drawn;
    }
};

TEST_P(LayeredClusters, BordersHoldTheirMembersAndNestedBordersAndNothingElse) {
    const Graph g = Laid(GetParam().graph);
    for (const int c : Drawn(g)) {
        const Cluster& cluster = g.clusters[static_cast<std::size_t>(c)];
        const Rect border = Of(cluster);
        EXPECT_GE(cluster.width, cluster.labelWidth + 2.0 * cluster.margin - Rect::kSlack) << "cluster " << c;
        for (std::size_t b = 0; b < g.boxes.size(); ++b) {
            if (InCluster(g, g.boxes[b].cluster, c)) {
                EXPECT_TRUE(border.Holds(Of(g.boxes[b]), cluster.margin)) << "box " << b << " cluster " << c;
            } else {
                EXPECT_FALSE(border.Meets(Of(g.boxes[b]))) << "box " << b << " in cluster " << c;
            }
        }
        for (const int d : Drawn(g)) {
            if (d == c) continue;
            const Rect other = Of(g.clusters[static_cast<std::size_t>(d)]);
            if (Nested(g, d, c)) {
                EXPECT_TRUE(border.Holds(other, cluster.margin)) << "cluster " << d << " in " << c;
            } else if (!Nested(g, c, d)) {
                EXPECT_FALSE(border.Meets(other)) << "clusters " << c << " and " << d;
            }
        }
    }
}

// The label goes above the members, inside the border.
TEST_P(LayeredClusters, LeavesRoomForTheLabelAtTheTop) {
    const Graph g = Laid(GetParam().graph);
    for (const int c : Drawn(g)) {
        const Cluster& cluster = g.clusters[static_cast<std::size_t>(c)];
        for (std::size_t b = 0; b < g.boxes.size(); ++b) {
            if (!InCluster(g, g.boxes[b].cluster, c)) continue;
            EXPECT_GE(g.boxes[b].y, cluster.y + cluster.margin + cluster.labelHeight - Rect::kSlack)
                << "box " << b << " cluster " << c;
        }
    }
}

// In every layer (one middle line), a cluster's boxes have no other box
// between them.
TEST_P(LayeredClusters, KeepsEachClustersBoxesContiguousInEveryLayer) {
    const Graph g = Laid(GetParam().graph);
    std::map<double, std::vector<std::size_t>> layers;
    for (std::size_t b = 0; b < g.boxes.size(); ++b) layers[g.boxes[b].y + g.boxes[b].height / 2.0].push_back(b);
    for (auto& [middle, boxes] : layers) {
        std::sort(boxes.begin(), boxes.end(),
                  [&g](std::size_t a, std::size_t b) { return g.boxes[a].x < g.boxes[b].x; });
        for (const int c : Drawn(g)) {
            std::size_t first = boxes.size();
            std::size_t last = 0;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                if (!InCluster(g, g.boxes[boxes[i]].cluster, c)) continue;
                first = std::min(first, i);
                last = i;
            }
            for (std::size_t i = first; i < last; ++i) {
                EXPECT_TRUE(InCluster(g, g.boxes[boxes[i]].cluster, c)) << "layer at " << middle << " cluster " << c;
            }
        }
    }
}

// An edge with both ends outside a cluster turns and puts its label outside
// it, so its line does not run through the cluster along the layers.
TEST_P(LayeredClusters, KeepsOtherEdgesPointsAndLabelsOutside) {
    const Graph g = Laid(GetParam().graph);
    for (const int c : Drawn(g)) {
        const Rect border = Of(g.clusters[static_cast<std::size_t>(c)]);
        for (std::size_t e = 0; e < g.edges.size(); ++e) {
            const Edge& edge = g.edges[e];
            if (InCluster(g, g.boxes[edge.from].cluster, c) || InCluster(g, g.boxes[edge.to].cluster, c)) continue;
            for (const Point& p : edge.route) EXPECT_FALSE(border.Holds(p)) << "edge " << e << " cluster " << c;
            if (edge.HasLabel()) {
                const Rect label{edge.labelX, edge.labelY, edge.labelX + edge.labelWidth,
                                 edge.labelY + edge.labelHeight};
                EXPECT_FALSE(border.Meets(label)) << "label of edge " << e << " cluster " << c;
            }
        }
    }
}

TEST_P(LayeredClusters, NoBoxesOverlapAndTheDrawingStartsAtTheOrigin) {
    const Graph g = Laid(GetParam().graph);
    double minX = 0.0;
    double minY = 0.0;
    for (const int c : Drawn(g)) {
        minX = std::min(minX, g.clusters[static_cast<std::size_t>(c)].x);
        minY = std::min(minY, g.clusters[static_cast<std::size_t>(c)].y);
    }
    EXPECT_EQ(minX, 0.0);
    EXPECT_EQ(minY, 0.0);
    for (std::size_t a = 0; a < g.boxes.size(); ++a) {
        for (std::size_t b = 0; b < a; ++b) EXPECT_FALSE(Of(g.boxes[a]).Meets(Of(g.boxes[b]))) << a << ", " << b;
    }
}

TEST_P(LayeredClusters, SameInputGivesTheSameDrawing) {
    const Graph a = Laid(GetParam().graph);
    const Graph b = Laid(GetParam().graph);
    for (std::size_t i = 0; i < a.boxes.size(); ++i) {
        EXPECT_EQ(a.boxes[i].x, b.boxes[i].x);
        EXPECT_EQ(a.boxes[i].y, b.boxes[i].y);
    }
    for (std::size_t c = 0; c < a.clusters.size(); ++c) EXPECT_EQ(Of(a.clusters[c]).left, Of(b.clusters[c]).left);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayeredClusters, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ClusteredCase>& param) { return param.param.name; });

// Clusters that hold no box change nothing, not even a bit of a point: the
// cluster steps keep a drawing without clusters as phase 4 left it.
TEST(LayeredClustersWithoutBoxes, DrawLikeNoClustersAtAll) {
    for (const families::NamedGraph& family : families::StandardFamilies()) {
        Graph plain = family.graph;
        Graph empty = family.graph;
        empty.clusters = {Top(40.0, 12.0), In(0)};
        LayoutLayered(plain, LayeredOptions{});
        LayoutLayered(empty, LayeredOptions{});
        for (std::size_t i = 0; i < plain.boxes.size(); ++i) {
            EXPECT_EQ(plain.boxes[i].x, empty.boxes[i].x) << family.name << " box " << i;
            EXPECT_EQ(plain.boxes[i].y, empty.boxes[i].y) << family.name << " box " << i;
        }
        for (std::size_t e = 0; e < plain.edges.size(); ++e) {
            EXPECT_EQ(plain.edges[e].route, empty.edges[e].route) << family.name << " edge " << e;
        }
        for (const Cluster& c : empty.clusters) EXPECT_EQ(c.width, 0.0) << family.name;
    }
}

// A cycle through two clusters turns at an edge between them: each
// cluster's chain keeps running down, and a cycle inside a cluster turns
// inside it (as in dot's try.gv: p..t in one cluster with t -> p, a -> b in
// another, t -> a and b -> q between them).
TEST(LayeredClustersCycles, TurnAnEdgeInsideAClusterOnlyForACycleInsideIt) {
    // a b p q r s t
    Graph g = Clustered(WithEdges(7, {{0, 1}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 2}, {6, 0}, {1, 3}}),
                        {0, 0, 1, 1, 1, 1, 1}, {Top(), Top()});
    LayoutLayered(g, LayeredOptions{});
    EXPECT_LT(g.boxes[0].y, g.boxes[1].y);
    for (std::size_t b = 3; b < 7; ++b) EXPECT_LT(g.boxes[b - 1].y, g.boxes[b].y) << "box " << b;
}

// Bad parents (the cluster itself, a later one, out of range) count as none.
TEST(LayeredClustersWithBadParents, TreatThemAsTopLevel) {
    Graph g = Clustered(WithEdges(4, {{0, 1}, {2, 3}, {0, 3}}), {0, 1, 2, 2}, {Top(), Top(), Top()});
    g.clusters[0].parent = 0;
    g.clusters[1].parent = 2;
    g.clusters[2].parent = 7;
    LayoutLayered(g, LayeredOptions{});
    for (std::size_t c = 0; c < 3; ++c) {
        for (std::size_t d = 0; d < c; ++d) EXPECT_FALSE(Of(g.clusters[c]).Meets(Of(g.clusters[d]))) << c << ", " << d;
    }
}

}  // namespace
}  // namespace qor::layout
