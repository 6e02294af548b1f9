#include "force/SeparatingScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "force/CloseBoxes.h"

namespace qor::layout::force {
namespace {

// The scales below most fall in this many equal bins over (1, most): a
// first count finds the bin of the quantile, a second keeps only its values,
// so the memory is a bin's share of the pairs, not all of them (50 million
// in the middle of a random network of 100,000 boxes).
constexpr std::size_t kBins = 4096;

}  // namespace

double SeparatingScale(const std::vector<double>& cx, const std::vector<double>& cy, const std::vector<double>& hx,
                       const std::vector<double>& hy, double gap, double quantile, double most) {
    const CloseBoxes close(cx, cy, hx, hy, gap);
    auto needed = [&](std::size_t i, std::size_t j) {
        const double dx = std::fabs(cx[i] - cx[j]);
        const double dy = std::fabs(cy[i] - cy[j]);
        // A coincident pair cannot be separated by scaling: it counts as
        // needing the most.
        const double sx = dx > 0.0 ? (hx[i] + hx[j] + gap) / dx : most;
        const double sy = dy > 0.0 ? (hy[i] + hy[j] + gap) / dy : most;
        return std::min({sx, sy, most});
    };
    // Every scale exceeds 1 (the pair is closer than it wants on both axes).
    auto bin = [&](double s) {
        return std::min(kBins - 1, static_cast<std::size_t>((s - 1.0) / (most - 1.0) * static_cast<double>(kBins)));
    };
    std::vector<std::uint64_t> counts(kBins, 0);
    std::uint64_t atMost = 0;
    close.ForEach([&](std::size_t i, std::size_t j) {
        const double s = needed(i, j);
        if (s >= most)
            ++atMost;
        else
            ++counts[bin(s)];
    });
    std::uint64_t total = atMost;
    for (std::uint64_t c : counts) total += c;
    if (total == 0) return 1.0;
    auto k = static_cast<std::uint64_t>(std::clamp(quantile, 0.0, 1.0) * static_cast<double>(total - 1));
    std::size_t b = 0;
    for (; b < kBins && k >= counts[b]; ++b) k -= counts[b];
    if (b == kBins) return std::max(1.0, most);
    std::vector<double> inBin;
    inBin.reserve(counts[b]);
    close.ForEach([&](std::size_t i, std::size_t j) {
        const double s = needed(i, j);
        if (s < most && bin(s) == b) inBin.push_back(s);
    });
    std::nth_element(inBin.begin(), inBin.begin() + static_cast<std::ptrdiff_t>(k), inBin.end());
    return std::max(1.0, inBin[k]);
}

}  // namespace qor::layout::force
