#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "SeededRandom.h"

namespace qor::layout::force {

struct Component;

// Far terms of every box against the same few pivots, kept as the hops
// alone, two bytes a term where a Term takes twenty: what lets a component
// of 100,000 boxes have 150 far terms a box in 30 MB. Box i's term to pivot
// p aims at d = h + extra[i] + extra[pivot] (as Component::Target) with
// weight distantWeight * Share(p, h) / d^2 and moves box i alone: the pivot
// moves by its own terms, so that a pair of pivots pulls both ways. Hops 0
// (the box itself), 1 (a link, which is a pair term) and kBeyondReach have
// no term.
//
// The rows of hops, one a box, are in a shuffled order, the one the descent
// visits the boxes in, so that it needs no order of its own (reading rows
// kept by slot in a shuffled order measured no slower, FORCE_NOTES.md).
struct PivotTerms {
    std::vector<std::uint32_t> slots;  // per pivot: its slot
    std::vector<std::uint32_t> boxes;  // per row: its slot
    std::vector<std::uint16_t> hops;   // by row: hops[r * Count() + p]
    std::vector<float> extra;          // per slot: (r_i - r) / U
    float distantWeight = 0.0f;
    // Share(p, h) is shares[shareStart[p] + h], the last entry of the pivot
    // standing for all larger h: how many pairs one term stands for.
    std::vector<float> shares;
    std::vector<std::uint32_t> shareStart;  // Count() + 1 entries

    std::size_t Count() const { return slots.size(); }
    const std::uint16_t* Row(std::size_t r) const { return hops.data() + r * Count(); }
    float Target(std::size_t i, std::size_t p, unsigned h) const {
        return static_cast<float>(h) + extra[i] + extra[slots[p]];
    }
    float Weight(std::size_t p, unsigned h, float target) const {
        const std::size_t last = shareStart[p + 1] - 1;
        return distantWeight * shares[std::min<std::size_t>(shareStart[p] + h, last)] / (target * target);
    }

    // Room for pivots pivots of c, no hops yet, no shares; the rows
    // shuffled by random.
    void Start(const Component& c, std::size_t pivots, SeededRandom& random);
    // Pivot p is slot source, dist its hops to every slot (below 0: none).
    void SetPivot(std::size_t p, std::size_t source, const int* dist);
    // Pivots first.. are the slots sources, batch their hops as HopsFromBatch
    // writes them.
    void SetPivots(std::size_t first, std::span<const std::size_t> sources, const std::vector<std::uint8_t>& batch);
    // Calls f(i, p, h) for every term, box by box.
    template <typename F>
    void ForEach(F f) const {
        const std::size_t k = Count();
        for (std::size_t r = 0; r < boxes.size() && k > 0; ++r) {
            const std::uint16_t* row = Row(r);
            for (std::size_t p = 0; p < k; ++p)
                if (row[p] > 1 && row[p] != kBeyondReach) f(boxes[r], p, static_cast<unsigned>(row[p]));
        }
    }

    // Hops past this many are not stored: those pairs get no term, as
    // pairs out of reach of sampled stress get none.
    static constexpr std::uint16_t kBeyondReach = 0xFFFF;
};

}  // namespace qor::layout::force
