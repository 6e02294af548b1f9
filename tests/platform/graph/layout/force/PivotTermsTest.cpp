/*
 * Checks the stress terms that reach far boxes through pivots, for both the sparse and the random
 * builder. Whole wraps a connected graph as a single component and Build picks the builder, so the
 * same tests serve both. The first tests compare the hop table with reference hop counts and add
 * up the shares. The next one turns pivot terms into pair terms and compares the totals, and the
 * last ones feed the terms to Descend and measure the stress of the drawing.
 */
#include "force/PivotTerms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ForceChecks.h"
#include "ForceGraphFamilies.h"
#include "ReferenceHops.h"
#include "force/Adjacency.h"
#include "force/Descent.h"
#include "force/RandomPivotTerms.h"
#include "force/SampledTerms.h"
#include "force/SparseTerms.h"

namespace qor::layout {
namespace {

// A connected graph as one component, every node its own slot, boxes of one
// size (no size extras).
struct Whole {
    // Nodes and slots are both numbered 0, 1, 2 and so on, so a slot can be used directly as a box
    // index, as the tests do with far.slots and far.boxes.
    explicit Whole(const Graph& g)
        : adjacency(g), nodes(g.boxes.size()), slot(g.boxes.size()), extra(g.boxes.size(), 0.0) {
        std::iota(nodes.begin(), nodes.end(), std::size_t{0});
        std::iota(slot.begin(), slot.end(), std::size_t{0});
    }
    force::Component Component() const { return {adjacency, nodes, slot, extra, 1.0}; }

    force::Adjacency adjacency;
    std::vector<std::size_t> nodes;
    std::vector<std::size_t> slot;
    std::vector<double> extra;
};

enum class Builder { Sparse, Random };

force::Terms Build(Builder builder, const force::Component& c, std::size_t pivots) {
    return builder == Builder::Sparse ? force::SparseTerms(c, pivots) : force::RandomPivotTerms(c, pivots);
}

struct BuilderCase {
    std::string name;
    Builder builder;
    Graph graph;
    std::size_t pivots;
    // GoogleTest finds this function by argument lookup and prints the name in place of the whole
    // graph.
    friend void PrintTo(const BuilderCase& c, std::ostream* os) { *os << c.name; }
};

class PivotTermBuilders : public testing::TestWithParam<BuilderCase> {};

TEST_P(PivotTermBuilders, RowsHoldEachBoxsHopsToDistinctPivots) {
    const Whole whole(GetParam().graph);
    const std::size_t m = whole.nodes.size();
    const force::Terms terms = Build(GetParam().builder, whole.Component(), GetParam().pivots);
    const force::PivotTerms& far = terms.pivots;
    // Asking for more pivots than there are boxes makes each box a pivot: 40 requested on a cycle
    // of 15 gives 15.
    ASSERT_EQ(far.Count(), std::min(GetParam().pivots, m));
    // A pivot chosen twice would make the set smaller than the count.
    EXPECT_EQ(std::set<std::uint32_t>(far.slots.begin(), far.slots.end()).size(), far.Count());
    // Rows may come in any order, so a sorted copy is compared with 0 to m - 1. This has to hold
    // before far.boxes is used as an index below.
    std::vector<std::uint32_t> rows = far.boxes;
    std::sort(rows.begin(), rows.end());
    for (std::size_t s = 0; s < m; ++s) ASSERT_EQ(rows[s], s) << "the rows are not a permutation of the boxes";
    // One flat table: a row for each box, with a column for each pivot.
    ASSERT_EQ(far.hops.size(), m * far.Count());
    for (std::size_t p = 0; p < far.Count(); ++p) {
        const std::vector<int> want = forcetest::ReferenceHops(whole.adjacency, far.slots[p]);
        for (std::size_t r = 0; r < m; ++r) {
            // Row r belongs to box far.boxes[r], not to box r, so the reference is looked up
            // through it.
            const int h = want[far.boxes[r]];
            // Hop counts at or above kBeyondReach are all stored as that one value, which
            // therefore means "at least this far".
            const int expected = h >= force::PivotTerms::kBeyondReach ? force::PivotTerms::kBeyondReach : h;
            ASSERT_EQ(far.Row(r)[p], expected) << "pivot " << p << " row " << r;
        }
    }
    // The links, each once, are the pair terms.
    EXPECT_EQ(terms.pairs.size(), whole.adjacency.Links().size());
}

TEST_P(PivotTermBuilders, SharesStandForTheirPairs) {
    const Whole whole(GetParam().graph);
    const std::size_t m = whole.nodes.size();
    const force::PivotTerms far = Build(GetParam().builder, whole.Component(), GetParam().pivots).pivots;
    const std::size_t k = far.Count();
    // Shares lie in one list, where pivot p owns the entries from shareStart[p] up to but not
    // including shareStart[p + 1]; the extra start closes the last section.
    ASSERT_EQ(far.shareStart.size(), k + 1);
    double all = 0.0;
    for (std::size_t p = 0; p < k; ++p) {
        // An empty section would have no last entry, and the next line would read one that belongs
        // to another pivot or lies before the list.
        ASSERT_LT(far.shareStart[p], far.shareStart[p + 1]) << "pivot " << p << " has no share";
        // Taking just the last entry of each section is enough for a sparse grid of 9 x 13: the 12
        // last shares add up to its 117 boxes.
        all += far.shares[far.shareStart[p + 1] - 1];
    }
    if (GetParam().builder == Builder::Sparse) {
        // Every box is in the region of one pivot, and a region's last share
        // counts all of it.
        EXPECT_EQ(all, static_cast<double>(m));
    } else {
        // Each box's k terms stand, damped, for its m - 1 partners.
        EXPECT_NEAR(all, force::kSampledShare * static_cast<double>(m - 1), 1e-3 * static_cast<double>(m));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, PivotTermBuilders,
    testing::Values(BuilderCase{"SparseGrid", Builder::Sparse, families::Grid(9, 13), 12},
                    BuilderCase{"SparseEveryBoxAPivot", Builder::Sparse, families::Cycle(15), 40},
                    // Hops from one end pass the 2-byte limit.
                    BuilderCase{"SparseChainBeyondReach", Builder::Sparse, families::Path(66000), 1},
                    BuilderCase{"RandomNetwork", Builder::Random, families::RandomConnected(700, 0.5, 5), 70},
                    BuilderCase{"RandomMoreThanABatch", Builder::Random, families::Star(300), 150},
                    BuilderCase{"RandomEveryBoxAPivot", Builder::Random, families::Grid(4, 5), 25}),
    checks::NameOf<BuilderCase>);

// Listing pivot terms as pair terms changes how they are kept, not the
// stress: every box end keeps its weight and target.
TEST(PivotTerms, ListingKeepsEveryTermsWeights) {
    const Whole whole(families::Grid(11, 14));
    const force::Component c = whole.Component();
    force::Terms terms = force::SparseTerms(c, 20);
    double weight = 0.0;
    double weightedTarget = 0.0;
    // Makes a visitor that adds to the two totals passed in. Its captures stay valid after add
    // returns because they refer to the caller's variables. A term with d = 4 and weights 0.5 and
    // 0.25 adds 0.75 to the first total and 3 to the second.
    auto add = [&](double& to, double& toTarget) {
        return [&](std::size_t, std::size_t, float d, float wi, float wj) {
            to += static_cast<double>(wi) + wj;
            toTarget += (static_cast<double>(wi) + wj) * d;
        };
    };
    // Has to run before ListPivotTerms, which changes terms in place.
    terms.ForEach(add(weight, weightedTarget));
    force::ListPivotTerms(c, terms);
    // With no pivots left, the second ForEach gets its totals from pair terms alone.
    EXPECT_EQ(terms.pivots.Count(), 0u);
    double listed = 0.0;
    double listedTarget = 0.0;
    terms.ForEach(add(listed, listedTarget));
    EXPECT_NEAR(listed, weight, 1e-5 * weight);
    EXPECT_NEAR(listedTarget, weightedTarget, 1e-5 * weightedTarget);
}

// The descent on pivot terms, from points scattered at random, draws shapes
// that stress draws almost exactly, deterministically.
struct DescentCase {
    std::string name;
    Builder builder;
    Graph graph;
    std::size_t pivots;
    // Upper limit for the normalised stress of the finished drawing.
    double most;
    friend void PrintTo(const DescentCase& c, std::ostream* os) { *os << c.name; }
};

class PivotDescent : public testing::TestWithParam<DescentCase> {};

Graph Descended(const DescentCase& row) {
    const Whole whole(row.graph);
    Graph g = families::Scattered(row.graph);
    std::vector<double> xy;
    for (const Box& b : g.boxes) {
        // Descend works on centres, stored as x and y in turn, so box i is at 2 * i and 2 * i + 1.
        // The scale of 100 is undone afterwards.
        xy.push_back(checks::CentreX(b) / 100.0);
        xy.push_back(checks::CentreY(b) / 100.0);
    }
    force::Terms terms = Build(row.builder, whole.Component(), row.pivots);
    force::Descend(terms, xy, std::vector<bool>(g.boxes.size(), false), 0.0, 80);
    for (std::size_t i = 0; i < g.boxes.size(); ++i) {
        // Back from centre to corner: a centre at 3.0 and a width of 40 give 300 - 20 = 280.
        g.boxes[i].x = 100.0 * xy[2 * i] - 0.5 * g.boxes[i].width;
        g.boxes[i].y = 100.0 * xy[2 * i + 1] - 0.5 * g.boxes[i].height;
    }
    return g;
}

TEST_P(PivotDescent, NearlyProportionalToHopsAndDeterministic) {
    const Graph after = Descended(GetParam());
    ASSERT_TRUE(checks::AllFinite(after));
    EXPECT_LE(checks::NormalisedStress(after), GetParam().most);
    // The second call builds its terms and start anew, so the choice of random pivots must repeat
    // as well.
    EXPECT_TRUE(checks::SamePoints(after, Descended(GetParam())));
}

// Pivots are few compared with boxes: the chain keeps 400 * 20 = 8000 hop counts where listing all
// pairs would take 79800.
INSTANTIATE_TEST_SUITE_P(Shapes, PivotDescent,
                         testing::Values(DescentCase{"SparseChain", Builder::Sparse, families::Path(400), 20, 0.01},
                                         DescentCase{"SparseGrid", Builder::Sparse, families::Grid(20, 20), 30, 0.05},
                                         DescentCase{"RandomGrid", Builder::Random, families::Grid(20, 20), 30, 0.05},
                                         DescentCase{"RandomCycle", Builder::Random, families::Cycle(200), 30, 0.03}),
                         checks::NameOf<DescentCase>);

}  // namespace
}  // namespace qor::layout
