#include "force/Descent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "SeededRandom.h"
#include "force/BoxGeometry.h"

namespace qor::layout::force {
namespace {

// The last passes move terms by this share of the heaviest term's step
// (Zheng et al.'s epsilon): small enough to settle, large enough to finish.
constexpr double kFinalShare = 0.1;
// Where Zheng et al. find the drawing converged.
constexpr unsigned long kAnnealPasses = 30;
// In links per box and pass.
constexpr double kSettledMove = 0.01;
constexpr std::size_t kLanes = 8;

// Moves a and b, each by its share of half the error of their distance
// against target d.
inline void Pull(float* a, float* b, std::size_t i, std::size_t j, float d, float mi, float mj) {
    float dx = a[0] - b[0];
    float dy = a[1] - b[1];
    float dist = std::sqrt(dx * dx + dy * dy);
    if (dist < 1e-6f) {
        double ux = 0.0;
        double uy = 0.0;
        TieBreakDirection(j, i, ux, uy);
        dx = static_cast<float>(ux);
        dy = static_cast<float>(uy);
        dist = 1.0f;
    }
    const float scale = 0.5f * (dist - d) / dist;
    const float rx = scale * dx;
    const float ry = scale * dy;
    a[0] -= mi * rx;
    a[1] -= mi * ry;
    b[0] += mj * rx;
    b[1] += mj * ry;
}

}  // namespace

// The passes run in single precision, ample for centres a few hundred links
// apart at most and a tenth faster (bench/layout/FORCE_NOTES.md).
void Descend(Terms& terms, std::vector<double>& xy, const std::vector<bool>& kept, double drift, unsigned long passes) {
    double wMin = std::numeric_limits<double>::infinity();
    double wMax = 0.0;
    terms.ForEach([&](std::size_t, std::size_t, float, float wi, float wj) {
        for (double w : {static_cast<double>(wi), static_cast<double>(wj)})
            if (w > 0.0) {
                wMin = std::min(wMin, w);
                wMax = std::max(wMax, w);
            }
    });
    if (wMax == 0.0) return;
    const double first = 1.0 / wMin;
    const double last = std::min(first, kFinalShare / wMax);
    // One shuffle, not one per pass: reshuffling a term list larger than the
    // cache costs more than the pass itself, and gains little.
    std::vector<Term>& pairs = terms.pairs;
    SeededRandom random(kShuffleSeed);
    for (std::size_t i = pairs.size(); i > 1; --i) std::swap(pairs[i - 1], pairs[random.Below(i)]);
    // With pivot terms, a pass visits the boxes in the order of their rows
    // (shuffled once), with the pair terms spread evenly between them. Each
    // box takes all its pivot terms, in an order of the pivots shuffled
    // every pass, from a random first one on: all boxes from the same first
    // would each be pulled last towards one pivot, and a fixed order (the
    // max-min order, whose first pivots are a grid's corners) drew square
    // grids of 10,000 boxes 0.994 flat instead of 0.999. kLanes boxes at a
    // time, term by term in turn: one box's terms form a chain of dependent
    // steps, several boxes' chains overlap in the processor (the stress
    // phase of 100,000 boxes in 5.9 s instead of 11.0, FORCE_NOTES.md).
    const PivotTerms& far = terms.pivots;
    const std::size_t pivots = far.Count();
    const std::size_t rows = pivots > 0 ? far.boxes.size() : 0;
    const unsigned long anneal = std::min(passes, kAnnealPasses);
    const std::vector<float> start(xy.begin(), xy.end());
    std::vector<float> p = start;
    std::vector<float> before;
    std::vector<std::uint32_t> order(pivots);
    for (std::size_t q = 0; q < pivots; ++q) order[q] = static_cast<std::uint32_t>(q);
    for (unsigned long pass = 0; pass < passes; ++pass) {
        const float eta = static_cast<float>(
            pass + 1 >= anneal
                ? last
                : first * std::pow(last / first, static_cast<double>(pass) / static_cast<double>(anneal - 1)));
        before = p;
        std::size_t next = 0;
        auto pairsUpTo = [&](std::size_t until) {
            for (; next < until; ++next) {
                const Term& t = pairs[next];
                Pull(p.data() + 2 * t.i, p.data() + 2 * t.j, t.i, t.j, t.d, std::min(t.wi * eta, 1.0f),
                     std::min(t.wj * eta, 1.0f));
            }
        };
        for (std::size_t q = pivots; q > 1; --q) std::swap(order[q - 1], order[random.Below(q)]);
        for (std::size_t b = 0; b < rows; b += kLanes) {
            const std::size_t lanes = std::min(kLanes, rows - b);
            std::size_t from[kLanes];
            for (std::size_t l = 0; l < lanes; ++l) from[l] = random.Below(pivots);
            for (std::size_t n = 0; n < pivots; ++n)
                for (std::size_t l = 0; l < lanes; ++l) {
                    const std::size_t i = far.boxes[b + l];
                    const std::size_t q = order[from[l] + n < pivots ? from[l] + n : from[l] + n - pivots];
                    const unsigned h = far.Row(b + l)[q];
                    if (h <= 1 || h == PivotTerms::kBeyondReach) continue;
                    const std::size_t j = far.slots[q];
                    const float d = far.Target(i, q, h);
                    Pull(p.data() + 2 * i, p.data() + 2 * j, i, j, d, std::min(far.Weight(q, h, d) * eta, 1.0f), 0.0f);
                }
            pairsUpTo(pairs.size() * (b + lanes) / rows);
        }
        pairsUpTo(pairs.size());
        for (std::size_t k = 0; k < kept.size(); ++k) {
            if (!kept[k]) continue;
            const double dx = p[2 * k] - start[2 * k];
            const double dy = p[2 * k + 1] - start[2 * k + 1];
            const double away = std::hypot(dx, dy);
            if (away <= drift) continue;
            p[2 * k] = static_cast<float>(start[2 * k] + dx * drift / away);
            p[2 * k + 1] = static_cast<float>(start[2 * k + 1] + dy * drift / away);
        }
        if (pass + 1 < anneal) continue;
        double moved = 0.0;
        for (std::size_t k = 0; k < p.size(); k += 2) moved += std::hypot(p[k] - before[k], p[k + 1] - before[k + 1]);
        if (moved < kSettledMove * static_cast<double>(kept.size())) break;
    }
    for (std::size_t k = 0; k < xy.size(); ++k) xy[k] += static_cast<double>(p[k]) - static_cast<double>(start[k]);
}

}  // namespace qor::layout::force
