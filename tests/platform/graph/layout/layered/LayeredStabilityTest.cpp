#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <gtest/gtest.h>

#include "LayeredStages.h"
#include "layered/LayeredLayout.h"

namespace qor::layout {
namespace {

using families::NamedGraph;

Graph Laid(Graph g, const LayeredOptions& options = LayeredOptions{}) {
    LayoutLayered(g, options);
    return g;
}

Graph MarkedPlaced(Graph g) {
    for (Box& b : g.boxes) b.placed = true;
    return g;
}

double CentreX(const Box& b) { return b.x + b.width / 2.0; }
double CentreY(const Box& b) { return b.y + b.height / 2.0; }

bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct Change {
    double movedShare;    // of the old boxes, moved by more than the node gap
    double flippedShare;  // of the old same-layer pairs, whose order flipped
};

Change Compare(const Graph& before, const Graph& after, double nodeGap) {
    std::size_t moved = 0;
    std::size_t pairs = 0;
    std::size_t flipped = 0;
    const std::size_t n = before.boxes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Box& a = before.boxes[i];
        const Box& b = after.boxes[i];
        if (std::hypot(b.x - a.x, b.y - a.y) > nodeGap) ++moved;
        for (std::size_t j = 0; j < i; ++j) {
            if (CentreY(before.boxes[j]) != CentreY(a)) continue;
            ++pairs;
            const bool wasLeft = CentreX(before.boxes[j]) < CentreX(a);
            const bool isLeft = CentreX(after.boxes[j]) < CentreX(b);
            if (wasLeft != isLeft) ++flipped;
        }
    }
    return {n ? static_cast<double>(moved) / static_cast<double>(n) : 0.0,
            pairs ? static_cast<double>(flipped) / static_cast<double>(pairs) : 0.0};
}

// A later layout of a laid-out graph with one leaf more: the picture the
// viewer showed must stay recognisable.
TEST(LayeredStability, AddingOneLeafMovesFewNodesAndFlipsFewOrders) {
    const LayeredOptions options{36.0, 18.0};
    for (std::uint64_t seed : {3u, 8u, 17u, 29u, 41u}) {
        const Graph start = families::WithRandomSizes(families::RandomDag(150, 1.5, seed), seed + 1, 20.0, 80.0);
        const Graph before = Laid(start, options);
        Graph grown = MarkedPlaced(before);
        families::SeededRandom random(seed + 2);
        grown.boxes.push_back(Box{40.0, 20.0});
        grown.edges.push_back(Edge{random.Below(before.boxes.size()), before.boxes.size()});
        const Graph after = Laid(grown, options);
        const Change change = Compare(before, after, options.nodeGap);
        EXPECT_LE(change.movedShare, 0.20) << "seed " << seed;
        EXPECT_LE(change.flippedShare, 0.01) << "seed " << seed;
    }
}

// On a graph large enough for one way of phase 4, a leaf of the rightmost
// box of a layer: it must land within the drawing, beside the boxes the
// ordering put it among, not where Brandes-Köpf's wider drawing would put it,
// pushing the components right of it aside (4,000 points off, before).
TEST(LayeredStability, ALeafOfALayersRightmostBoxStaysWithinTheDrawing) {
    const LayeredOptions options{36.0, 18.0};
    const Graph before = Laid(families::RandomDag(700, 1.5, 5), options);
    std::map<double, std::size_t> rightmost;  // by middle line
    double left = std::numeric_limits<double>::infinity();
    double right = -left;
    for (std::size_t v = 0; v < before.boxes.size(); ++v) {
        const Box& b = before.boxes[v];
        left = std::min(left, b.x);
        right = std::max(right, b.x + b.width);
        auto [at, added] = rightmost.emplace(CentreY(b), v);
        if (!added && CentreX(b) > CentreX(before.boxes[at->second])) at->second = v;
    }
    const double slack = 3.0 * (40.0 + options.nodeGap);
    for (const auto& [line, parent] : rightmost) {
        Graph grown = MarkedPlaced(before);
        grown.boxes.push_back(Box{40.0, 20.0});
        grown.edges.push_back(Edge{parent, before.boxes.size()});
        const Graph after = Laid(grown, options);
        EXPECT_GE(CentreX(after.boxes.back()), left - slack) << "leaf of box " << parent;
        EXPECT_LE(CentreX(after.boxes.back()), right + slack) << "leaf of box " << parent;
        EXPECT_LE(Compare(before, after, options.nodeGap).movedShare, 0.05) << "leaf of box " << parent;
    }
}

// A long link between anchored boxes runs through a gap that the earlier
// drawing left too narrow for a line between its two neighbours (18 apart
// with a node gap of 18): its line keeps its course, and neither neighbour
// is pushed aside to make room for it.
TEST(LayeredStability, ALinkBetweenAnchoredBoxesPushesNoBoxAside) {
    const LayeredOptions options{36.0, 18.0};
    // a above, b and c side by side below it, d under them; a -> d spans both gaps.
    Graph g = families::Boxes(4);
    g.edges = {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {0, 3}};
    const double left[] = {80.0, 31.0, 89.0, 80.0};  // b's right edge at 71, c's left edge at 89
    const double top[] = {0.0, 56.0, 56.0, 112.0};
    for (std::size_t i = 0; i < 4; ++i) g.boxes[i] = Box{40.0, 20.0, left[i], top[i], true};
    const Graph out = Laid(g, options);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(out.boxes[i].x, left[i]) << "box " << i;
}

// Anchors that disagree with the graph (boxes dealt at random onto the cells
// of a grid wider than any box, so still a drawing) must not break the
// layout's guarantees.
class AnchoredLayoutOverFamilies : public ::testing::TestWithParam<NamedGraph> {};

TEST_P(AnchoredLayoutOverFamilies, NoOverlapsEdgesDownAndDeterministic) {
    const Graph& input = GetParam().graph;
    Graph anchored = MarkedPlaced(input);
    std::vector<std::size_t> cell(input.boxes.size());
    for (std::size_t i = 0; i < cell.size(); ++i) cell[i] = i;
    families::SeededRandom random(99);
    for (std::size_t i = cell.size(); i > 1; --i) std::swap(cell[i - 1], cell[random.Below(i)]);
    for (std::size_t i = 0; i < cell.size(); ++i) {
        anchored.boxes[i].x = -300.0 + 200.0 * static_cast<double>(cell[i] % 7);
        anchored.boxes[i].y = 200.0 * static_cast<double>(cell[i] / 7);
    }
    const Graph out = Laid(anchored);
    const Graph again = Laid(anchored);
    const std::vector<Edge> oriented = BreakCycles(input);
    for (const Edge& e : oriented) {
        EXPECT_GT(out.boxes[e.to].y, out.boxes[e.from].y + out.boxes[e.from].height) << e.from << "->" << e.to;
    }
    for (std::size_t i = 0; i < out.boxes.size(); ++i) {
        EXPECT_EQ(out.boxes[i].x, again.boxes[i].x);
        EXPECT_EQ(out.boxes[i].y, again.boxes[i].y);
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(Overlap(out.boxes[i], out.boxes[j])) << "boxes " << j << " and " << i;
        }
    }
}

// Boxes piled at the origin, as a model holds them before its first layout,
// are no drawing: the layout is the one without points.
TEST(LayeredStability, OverlappingPointsAreIgnored) {
    const Graph input = families::WithRandomSizes(families::RandomDag(80, 1.5, 7), 8);
    const Graph fresh = Laid(input);
    const Graph piled = Laid(MarkedPlaced(input));  // every box at (0, 0)
    for (std::size_t i = 0; i < input.boxes.size(); ++i) {
        EXPECT_EQ(piled.boxes[i].x, fresh.boxes[i].x) << "box " << i;
        EXPECT_EQ(piled.boxes[i].y, fresh.boxes[i].y) << "box " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, AnchoredLayoutOverFamilies, ::testing::ValuesIn(families::StandardFamilies()),
                         stages::FamilyName);

}  // namespace
}  // namespace qor::layout
