#include "force/WarmStart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qor::layout::force {
namespace {

// Normalised weighted stress up to which a start counts as a drawing, not as
// scattered points: the gap between the two lies about here
// (bench/layout/FORCE_NOTES.md).
constexpr double kFairStress = 0.2;
// Links off their targets by this many targets on average mark a box added
// since; old boxes of a drawing almost never come near it (FORCE_NOTES.md).
constexpr double kMisfit = 5.0;
// A link shorter than this share of its target: a box put on its parent,
// which an overlap-free layout never has.
constexpr double kOnItsParent = 0.05;
// Boxes added since skew the scale that judges the others, so twice.
constexpr int kFitRounds = 2;

// How a drawing fits its terms between the slots marked in counted: its scale
// s (xy / s fits the target distances best, by weighted least squares) and
// its stress after that scaling, normalised to [0, 1].
struct Fit {
    double scale = 1.0;
    double stress = 1.0;
};

Fit FitOf(const Terms& terms, const std::vector<double>& xy, const std::vector<bool>& counted) {
    double fit = 0.0;
    double drawn = 0.0;
    double wanted = 0.0;
    terms.ForEach([&](std::size_t i, std::size_t j, float d, float wi, float wj) {
        if (!counted[i] || !counted[j]) return;
        const double w = std::max(wi, wj);
        const double e = std::hypot(xy[2 * i] - xy[2 * j], xy[2 * i + 1] - xy[2 * j + 1]);
        fit += w * e * d;
        drawn += w * e * e;
        wanted += w * static_cast<double>(d) * d;
    });
    if (fit <= 0.0) return {};
    return {drawn / fit, 1.0 - fit * fit / (drawn * wanted)};
}

// Whether slot s (xy times the layout's own scale) is where its links put it:
// not on its parent, and not far off on average.
bool FitsItsLinks(const Component& c, const std::vector<double>& xy, double scale, std::size_t s) {
    double off = 0.0;
    double links = 0.0;
    for (std::size_t v : c.adjacency.Neighbours(c.nodes[s])) {
        const std::size_t t = c.slot[v];
        const double d = c.Target(1, s, t);
        const double e = std::hypot(xy[2 * s] - xy[2 * t], xy[2 * s + 1] - xy[2 * t + 1]) / scale;
        if (e < kOnItsParent * d) return false;
        off += std::fabs(e - d) / d;
        links += 1.0;
    }
    return links == 0.0 || off < kMisfit * links;
}

// Slots whose point another slot has too: an overlap-free earlier layout has
// no two boxes at one point, so they were never drawn there.
std::vector<bool> SharedPoints(const std::vector<double>& xy) {
    const std::size_t m = xy.size() / 2;
    std::vector<std::uint32_t> order(m);
    for (std::size_t s = 0; s < m; ++s) order[s] = static_cast<std::uint32_t>(s);
    auto same = [&](std::uint32_t a, std::uint32_t b) {
        return xy[2 * a] == xy[2 * b] && xy[2 * a + 1] == xy[2 * b + 1];
    };
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (xy[2 * a] != xy[2 * b]) return xy[2 * a] < xy[2 * b];
        return xy[2 * a + 1] != xy[2 * b + 1] ? xy[2 * a + 1] < xy[2 * b + 1] : a < b;
    });
    std::vector<bool> shared(m, false);
    for (std::size_t k = 1; k < m; ++k)
        if (same(order[k - 1], order[k])) shared[order[k - 1]] = shared[order[k]] = true;
    return shared;
}

}  // namespace

StartJudgement JudgeStart(const Component& c, const Terms& terms, const std::vector<double>& xy, bool warm) {
    const std::size_t m = c.Size();
    StartJudgement judged;
    judged.fits.assign(m, true);
    if (!warm) return judged;
    Fit start;
    std::size_t fitting = 0;
    const std::vector<bool> shared = SharedPoints(xy);
    for (int round = 0; round < kFitRounds; ++round) {
        start = FitOf(terms, xy, judged.fits);
        fitting = 0;
        for (std::size_t s = 0; s < m; ++s) {
            judged.fits[s] = !shared[s] && FitsItsLinks(c, xy, start.scale, s);
            fitting += judged.fits[s] ? 1 : 0;
        }
    }
    start = FitOf(terms, xy, judged.fits);
    judged.earlier = 2 * fitting >= m && start.stress <= kFairStress;
    judged.scale = judged.earlier ? start.scale : 1.0;
    return judged;
}

}  // namespace qor::layout::force
