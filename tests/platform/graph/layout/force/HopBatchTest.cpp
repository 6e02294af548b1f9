/*
 * Checks the hop counts that HopsFromBatch computes for several sources at once against a separate
 * breadth-first search for each source. The graph is turned into slot rows with every node in its
 * own slot, so a row of the result can be read by box index. The cases cover full and small
 * batches, repeated sources, unreachable boxes and distances too long for the result's bytes.
 */
#include "force/HopBatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "ForceChecks.h"
#include "ForceGraphFamilies.h"
#include "ReferenceHops.h"
#include "force/Adjacency.h"

namespace qor::layout {
namespace {

// The whole graph as one component, every node its own slot.
force::SlotRows RowsOf(const force::Adjacency& adjacency) {
    // Passed for both mappings, so node and slot numbers are the same and the test needs no
    // translation.
    std::vector<std::size_t> identity(adjacency.NodeCount());
    std::iota(identity.begin(), identity.end(), std::size_t{0});
    return force::RowsOf(adjacency, identity, identity);
}

struct BatchCase {
    std::string name;
    Graph graph;
    std::vector<std::size_t> sources;
    friend void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }
};

class HopBatch : public testing::TestWithParam<BatchCase> {};

TEST_P(HopBatch, MatchesABreadthFirstSearchPerSource) {
    const force::Adjacency adjacency(GetParam().graph);
    std::vector<std::uint8_t> hops;
    force::HopsFromBatch(RowsOf(adjacency), GetParam().sources, hops);
    // Each node has a row of kBatch entries even when there are fewer sources; node v and source b
    // meet at v * kBatch + b. Columns past the last source are not checked.
    ASSERT_EQ(hops.size(), adjacency.NodeCount() * force::kBatch);
    for (std::size_t b = 0; b < GetParam().sources.size(); ++b) {
        const std::vector<int> want = forcetest::ReferenceHops(adjacency, GetParam().sources[b]);
        for (std::size_t v = 0; v < want.size(); ++v) {
            // Distances up to 254 are stored as they are; longer ones and unreachable boxes both
            // read kFar. On the chain of 300, source 0 must give 254 at box 254 and kFar from box
            // 255 on.
            const int expected = want[v] < 0 || want[v] > 254 ? force::kFar : want[v];
            ASSERT_EQ(hops[v * force::kBatch + b], expected) << "source " << b << " box " << v;
        }
    }
}

std::vector<std::size_t> Every(std::size_t step, std::size_t count, std::size_t below) {
    std::vector<std::size_t> s;
    // Every(13, 3, 99) gives 0, 13 and 26; the remainder keeps each source a valid box index.
    for (std::size_t k = 0; k < count; ++k) s.push_back((k * step) % below);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, HopBatch,
    testing::Values(BatchCase{"NetworkFullBatch", families::RandomConnected(500, 0.5, 3), Every(7, 64, 500)},
                    BatchCase{"GridFewSources", families::Grid(9, 11), Every(13, 3, 99)},
                    BatchCase{"RepeatedSource", families::Star(40), {5, 5, 0}},
                    BatchCase{
                        "Disconnected", families::DisjointUnion(families::Grid(4, 4), families::Cycle(9)), {0, 20, 15}},
                    BatchCase{"ChainBeyondTheLastLevel", families::Path(300), {0, 150, 299}}),
    checks::NameOf<BatchCase>);

}  // namespace
}  // namespace qor::layout
