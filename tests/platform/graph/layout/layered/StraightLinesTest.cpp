#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LayeredStages.h"
#include "layered/BrandesKoepf.h"
#include "layered/P4Coordinates.h"
#include "layered/StraightLines.h"

namespace qor::layout {
namespace {

using families::NamedGraph;

struct Segment {
    std::size_t from;
    std::size_t to;
    std::uint64_t weight;
};

// Each edge of the layered graph once, box to box, through its dummies.
std::vector<Segment> Segments(const LayeredGraph& g) {
    std::vector<Segment> out;
    for (std::size_t top = 0; top < g.nodes.size(); ++top) {
        if (g.nodes[top].IsDummy()) continue;
        for (const Arc& a : g.down[top]) {
            std::size_t v = a.node;
            while (g.nodes[v].IsDummy()) v = g.down[v].front().node;
            out.push_back(Segment{top, v, a.weight});
        }
    }
    return out;
}

double Cx(const LayeredNode& n) { return n.x; }
double Cy(const LayeredNode& n) { return n.y + n.height / 2.0; }

double Orient(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Every pair of segments without a common end, strict orientation tests.
std::uint64_t BruteCrossings(const LayeredGraph& g) {
    const std::vector<Segment> s = Segments(g);
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        for (std::size_t j = i + 1; j < s.size(); ++j) {
            if (s[i].from == s[j].from || s[i].from == s[j].to || s[i].to == s[j].from || s[i].to == s[j].to) continue;
            const LayeredNode& a = g.nodes[s[i].from];
            const LayeredNode& b = g.nodes[s[i].to];
            const LayeredNode& c = g.nodes[s[j].from];
            const LayeredNode& d = g.nodes[s[j].to];
            const double o1 = Orient(Cx(a), Cy(a), Cx(b), Cy(b), Cx(c), Cy(c));
            const double o2 = Orient(Cx(a), Cy(a), Cx(b), Cy(b), Cx(d), Cy(d));
            const double o3 = Orient(Cx(c), Cy(c), Cx(d), Cy(d), Cx(a), Cy(a));
            const double o4 = Orient(Cx(c), Cy(c), Cx(d), Cy(d), Cx(b), Cy(b));
            if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) {
                count += s[i].weight * s[j].weight;
            }
        }
    }
    return count;
}

// Whether segment a-b has a stretch of positive length inside the open
// rectangle, by clipping the segment's parameter range to each slab.
bool Enters(double ax, double ay, double bx, double by, double x1, double y1, double x2, double y2) {
    double t0 = 0.0;
    double t1 = 1.0;
    for (const auto& [p, q] : {std::pair{-(bx - ax), ax - x1}, std::pair{bx - ax, x2 - ax},
                               std::pair{-(by - ay), ay - y1}, std::pair{by - ay, y2 - ay}}) {
        if (p == 0.0) {
            if (q <= 0.0) return false;
            continue;
        }
        if (p < 0.0) {
            t0 = std::max(t0, q / p);
        } else {
            t1 = std::min(t1, q / p);
        }
    }
    return t0 < t1;
}

// Every (segment, box) pair, boxes shrunk by 0.5 on each side.
std::uint64_t BruteHits(const LayeredGraph& g) {
    std::uint64_t count = 0;
    for (const Segment& s : Segments(g)) {
        const LayeredNode& a = g.nodes[s.from];
        const LayeredNode& b = g.nodes[s.to];
        for (std::size_t v = 0; v < g.nodes.size(); ++v) {
            const LayeredNode& c = g.nodes[v];
            if (c.IsDummy() || v == s.from || v == s.to) continue;
            if (Enters(Cx(a), Cy(a), Cx(b), Cy(b), c.x - c.width / 2.0 + 0.5, c.y + 0.5, c.x + c.width / 2.0 - 0.5,
                       c.y + c.height - 0.5)) {
                count += s.weight;
            }
        }
    }
    return count;
}

// Brandes-Köpf's x alone, before phase 4 straightens anything, so that many
// lines cross and pass through boxes: layers stacked by phase 4 first.
LayeredGraph Drawn(const Graph& graph) {
    const LayeredOptions options{40.0, 12.0};
    LayeredGraph g = stages::UpToCoordinates(graph);
    AssignCoordinates(g, options);
    AssignXByBrandesKoepf(g, options);
    return g;
}

class StraightLinesOverFamilies : public ::testing::TestWithParam<NamedGraph> {};

TEST_P(StraightLinesOverFamilies, CountsAsEveryPairChecked) {
    const LayeredGraph g = Drawn(GetParam().graph);
    EXPECT_EQ(StraightLineCrossings(g), BruteCrossings(g));
    EXPECT_EQ(StraightLineHits(g), BruteHits(g));
}

INSTANTIATE_TEST_SUITE_P(Families, StraightLinesOverFamilies, ::testing::ValuesIn(families::StandardFamilies()),
                         stages::FamilyName);

// Dense enough that both counts are far from 0, so a miscount shows.
TEST(StraightLines, CountsOnRandomDagsOfMixedBoxes) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        const LayeredGraph g =
            Drawn(families::WithRandomSizes(families::RandomDag(60, 2.0, seed), seed + 10, 10.0, 90.0));
        const std::uint64_t crossings = BruteCrossings(g);
        const std::uint64_t hits = BruteHits(g);
        EXPECT_GT(crossings, 0u) << "seed " << seed;
        EXPECT_GT(hits, 0u) << "seed " << seed;
        EXPECT_EQ(StraightLineCrossings(g), crossings) << "seed " << seed;
        EXPECT_EQ(StraightLineHits(g), hits) << "seed " << seed;
        std::uint64_t listed = 0;
        for (const LineHit& hit : StraightLineHitList(g)) listed += hit.weight;
        EXPECT_EQ(listed, hits) << "seed " << seed;
    }
}

// A hub over six wide children, its neighbour in the layer sharing the last
// child: the hub's outer lines leave at a shallow slope and, placed by
// Brandes-Köpf alone, clip the neighbour; phase 4 makes room at the corner.
TEST(StraightLines, CornerRoomClearsTheHubsNeighbour) {
    Graph graph = families::Boxes(8, 120.0, 40.0);
    graph.boxes[0].width = 40.0;  // the hub
    graph.boxes[1].width = 40.0;  // its neighbour
    graph.edges = {{0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {1, 7}};
    const LayeredOptions options{20.0, 10.0};
    LayeredGraph g = MakeLayeredGraph(graph, graph.edges, {0, 0, 1, 1, 1, 1, 1, 1});
    AssignCoordinates(g, options);
    EXPECT_EQ(StraightLineHits(g), 0u);
    AssignXByBrandesKoepf(g, options);
    EXPECT_GT(StraightLineHits(g), 0u) << "the case no longer needs room at the corner";
}

// A hub between 13 parents and 13 children, the boxes taller than wide: the
// lines fan out so flat that clearing every corner takes each gap outwards
// more room than the one before, 2.6 times the packed layer's width for
// all 26 lines to the children. Phase 4 keeps the drawing compact and clears
// what room there buys.
TEST(StraightLines, AHubsFanStaysCompact) {
    constexpr std::size_t kSide = 13;
    Graph graph = families::Boxes(2 * kSide + 1, 36.0, 54.0);
    std::vector<std::size_t> layer(graph.boxes.size(), 0);
    for (std::size_t i = 1; i <= kSide; ++i) {
        graph.edges.push_back({i, 0});
        graph.edges.push_back({0, kSide + i});
        layer[kSide + i] = 2;
    }
    layer[0] = 1;
    const LayeredOptions options{36.0, 18.0};
    LayeredGraph g = MakeLayeredGraph(graph, graph.edges, layer);
    AssignCoordinates(g, options);
    double low = 0.0;
    double high = 0.0;
    for (const LayeredNode& n : g.nodes) {
        low = std::min(low, n.x - n.width / 2.0);
        high = std::max(high, n.x + n.width / 2.0);
    }
    const double packed = kSide * 36.0 + (kSide - 1) * 18.0;
    EXPECT_LE(high - low, 1.5 * packed);
    EXPECT_LT(StraightLineHits(g), 2 * kSide);
}

}  // namespace
}  // namespace qor::layout
