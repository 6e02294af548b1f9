#include "force/CloseBoxes.h"

#include <algorithm>
#include <cmath>

namespace qor::layout::force {

CloseBoxes::CloseBoxes(const std::vector<double>& cx, const std::vector<double>& cy, const std::vector<double>& hx,
                       const std::vector<double>& hy, double gap)
    : _Cx(cx), _Cy(cy), _Hx(hx), _Hy(hy), _Gap(gap) {
    const std::size_t n = cx.size();
    double width = 0.0;
    double height = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        width = std::max(width, 2.0 * hx[i] + gap);
        height = std::max(height, 2.0 * hy[i] + gap);
    }
    // Boxes of no size and no gap never count as close: any cell size does.
    width = width > 0.0 ? width : 1.0;
    height = height > 0.0 ? height : 1.0;
    // Clamped so that a far-off box converts without overflow; it shares
    // its cell with others just as far, which costs time, not correctness.
    auto index = [](double v) { return static_cast<std::int64_t>(std::clamp(std::floor(v), -4e18, 4e18)); };
    std::vector<Cell> cells(n);
    for (std::size_t i = 0; i < n; ++i) cells[i] = {index(cy[i] / height), index(cx[i] / width)};
    _Order.resize(n);
    for (std::size_t i = 0; i < n; ++i) _Order[i] = static_cast<std::uint32_t>(i);
    std::sort(_Order.begin(), _Order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return cells[a] != cells[b] ? cells[a] < cells[b] : a < b; });
    _Keys.resize(n);
    for (std::size_t p = 0; p < n; ++p) _Keys[p] = cells[_Order[p]];
}

std::size_t CloseBoxes::Find(const Cell& cell) const {
    return static_cast<std::size_t>(std::lower_bound(_Keys.begin(), _Keys.end(), cell) - _Keys.begin());
}

}  // namespace qor::layout::force
