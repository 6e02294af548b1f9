/*
 * Chooses how a component's stress terms are built, first by its box count and then by its hop
 * reach from slot 0, and hands the work to the matching builder.
 */
#include "force/TermsOf.h"

#include <algorithm>
#include <cstdint>

#include "force/ExactTerms.h"
#include "force/RandomPivotTerms.h"
#include "force/SampledTerms.h"
#include "force/SparseTerms.h"

namespace qor::layout::force {
namespace {

// The hops from slot 0 to the farthest box: half the diameter at least.
int Eccentricity(const Component& c) {
    std::vector<int> dist(c.Size());
    std::vector<std::uint32_t> queue;
    c.Hops(0, dist.data(), queue);
    return *std::max_element(dist.begin(), dist.end());
}

}  // namespace

Terms TermsOf(const Component& c, double farTerms) {
    const std::size_t m = c.Size();
    if (m <= kExactStressLimit) return {ExactTerms(c), {}};
    // Capping before the cast keeps a huge farTerms from overflowing std::size_t: 1e30 for 900
    // boxes gives 900.
    const auto perBox = static_cast<std::size_t>(std::min(farTerms, static_cast<double>(m)));
    if (Eccentricity(c) > kSampledReach) {
        Terms terms = SparseTerms(c, perBox);
        if (m <= kSampledStressLimit) ListPivotTerms(c, terms);
        return terms;
    }
    if (m <= kSampledStressLimit) return {SampledTerms(c, perBox), {}};
    return RandomPivotTerms(c, perBox);
}

}  // namespace qor::layout::force
