#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qor::layout::force {

// The links of one component in its own numbering (slots 0..m-1), 32 bits
// wide, so that sweeps over them stay in cache.
struct SlotRows {
    std::vector<std::uint32_t> offsets;  // m + 1 entries
    std::vector<std::uint32_t> next;
};

// Hop distances from up to 64 sources at once: every box carries one bit per
// source, and each level is one sweep over all links that ORs the bits of a
// box's neighbours into it. A level costs one breadth-first search, so this is
// about 64 / (levels) times cheaper than 64 searches on graphs of small
// diameter; callers keep it to those.
//
// Writes hops[v * 64 + b]: hops from sources[b] to slot v, kFar when more
// than 254 or unreachable. sources: at most 64 slots.
inline constexpr std::uint8_t kFar = 0xFF;
inline constexpr std::size_t kBatch = 64;
void HopsFromBatch(const SlotRows& rows, std::span<const std::uint32_t> sources, std::vector<std::uint8_t>& hops);

}  // namespace qor::layout::force
