/*
 * Groups the points by hashed cell with a counting sort: bucket sizes are counted, summed into
 * starts, and the point indices dealt out behind them.
 */
#include "force/NeighbourGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace qor::layout::force {
namespace {

// Cell numbers are clamped so that absurd coordinates cannot overflow the
// conversion; such points merely share cells.
constexpr double kCellLimit = 1e15;

}  // namespace

void NeighbourGrid::Build(const std::vector<double>& x, const std::vector<double>& y, double cellSide) {
    const std::size_t n = x.size();
    auto cell = [cellSide](double v) {
        // Floor rather than a bare cast, which would merge the cells either side of zero: with
        // side 10, -3 belongs to cell -1 and 3 to cell 0.
        return static_cast<std::int64_t>(std::clamp(std::floor(v / cellSide), -kCellLimit, kCellLimit));
    };
    cellX_.resize(n);
    cellY_.resize(n);
    // One less than a power of two, to serve as a bit mask: 100 points give 256 buckets and mask
    // 255.
    mask_ = std::bit_ceil(std::max<std::size_t>(2 * n, 16)) - 1;
    start_.assign(mask_ + 2, 0);
    std::vector<std::size_t> bucketOf(n);
    for (std::size_t i = 0; i < n; ++i) {
        cellX_[i] = cell(x[i]);
        cellY_[i] = cell(y[i]);
        bucketOf[i] = Bucket(cellX_[i], cellY_[i]);
        ++start_[bucketOf[i] + 1];
    }
    for (std::size_t b = 0; b <= mask_; ++b) start_[b + 1] += start_[b];
    order_.resize(n);
    std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < n; ++i) order_[fill[bucketOf[i]]++] = i;
}

}  // namespace qor::layout::force
