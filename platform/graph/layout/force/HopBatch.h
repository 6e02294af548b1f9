#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "force/Adjacency.h"

namespace qor::layout::force {

// The links of one component in its own numbering (slots 0..m-1), as
// compressed rows.
struct SlotRows {
    std::vector<std::size_t> offsets;  // m + 1 entries
    std::vector<std::size_t> next;
};

// The rows of the component nodes (increasing), slot[node] being the node's
// index in nodes.
SlotRows RowsOf(const Adjacency& adjacency, std::span<const std::size_t> nodes, const std::vector<std::size_t>& slot);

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
void HopsFromBatch(const SlotRows& rows, std::span<const std::size_t> sources, std::vector<std::uint8_t>& hops);

}  // namespace qor::layout::force
