#include "force/SparseTerms.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qor::layout::force {

std::vector<Term> SparseTerms(const Component& c, std::size_t pivotCount) {
    const std::size_t m = c.Size();
    const std::size_t k = std::clamp<std::size_t>(pivotCount, 1, m);
    std::vector<int> hops(k * m);
    std::vector<int> nearest(m, std::numeric_limits<int>::max());
    std::vector<std::size_t> region(m, 0);
    std::vector<std::size_t> pivotIndex(m, k);  // k: not a pivot
    std::vector<std::uint32_t> queue;
    queue.reserve(m);
    std::size_t pivots = 0;
    for (std::size_t next = 0; pivots < k;) {
        int* column = hops.data() + pivots * m;
        c.Hops(next, column, queue);
        pivotIndex[next] = pivots;
        std::size_t farthest = 0;
        for (std::size_t i = 0; i < m; ++i) {
            if (column[i] < nearest[i]) {
                nearest[i] = column[i];
                region[i] = pivots;
            }
            if (nearest[i] > nearest[farthest]) farthest = i;
        }
        ++pivots;
        if (nearest[farthest] == 0) break;
        next = farthest;
    }
    // within[p][h]: boxes of p's region at most h hops from p.
    std::vector<std::vector<std::uint32_t>> within(pivots);
    for (std::size_t i = 0; i < m; ++i) {
        auto& counts = within[region[i]];
        const auto h = static_cast<std::size_t>(nearest[i]);
        if (counts.size() <= h) counts.resize(h + 1, 0);
        ++counts[h];
    }
    for (auto& counts : within)
        for (std::size_t h = 1; h < counts.size(); ++h) counts[h] += counts[h - 1];
    auto represented = [&](std::size_t p, int h) {
        const auto& counts = within[p];
        const auto reach = static_cast<std::size_t>(h);
        return static_cast<double>(counts.empty() ? 0 : counts[std::min(reach, counts.size() - 1)]);
    };

    std::vector<Term> terms;
    terms.reserve(m * pivots + m * 2);
    for (std::size_t u = 0; u < m; ++u)
        for (std::size_t v : c.adjacency.Neighbours(c.nodes[u])) {
            const std::size_t s = c.slot[v];
            if (s <= u) continue;
            const double d = c.Target(1, u, s);
            AddTerm(terms, u, s, d, 1.0 / (d * d), 1.0 / (d * d));
        }
    std::vector<std::size_t> pivotSlot(pivots);
    for (std::size_t i = 0; i < m; ++i)
        if (pivotIndex[i] < pivots) pivotSlot[pivotIndex[i]] = i;
    for (std::size_t p = 0; p < pivots; ++p) {
        const std::size_t q = pivotSlot[p];
        const int* column = hops.data() + p * m;
        for (std::size_t i = 0; i < m; ++i) {
            const int h = column[i];
            if (h <= 1) continue;  // itself, or a link already in the terms
            const std::size_t other = pivotIndex[i];
            if (other < p) continue;  // a pivot pair, added from the other side
            const double d = c.Target(h, i, q);
            const double w = c.Weight(h, d);
            AddTerm(terms, i, q, d, w * represented(p, h), other < pivots ? w * represented(other, h) : 0.0);
        }
    }
    return terms;
}

}  // namespace qor::layout::force
