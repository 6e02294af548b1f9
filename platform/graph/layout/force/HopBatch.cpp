/*
 * Copies a component's links into slot numbering, then runs up to 64 breadth-first searches over
 * them in step. Each box has a word with one bit per source: frontier holds the sources that
 * arrived at the last level, seen those that have arrived at all.
 */
#include "force/HopBatch.h"

#include <algorithm>
#include <bit>

namespace qor::layout::force {

SlotRows RowsOf(const Adjacency& adjacency, std::span<const std::size_t> nodes, const std::vector<std::size_t>& slot) {
    SlotRows rows;
    rows.offsets.reserve(nodes.size() + 1);
    for (std::size_t node : nodes) {
        rows.offsets.push_back(rows.next.size());
        for (std::size_t v : adjacency.Neighbours(node)) rows.next.push_back(slot[v]);
    }
    rows.offsets.push_back(rows.next.size());
    return rows;
}

void HopsFromBatch(const SlotRows& rows, std::span<const std::size_t> sources, std::vector<std::uint8_t>& hops) {
    const std::size_t m = rows.offsets.size() - 1;
    hops.assign(m * kBatch, kFar);
    std::vector<std::uint64_t> seen(m, 0);
    std::vector<std::uint64_t> frontier(m, 0);
    std::vector<std::uint64_t> reached(m, 0);
    for (std::size_t b = 0; b < sources.size() && b < kBatch; ++b) {
        const std::size_t s = sources[b];
        frontier[s] |= std::uint64_t{1} << b;
        seen[s] |= std::uint64_t{1} << b;
        hops[s * kBatch + b] = 0;
    }
    // Ends at 254, so a real distance never equals kFar.
    for (unsigned level = 1; level < kFar; ++level) {
        bool grew = false;
        for (std::size_t v = 0; v < m; ++v) {
            std::uint64_t bits = 0;
            for (std::size_t k = rows.offsets[v]; k < rows.offsets[v + 1]; ++k) bits |= frontier[rows.next[k]];
            // Sources that arrived earlier are masked out, so the first and smallest level written
            // stays.
            bits &= ~seen[v];
            // Stored even when zero, because after a swap reached still holds an old frontier.
            // Writing to frontier directly would let bits travel several links in one level.
            reached[v] = bits;
            if (bits == 0) continue;
            grew = true;
            seen[v] |= bits;
            std::uint8_t* row = hops.data() + v * kBatch;
            // Set bits only: 2.3 times faster on 10,000 boxes than testing all 64 (bench/layout/FORCE_NOTES.md).
            for (; bits != 0; bits &= bits - 1) row[std::countr_zero(bits)] = static_cast<std::uint8_t>(level);
        }
        if (!grew) break;
        std::swap(frontier, reached);
    }
}

}  // namespace qor::layout::force
