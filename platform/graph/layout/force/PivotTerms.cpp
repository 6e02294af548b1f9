/*
 * Fills the hop table behind the far terms. Start shuffles the rows and marks every entry as
 * having no term; SetPivot then writes one pivot's column, or SetPivots a run of columns. Start
 * leaves the shares empty for the caller to append.
 */
#include "force/PivotTerms.h"

#include <utility>

#include "force/HopBatch.h"
#include "force/StressTerms.h"

namespace qor::layout::force {

void PivotTerms::Start(const Component& c, std::size_t pivots, SeededRandom& random) {
    const std::size_t m = c.Size();
    slots.assign(pivots, 0);
    boxes.resize(m);
    for (std::size_t r = 0; r < m; ++r) boxes[r] = static_cast<std::uint32_t>(r);
    // Shuffles only which slot each row holds; extra below stays indexed by slot.
    for (std::size_t r = m; r > 1; --r) std::swap(boxes[r - 1], boxes[random.Below(r)]);
    hops.assign(m * pivots, kBeyondReach);
    extra.resize(m);
    for (std::size_t s = 0; s < m; ++s) extra[s] = static_cast<float>(c.extra[s]);
    distantWeight = static_cast<float>(c.distantWeight);
    shares.clear();
    shareStart.assign(1, 0);
}

void PivotTerms::SetPivot(std::size_t p, std::size_t source, const int* dist) {
    const std::size_t k = Count();
    slots[p] = static_cast<std::uint32_t>(source);
    for (std::size_t r = 0; r < boxes.size(); ++r) {
        const int h = dist[boxes[r]];
        // Slots with no path, or too many hops for two bytes, keep the kBeyondReach from Start.
        if (h >= 0 && h < kBeyondReach) hops[r * k + p] = static_cast<std::uint16_t>(h);
    }
}

void PivotTerms::SetPivots(std::size_t first, std::span<const std::size_t> sources,
                           const std::vector<std::uint8_t>& batch) {
    const std::size_t k = Count();
    for (std::size_t b = 0; b < sources.size(); ++b) slots[first + b] = static_cast<std::uint32_t>(sources[b]);
    for (std::size_t r = 0; r < boxes.size(); ++r) {
        const std::uint8_t* from = batch.data() + boxes[r] * kBatch;
        std::uint16_t* to = hops.data() + r * k + first;
        // The byte marker kFar must be widened, or ForEach would take it for a hop count.
        for (std::size_t b = 0; b < sources.size(); ++b) to[b] = from[b] == kFar ? kBeyondReach : from[b];
    }
}

}  // namespace qor::layout::force
