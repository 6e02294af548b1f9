/*
 * Runs LayoutLayered from end to end and checks the finished drawing. Over the families it tests
 * properties: sizes kept, no overlap, a corner at the origin, edges pointing down and the same
 * result on a second run. Small graphs are then compared with coordinates worked out from their
 * sizes and gaps. Both kinds of test go through Laid, which lays out a copy, so the input stays
 * available for comparison.
 */
#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "LayeredStages.h"
#include "layered/LayeredLayout.h"
#include "layered/P1CycleRemoval.h"

namespace qor::layout {
namespace {

using families::NamedGraph;

Graph Laid(Graph g, const LayeredOptions& options = LayeredOptions{}) {
    LayoutLayered(g, options);
    return g;
}

// Strict comparisons let boxes share a border without counting as overlapping.
bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class LayeredLayoutOverFamilies : public ::testing::TestWithParam<NamedGraph> {};

TEST_P(LayeredLayoutOverFamilies, KeepsSizesAndPlacesBoxesApartFromTheOrigin) {
    const Graph& input = GetParam().graph;
    const Graph out = Laid(input);
    ASSERT_EQ(out.boxes.size(), input.boxes.size());
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    for (std::size_t i = 0; i < out.boxes.size(); ++i) {
        EXPECT_EQ(out.boxes[i].width, input.boxes[i].width);
        EXPECT_EQ(out.boxes[i].height, input.boxes[i].height);
        // The layout sets coordinates but has to hand back the placed flag as it came in.
        EXPECT_EQ(out.boxes[i].placed, input.boxes[i].placed);
        minX = std::min(minX, out.boxes[i].x);
        minY = std::min(minY, out.boxes[i].y);
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(Overlap(out.boxes[i], out.boxes[j])) << "boxes " << j << " and " << i;
        }
    }
    // Without boxes both minima are still infinite, so the origin is checked only when there is
    // something to draw.
    if (!out.boxes.empty()) {
        EXPECT_EQ(minX, 0.0);
        EXPECT_EQ(minY, 0.0);
    }
}

// On an acyclic graph every edge points down; on others, every edge as cycle
// removal turned it.
TEST_P(LayeredLayoutOverFamilies, EdgesPointDown) {
    const Graph& input = GetParam().graph;
    const bool acyclic = families::IsAcyclic(input.boxes.size(), input.edges);
    // BreakCycles is expected to leave out self-loops and keep the other edges in input order; the
    // walk below pairs the two lists by that.
    const std::vector<Edge> oriented = BreakCycles(input);
    const Graph out = Laid(input);
    std::size_t next = 0;
    for (const Edge& e : input.edges) {
        if (e.from == e.to) {
            continue;
        }
        // An acyclic graph is held to its own edges, so a needlessly turned edge would show up
        // here instead of being accepted as turned.
        const Edge d = acyclic ? e : oriented[next];
        // Advances only past edges that are not self-loops, which keeps it in step with the
        // oriented list.
        ++next;
        const Box& from = out.boxes[d.from];
        // The target's top must lie strictly below the source's bottom, which is stronger than
        // comparing the two tops.
        EXPECT_GT(out.boxes[d.to].y, from.y + from.height) << "edge " << d.from << "->" << d.to;
    }
}

TEST_P(LayeredLayoutOverFamilies, SameInputGivesTheSameLayout) {
    const Graph a = Laid(GetParam().graph);
    const Graph b = Laid(GetParam().graph);
    // Coordinates are compared exactly: a repeated run may not differ even by rounding.
    for (std::size_t i = 0; i < a.boxes.size(); ++i) {
        EXPECT_EQ(a.boxes[i].x, b.boxes[i].x);
        EXPECT_EQ(a.boxes[i].y, b.boxes[i].y);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, LayeredLayoutOverFamilies, ::testing::ValuesIn(families::StandardFamilies()),
                         stages::FamilyName);

struct Expected {
    double x;
    double y;
};

// One row of the table below; boxes holds the expected top left corner of each box, by box index.
struct HandCase {
    const char* name;
    Graph graph;
    LayeredOptions options;
    std::vector<Expected> boxes;
};

// Sets only widths and heights, so the boxes start out with default positions and not placed.
Graph Sized(std::vector<std::pair<double, double>> sizes, std::vector<Edge> edges) {
    Graph g;
    for (const auto& [w, h] : sizes) {
        g.boxes.push_back(Box{w, h});
    }
    g.edges = std::move(edges);
    return g;
}

// Exact coordinates, worked by hand from the gaps and sizes.
TEST(LayeredLayout, SmallGraphsGetTheirHandCheckedCoordinates) {
    // Default gaps are 162 between layers and 60 between boxes, and the first option is the layer
    // gap: with 10, the chain's tops are 0, 20 + 10 = 30 and 30 + 40 + 10 = 80. In "layer centred
    // vertically" the lower layer starts at 20 + 162 = 182 and is 60 high, so its middle is 212
    // and the box 10 high starts at 207. Its boxes start at x 0 and 40 + 60 = 100, with centres 20
    // and 120, so the parent's centre is 70 and its left side 50.
    const HandCase cases[] = {
        {"empty graph", Graph{}, {}, {}},
        {"one node", Sized({{50, 30}}, {}), {}, {{0, 0}}},
        // Centres line up on the widest box's; tops at 0, 20 + 162, 182 + 40 + 162.
        {"chain of three",
         Sized({{100, 20}, {50, 40}, {80, 30}}, {{0, 1}, {1, 2}}),
         {},
         {{0, 0}, {25, 182}, {10, 384}}},
        {"chain of three, own gaps",
         Sized({{100, 20}, {50, 40}, {80, 30}}, {{0, 1}, {1, 2}}),
         {10, 5},
         {{0, 0}, {25, 30}, {10, 80}}},
        // Children 100 apart centre to centre (20 + 60 + 20), parent centred.
        {"fan of two", Sized({{100, 30}, {40, 30}, {40, 30}}, {{0, 1}, {0, 2}}), {}, {{20, 0}, {0, 192}, {100, 192}}},
        // Two boxes in one layer: the shorter one is centred on the taller one's middle.
        {"layer centred vertically",
         Sized({{40, 20}, {40, 60}, {40, 10}}, {{0, 1}, {0, 2}}),
         {},
         {{50, 0}, {0, 182}, {100, 207}}},
        {"isolated boxes side by side", Sized({{40, 20}, {30, 10}, {20, 20}}, {}), {}, {{0, 0}, {100, 0}, {190, 0}}},
        {"self-loops only", Sized({{40, 20}, {30, 10}}, {{0, 0}, {1, 1}, {1, 1}}), {}, {{0, 0}, {100, 0}}},
        // The reversed edge of a 2-cycle still takes the first box to the top.
        {"two-cycle", Sized({{40, 20}, {40, 20}}, {{0, 1}, {1, 0}}), {}, {{0, 0}, {0, 182}}},
        // Components in order of their first box: {0, 2} first, then {1}.
        {"components interleaved", Sized({{40, 20}, {30, 10}, {40, 20}}, {{2, 0}}), {}, {{0, 182}, {100, 0}, {0, 0}}},
    };
    for (const HandCase& c : cases) {
        const Graph out = Laid(c.graph, c.options);
        // Stops the test on a wrong count, since the loop below indexes out.boxes by the expected
        // entries.
        ASSERT_EQ(out.boxes.size(), c.boxes.size()) << c.name;
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_DOUBLE_EQ(out.boxes[i].x, c.boxes[i].x) << c.name << ", box " << i;
            EXPECT_DOUBLE_EQ(out.boxes[i].y, c.boxes[i].y) << c.name << ", box " << i;
        }
    }
}

}  // namespace
}  // namespace qor::layout
