/*
 * Lists the link terms, then takes the slots in batches, finds each batch's hops and draws
 * partners for every source. All draws come from one seeded generator, so changing the loop order
 * changes the terms.
 */
#include "force/SampledTerms.h"

#include <cstdint>

#include "SeededRandom.h"
#include "force/HopBatch.h"

namespace qor::layout::force {

std::vector<Term> SampledTerms(const Component& c, std::size_t partners) {
    const std::size_t m = c.Size();
    const SlotRows rows = RowsOf(c.adjacency, c.nodes, c.slot);
    std::vector<Term> terms;
    terms.reserve(m * partners + rows.next.size() / 2);
    AddLinkTerms(c, terms);
    // Halved because either end can draw the pair: 1001 boxes with 10 partners give 0.1 * 1000 /
    // 20 = 5.
    const double share = kSampledShare * static_cast<double>(m - 1) / (2.0 * static_cast<double>(partners));
    SeededRandom random(kShuffleSeed);
    std::vector<std::uint8_t> hops;
    std::vector<std::size_t> sources;
    for (std::size_t first = 0; first < m; first += kBatch) {
        sources.clear();
        for (std::size_t s = first; s < m && s < first + kBatch; ++s) sources.push_back(s);
        HopsFromBatch(rows, sources, hops);
        for (std::size_t b = 0; b < sources.size(); ++b)
            for (std::size_t k = 0; k < partners; ++k) {
                const std::size_t t = random.Below(m);
                const int h = hops[t * kBatch + b];
                // A rejected draw is not repeated, so a box may get fewer than partners terms.
                if (h <= 1 || h == kFar) continue;  // itself, a link, or out of reach
                const double d = c.Target(h, sources[b], t);
                const double w = share * c.Weight(h, d);
                AddTerm(terms, sources[b], t, d, w, w);
            }
    }
    return terms;
}

}  // namespace qor::layout::force
