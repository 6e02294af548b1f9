#include "force/SeparatingScale.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qor::layout::force {

double SeparatingScale(const std::vector<double>& cx, const std::vector<double>& cy, const std::vector<double>& hx,
                       const std::vector<double>& hy, double gap, double quantile, double most) {
    const std::size_t n = cx.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const double la = cx[a] - hx[a];
        const double lb = cx[b] - hx[b];
        return la != lb ? la < lb : a < b;
    });
    std::vector<double> needed;
    for (std::size_t p = 0; p < n; ++p) {
        const std::size_t i = order[p];
        const double right = cx[i] + hx[i] + gap;
        for (std::size_t q = p + 1; q < n && cx[order[q]] - hx[order[q]] < right; ++q) {
            const std::size_t j = order[q];
            const double wantX = hx[i] + hx[j] + gap;
            const double wantY = hy[i] + hy[j] + gap;
            const double dx = std::fabs(cx[i] - cx[j]);
            const double dy = std::fabs(cy[i] - cy[j]);
            if (dx >= wantX || dy >= wantY) continue;
            // A coincident pair cannot be separated by scaling: it counts as
            // needing the most.
            const double sx = dx > 0.0 ? wantX / dx : most;
            const double sy = dy > 0.0 ? wantY / dy : most;
            needed.push_back(std::min({sx, sy, most}));
        }
    }
    if (needed.empty()) return 1.0;
    const auto k = static_cast<std::size_t>(std::clamp(quantile, 0.0, 1.0) * static_cast<double>(needed.size() - 1));
    std::nth_element(needed.begin(), needed.begin() + static_cast<std::ptrdiff_t>(k), needed.end());
    return std::max(1.0, needed[k]);
}

}  // namespace qor::layout::force
