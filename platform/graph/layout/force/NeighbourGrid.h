#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qor::layout::force {

// A uniform grid of square cells over points, hashed into about two buckets per
// point, so that its memory stays O(n) however far apart the points lie. Two
// points closer than one cell side always sit in neighbouring cells; a bucket
// may also hold points of a far cell that hashes alike, so callers still
// measure each candidate's distance. Rebuilding costs O(n).
class NeighbourGrid {
public:
    void Build(const std::vector<double>& x, const std::vector<double>& y, double cellSide);

    // Calls visit(i, j) once for every pair i < j of points whose cells are
    // neighbours (the same or one of the eight around it), and for some
    // farther pairs.
    template <typename Visit>
    void ForEachNearPair(Visit&& visit) const;

private:
    std::size_t Bucket(std::int64_t cx, std::int64_t cy) const;

    std::vector<std::int64_t> cellX_, cellY_;
    std::vector<std::size_t> start_;   // bucket b holds order_[start_[b] .. start_[b+1])
    std::vector<std::size_t> order_;
    std::size_t mask_ = 0;
};

inline std::size_t NeighbourGrid::Bucket(std::int64_t cx, std::int64_t cy) const {
    const auto h = static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ULL ^
                   static_cast<std::uint64_t>(cy) * 0xC2B2AE3D27D4EB4FULL;
    return static_cast<std::size_t>((h ^ (h >> 31)) & mask_);
}

template <typename Visit>
void NeighbourGrid::ForEachNearPair(Visit&& visit) const {
    const std::size_t n = cellX_.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t seen[9] = {};
        std::size_t seenCount = 0;
        for (std::int64_t ox = -1; ox <= 1; ++ox)
            for (std::int64_t oy = -1; oy <= 1; ++oy) {
                const std::size_t b = Bucket(cellX_[i] + ox, cellY_[i] + oy);
                bool repeated = false;
                for (std::size_t k = 0; k < seenCount; ++k) repeated = repeated || seen[k] == b;
                if (repeated) continue;
                seen[seenCount++] = b;
                for (std::size_t k = start_[b]; k < start_[b + 1]; ++k)
                    if (order_[k] > i) visit(i, order_[k]);
            }
    }
}

}  // namespace qor::layout::force
