#include "force/RandomPivotTerms.h"

#include <algorithm>
#include <cstdint>

#include "SeededRandom.h"
#include "force/HopBatch.h"
#include "force/SampledTerms.h"

namespace qor::layout::force {

Terms RandomPivotTerms(const Component& c, std::size_t pivotCount) {
    const std::size_t m = c.Size();
    Terms terms;
    SeededRandom random(kShuffleSeed);
    const std::size_t k = StartPivotTerms(c, pivotCount, terms, random);
    if (k == 0) return terms;
    PivotTerms& far = terms.pivots;
    // The first k of a shuffle of the slots, 64 at a time: the component's
    // diameter is small, so HopBatch finds their hops, which stay below its
    // cap (2 kSampledReach < kFar).
    std::vector<std::uint32_t> order(m);
    for (std::size_t s = 0; s < m; ++s) order[s] = static_cast<std::uint32_t>(s);
    const SlotRows rows = RowsOf(c.adjacency, c.nodes, c.slot);
    std::vector<std::uint8_t> batch;
    std::vector<std::size_t> sources;
    for (std::size_t first = 0; first < k; first += kBatch) {
        sources.clear();
        for (std::size_t p = first; p < k && p < first + kBatch; ++p) {
            std::swap(order[p], order[p + random.Below(m - p)]);
            sources.push_back(order[p]);
        }
        HopsFromBatch(rows, sources, batch);
        far.SetPivots(first, sources, batch);
    }
    const auto share = static_cast<float>(kSampledShare * static_cast<double>(m - 1) / static_cast<double>(k));
    far.shares.assign(k, share);
    for (std::size_t p = 1; p <= k; ++p) far.shareStart.push_back(static_cast<std::uint32_t>(p));
    return terms;
}

}  // namespace qor::layout::force
