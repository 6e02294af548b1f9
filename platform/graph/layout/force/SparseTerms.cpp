#include "force/SparseTerms.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "SeededRandom.h"

namespace qor::layout::force {

Terms SparseTerms(const Component& c, std::size_t pivotCount) {
    const std::size_t m = c.Size();
    Terms terms;
    SeededRandom random(kShuffleSeed);
    const std::size_t k = StartPivotTerms(c, pivotCount, terms, random);
    if (k == 0) return terms;
    PivotTerms& far = terms.pivots;
    std::vector<int> dist(m);
    std::vector<int> nearest(m, std::numeric_limits<int>::max());
    std::vector<std::uint32_t> region(m, 0);
    std::vector<std::uint32_t> queue;
    queue.reserve(m);
    // k <= m, so no pivot is drawn twice: a box already a pivot is 0 hops
    // from one, and the farthest box is farther until every box is a pivot.
    for (std::size_t p = 0, next = 0; p < k; ++p) {
        c.Hops(next, dist.data(), queue);
        far.SetPivot(p, next, dist.data());
        std::size_t farthest = 0;
        for (std::size_t i = 0; i < m; ++i) {
            if (dist[i] < nearest[i]) {
                nearest[i] = dist[i];
                region[i] = static_cast<std::uint32_t>(p);
            }
            if (nearest[i] > nearest[farthest]) farthest = i;
        }
        next = farthest;
    }
    // Share(p, h): boxes of p's region at most h hops from p.
    std::vector<std::vector<std::uint32_t>> within(k);
    for (std::size_t i = 0; i < m; ++i) {
        auto& counts = within[region[i]];
        const auto h = static_cast<std::size_t>(nearest[i]);
        if (counts.size() <= h) counts.resize(h + 1, 0);
        ++counts[h];
    }
    for (const auto& counts : within) {
        std::uint32_t sum = 0;
        for (std::uint32_t count : counts) far.shares.push_back(static_cast<float>(sum += count));
        far.shareStart.push_back(static_cast<std::uint32_t>(far.shares.size()));
    }
    return terms;
}

void ListPivotTerms(const Component& c, Terms& terms) {
    const PivotTerms& far = terms.pivots;
    const std::size_t m = c.Size();
    const std::size_t k = far.Count();
    std::vector<std::uint32_t> rowOf(m);
    for (std::size_t r = 0; r < m && k > 0; ++r) rowOf[far.boxes[r]] = static_cast<std::uint32_t>(r);
    std::vector<std::size_t> pivotIndex(m, k);  // k: not a pivot
    for (std::size_t p = 0; p < k; ++p) pivotIndex[far.slots[p]] = p;
    auto share = [&](std::size_t p, unsigned h) {
        return static_cast<double>(far.shares[std::min<std::size_t>(far.shareStart[p] + h, far.shareStart[p + 1] - 1)]);
    };
    terms.pairs.reserve(terms.pairs.size() + m * k);
    for (std::size_t p = 0; p < k; ++p) {
        const std::size_t q = far.slots[p];
        for (std::size_t i = 0; i < m; ++i) {
            const unsigned h = far.Row(rowOf[i])[p];
            if (h <= 1 || h == PivotTerms::kBeyondReach) continue;  // itself, or a link already in the terms
            const std::size_t other = pivotIndex[i];
            if (other < p) continue;  // a pivot pair, added from the other side
            const auto hops = static_cast<int>(h);
            const double d = c.Target(hops, i, q);
            const double w = c.Weight(hops, d);
            AddTerm(terms.pairs, i, q, d, w * share(p, h), other < k ? w * share(other, h) : 0.0);
        }
    }
    terms.pivots = {};
}

}  // namespace qor::layout::force
