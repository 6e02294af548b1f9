/*
 * Runs one hop search from each box of the component and turns the distances found into stress
 * terms that weigh the same at both ends.
 */
#include "force/ExactTerms.h"

#include <cstdint>

namespace qor::layout::force {

std::vector<Term> ExactTerms(const Component& c) {
    const std::size_t m = c.Size();
    std::vector<Term> terms;
    terms.reserve(m * (m - 1) / 2);
    std::vector<int> dist(m);
    std::vector<std::uint32_t> queue;
    queue.reserve(m);
    for (std::size_t s = 0; s < m; ++s) {
        c.Hops(s, dist.data(), queue);
        // Later boxes only, so each pair comes up once: four boxes give at most 3 + 2 + 1 = 6
        // terms.
        for (std::size_t t = s + 1; t < m; ++t) {
            if (dist[t] <= 0) continue;
            const double d = c.Target(dist[t], s, t);
            const double w = c.Weight(dist[t], d);
            AddTerm(terms, s, t, d, w, w);
        }
    }
    return terms;
}

}  // namespace qor::layout::force
