/*
 * Runs the whole force-directed layout on many graphs and checks properties of the drawing instead
 * of exact coordinates: finite points, no overlaps, unchanged sizes, repeatable results. Laid
 * returns a laid-out copy, which the measurements in checks then judge, often against the input or
 * against a second layout. Other tests lay out a drawing again after it has grown, feed in
 * malformed edges and odd options, and use graphs of thousands of boxes.
 */
#include "force/ForceLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ForceChecks.h"
#include "ForceGraphFamilies.h"

namespace qor::layout {
namespace {

// Takes the graph by value, so the caller's graph stays as it was and can be compared with the
// result.
Graph Laid(Graph g, const ForceOptions& options = {}) {
    LayoutForceDirected(g, options);
    return g;
}

class ForceLayoutInvariants : public testing::TestWithParam<families::NamedGraph> {};

TEST_P(ForceLayoutInvariants, SizesKeptNoOverlapsDeterministic) {
    const ForceOptions options;
    const Graph before = GetParam().graph;
    const Graph after = Laid(before, options);
    EXPECT_TRUE(checks::SameSizesAndFlags(before, after));
    // Must hold before boxes are compared: comparisons with NaN are false, so CloserPairs could
    // miss boxes without a finite point.
    ASSERT_TRUE(checks::AllFinite(after));
    // A pair counts only when it is too close along both axes, so boxes may line up on one axis.
    // The first check tolerates overlaps of up to half a unit; the second asks for the full
    // minGap, less a little for rounding.
    EXPECT_EQ(checks::CloserPairs(after, -0.5), 0u);
    EXPECT_EQ(checks::CloserPairs(after, options.minGap - 1e-6), 0u);
    // Compares coordinates exactly, so any dependence on timing, addresses or an unseeded random
    // source would show up here.
    EXPECT_TRUE(checks::SamePoints(after, Laid(before, options)));
}

TEST_P(ForceLayoutInvariants, LinkedBoxesEndCloserThanUnlinkedOnes) {
    const checks::LinkedAndUnlinked m = checks::MeanDistances(Laid(GetParam().graph));
    // With no linked or no unlinked pair, one of the means stays at 0 and the comparison would say
    // nothing.
    if (m.bothExist) {
        EXPECT_LT(m.linked, m.unlinked);
    }
}

INSTANTIATE_TEST_SUITE_P(FamiliesUnderStarts, ForceLayoutInvariants, testing::ValuesIn(checks::FamiliesUnderStarts()),
                         checks::NameOf<families::NamedGraph>);

// Two-dimensional graphs seeded on the diagonal must come back as good as
// drawn from scratch: two-dimensional, and with the same stress (5 %, plus a
// little slack for drawings whose stress is near zero).
class FromTheDiagonal : public testing::TestWithParam<families::NamedGraph> {};

TEST_P(FromTheDiagonal, TwoDimensionalAndAsGoodAsFromScratch) {
    const Graph diagonal = Laid(families::Diagonal(GetParam().graph));
    // The spread of the centres across the drawing must be at least 0.3 of the spread along it; a
    // drawing still stuck on the diagonal would give about 0.
    EXPECT_GE(checks::Flatness(diagonal), 0.3);
    // If the drawing from scratch has a stress of 0.04, the limit is 1.05 * 0.04 + 0.002 = 0.044.
    EXPECT_LE(checks::NormalisedStress(diagonal),
              1.05 * checks::NormalisedStress(Laid(families::Unplaced(GetParam().graph))) + 0.002);
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, FromTheDiagonal,
    testing::Values(
        families::NamedGraph{"Square", families::Grid(10, 10)}, families::NamedGraph{"Oblong", families::Grid(6, 12)},
        families::NamedGraph{"Sized", families::WithRandomSizes(families::Grid(8, 8), 3)},
        families::NamedGraph{"Cycle", families::Cycle(40)},
        families::NamedGraph{"Network", families::WithRandomSizes(families::RandomConnected(300, 0.5, 5), 6)},
        families::NamedGraph{"Disconnected", families::DisjointUnion(families::Grid(5, 5), families::Cycle(12))}),
    checks::NameOf<families::NamedGraph>);

// A later layout of the same view after an expansion: new boxes linked to the
// busiest box, the one a viewer expands. The boxes that were there move by a
// median of at most a tenth of the mean link, and the new ones end near the
// box they hang off, however they arrive: without a point, or placed at a
// point of no meaning (on the expanded box, or all at the origin, as a caller
// with no points for them leaves them).
enum class Arrival { Unplaced, OnTheParent, AtTheOrigin };

struct ExpansionCase {
    std::string name;
    Graph graph;
    Arrival arrival;
    std::size_t added;
    friend void PrintTo(const ExpansionCase& c, std::ostream* os) { *os << c.name; }
};

class AfterAnExpansion : public testing::TestWithParam<ExpansionCase> {};

// Counts both ends of each edge, so parallel edges count again and a self-loop counts twice. On a
// tie the lowest index wins. Edge ends must be valid box indices, as they are used unchecked.
std::size_t Busiest(const Graph& g) {
    std::vector<std::size_t> degree(g.boxes.size(), 0);
    for (const Edge& e : g.edges) {
        ++degree[e.from];
        ++degree[e.to];
    }
    return static_cast<std::size_t>(std::max_element(degree.begin(), degree.end()) - degree.begin());
}

TEST_P(AfterAnExpansion, OldBoxesStayPutNewOnesJoinTheirParent) {
    const ExpansionCase& c = GetParam();
    const Graph before = Laid(families::Unplaced(c.graph));
    const std::size_t old = before.boxes.size();
    const std::size_t parent = Busiest(before);
    // Refers into before, not grown: the push_back calls below may move grown's boxes and would
    // leave such a reference dangling.
    const Box& p = before.boxes[parent];
    Graph grown = before;
    // The layout keeps the flags it was given, so the boxes come back still marked as unplaced.
    // They must be marked as placed for the second layout to take their points as meaningful.
    for (std::size_t i = 0; i < old; ++i) grown.boxes[i].placed = true;
    for (std::size_t k = 0; k < c.added; ++k) {
        Box box{60, 30};
        box.placed = c.arrival != Arrival::Unplaced;
        // On the parent, both centres coincide. Otherwise the centre is at the origin, so the 60
        // by 30 box gets the corner (-30, -15); for Unplaced the same point is stored but placed
        // stays false.
        box.x = c.arrival == Arrival::OnTheParent ? p.x + 0.5 * (p.width - box.width) : -0.5 * box.width;
        box.y = c.arrival == Arrival::OnTheParent ? p.y + 0.5 * (p.height - box.height) : -0.5 * box.height;
        grown.boxes.push_back(box);
        // New boxes are appended in order, so box k has the index old + k, which the checks below
        // rely on.
        grown.edges.push_back(Edge{parent, old + k});
    }
    const Graph after = Laid(grown);
    std::vector<double> moves;
    for (std::size_t i = 0; i < old; ++i)
        moves.push_back(std::hypot(after.boxes[i].x - before.boxes[i].x, after.boxes[i].y - before.boxes[i].y));
    // Only the middle element has to be in its sorted place. For an 8 by 8 grid that is index 32
    // of 64, the upper of the two middle values. A median lets a few boxes near the parent move
    // far to make room.
    std::nth_element(moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(old / 2), moves.end());
    // The mean link of the earlier drawing is the unit for both limits, so they scale with the
    // size of the boxes and the gaps.
    const double link = checks::MeanDistances(before).linked;
    EXPECT_LE(moves[old / 2], 0.1 * link);
    for (std::size_t k = 0; k < c.added; ++k)
        EXPECT_LT(checks::CentreDistance(after, parent, old + k), 4.0 * link) << "new box " << k;
    EXPECT_EQ(checks::CloserPairs(after, -0.5), 0u);
}

std::vector<ExpansionCase> Expansions() {
    const std::vector<families::NamedGraph> graphs{
        {"Grid", families::Grid(8, 8)},
        {"Tree", families::RandomTree(120, 4)},
        {"Network", families::WithRandomSizes(families::RandomConnected(200, 0.5, 8), 9)},
        {"Star", families::Star(300)},
        {"SampledNetwork", families::WithRandomSizes(families::RandomConnected(1800, 0.5, 8), 9)}};
    const std::vector<std::pair<const char*, Arrival>> arrivals{
        {"Unplaced", Arrival::Unplaced}, {"OnTheParent", Arrival::OnTheParent}, {"AtTheOrigin", Arrival::AtTheOrigin}};
    // Five graphs under three arrivals with 5 new boxes each, and the star again with 50, make 18
    // rows.
    std::vector<ExpansionCase> rows;
    for (const auto& g : graphs)
        for (const auto& [arrival, how] : arrivals) rows.push_back({g.name + "_" + arrival, g.graph, how, 5});
    // A large expansion of the star's hub: fifty more leaves in its ring.
    for (const auto& [arrival, how] : arrivals)
        rows.push_back({std::string("StarFiftyMore_") + arrival, families::Star(300), how, 50});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Graphs, AfterAnExpansion, testing::ValuesIn(Expansions()), checks::NameOf<ExpansionCase>);

TEST(ForceLayout, EmptyGraphAndSingleBoxes) {
    Graph empty;
    LayoutForceDirected(empty, {});
    EXPECT_TRUE(empty.boxes.empty());

    // A lone placed box keeps its point exactly, even with an edge to itself.
    const Graph placed{{Box{30, 10, 5, 7, true}}, {{0, 0}}};
    EXPECT_TRUE(checks::SamePoints(Laid(placed), placed));

    // The stored point (123, 456) must be ignored because placed is false; the box's corner goes
    // to the origin.
    const Graph unplaced = Laid(Graph{{Box{30, 10, 123, 456, false}}, {}});
    EXPECT_EQ(unplaced.boxes[0].x, 0.0);
    EXPECT_EQ(unplaced.boxes[0].y, 0.0);
}

TEST(ForceLayout, ParallelEdgesAndSelfLoopsDoNotChangeTheDrawing) {
    const Graph simple = families::Scattered(families::Grid(4, 4));
    Graph noisy = families::WithParallelEdges(simple, 3);
    // Every third box gets a self-loop. The loop below then turns round the edges that start at an
    // even index, so (0, 1) becomes (1, 0). Neither direction nor repetition may change a single
    // coordinate.
    for (std::size_t i = 0; i < noisy.boxes.size(); i += 3) noisy.edges.push_back(Edge{i, i});
    for (Edge& e : noisy.edges)
        if (e.from % 2 == 0) std::swap(e.from, e.to);
    EXPECT_TRUE(checks::SamePoints(Laid(simple), Laid(noisy)));
}

TEST(ForceLayout, EdgesOutOfRangeAreIgnored) {
    const Graph g = families::Scattered(families::Cycle(5));
    Graph bad = g;
    bad.edges.push_back(Edge{2, 99});
    // The largest index wraps to 0 if 1 is added to it, so a range check written as from + 1 <=
    // size would let it through.
    bad.edges.push_back(Edge{std::numeric_limits<std::size_t>::max(), 0});
    EXPECT_TRUE(checks::SamePoints(Laid(g), Laid(bad)));
}

// Options a caller could pass by mistake, or to switch a part off: each must
// still end with finite, non-overlapping boxes.
struct OptionsCase {
    const char* name;
    ForceOptions options;
};

class ForceLayoutOptions : public testing::TestWithParam<OptionsCase> {};

TEST_P(ForceLayoutOptions, StillEndsFiniteAndWithoutOverlaps) {
    // All boxes start at one point, so whatever distance they end up with has to come from the
    // layout under the given options.
    const Graph after = Laid(families::AllAtOnePoint(families::RandomConnected(120, 0.5, 9)), GetParam().options);
    ASSERT_TRUE(checks::AllFinite(after));
    EXPECT_EQ(checks::CloserPairs(after, -0.5), 0u);
}

// NaN fails every ordered comparison, so a guard such as value <= 0 does not catch it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The values are given by position and depend on the member order of ForceOptions. Swapping two
// members of type double there would still compile, but the rows would no longer test what their
// names say.
INSTANTIATE_TEST_SUITE_P(Cases, ForceLayoutOptions,
                         testing::Values(OptionsCase{"Defaults", {}},
                                         OptionsCase{"ModelValues", {100.0, 100.0, 150.0, 100.0, 80, 8.0}},
                                         OptionsCase{"NoIterations", {100.0, 100.0, 150.0, 100.0, 0, 8.0}},
                                         OptionsCase{"LinksOnly", {100.0, 0.0, 150.0, 100.0, 80, 8.0}},
                                         OptionsCase{"NoPivots", {100.0, 100.0, 0.0, 100.0, 80, 8.0}},
                                         OptionsCase{"NoGap", {100.0, 100.0, 150.0, 100.0, 80, 0.0}},
                                         OptionsCase{"ZeroLinkGap", {0.0, 100.0, 150.0, 100.0, 80, 8.0}},
                                         OptionsCase{"Negative", {-5.0, -1.0, -1.0, -1.0, 80, -3.0}},
                                         OptionsCase{"NotANumber", {kNaN, kNaN, kNaN, kNaN, 80, kNaN}},
                                         OptionsCase{"HugeStep", {100.0, 100.0, 150.0, 1e9, 80, 8.0}}),
                         checks::NameOf<OptionsCase>);

// Above the all-pairs limit (sparse stress), and the shapes that stress
// crowds most: a star with hundreds of leaves, a very long chain.
class LargeGraphs : public testing::TestWithParam<families::NamedGraph> {};

// Checks only for real overlaps, not for the full minGap that the smaller families must keep.
TEST_P(LargeGraphs, EndWithoutOverlapsAndDeterministic) {
    const Graph after = Laid(GetParam().graph);
    EXPECT_EQ(checks::CloserPairs(after, -0.5), 0u);
    EXPECT_TRUE(checks::SamePoints(after, Laid(GetParam().graph)));
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, LargeGraphs,
    testing::Values(
        families::NamedGraph{"Network", families::WithRandomSizes(families::RandomConnected(2000, 0.5, 77), 78)},
        families::NamedGraph{"Star", families::Star(600)}, families::NamedGraph{"LongChain", families::Path(3000)},
        families::NamedGraph{"DiagonalNetwork", families::Diagonal(families::RandomConnected(1800, 0.5, 3))}),
    checks::NameOf<families::NamedGraph>);

// The same graph as the Network row above, checked for shape: a large drawing without overlaps
// could still be a thin strip.
TEST(ForceLayout, TwoThousandBoxesComeOutTwoDimensional) {
    EXPECT_GE(checks::Flatness(Laid(families::WithRandomSizes(families::RandomConnected(2000, 0.5, 77), 78))), 0.3);
}

}  // namespace
}  // namespace qor::layout
