#include "force/Descent.h"

#include <algorithm>
#include <cmath>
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

}  // namespace

// The passes run in single precision, ample for centres a few hundred links
// apart at most and a tenth faster (bench/layout/FORCE_NOTES.md).
void Descend(std::vector<Term>& terms, std::vector<double>& xy, const std::vector<bool>& kept, double drift,
             unsigned long passes) {
    double wMin = std::numeric_limits<double>::infinity();
    double wMax = 0.0;
    for (const Term& t : terms)
        for (double w : {static_cast<double>(t.wi), static_cast<double>(t.wj)})
            if (w > 0.0) {
                wMin = std::min(wMin, w);
                wMax = std::max(wMax, w);
            }
    if (wMax == 0.0) return;
    const double first = 1.0 / wMin;
    const double last = std::min(first, kFinalShare / wMax);
    // One shuffle, not one per pass: reshuffling a term list larger than the
    // cache costs more than the pass itself, and gains little.
    SeededRandom random(kShuffleSeed);
    for (std::size_t i = terms.size(); i > 1; --i) std::swap(terms[i - 1], terms[random.Below(i)]);
    const unsigned long anneal = std::min(passes, kAnnealPasses);
    const std::vector<float> start(xy.begin(), xy.end());
    std::vector<float> p = start;
    std::vector<float> before;
    for (unsigned long pass = 0; pass < passes; ++pass) {
        const float eta = static_cast<float>(
            pass + 1 >= anneal
                ? last
                : first * std::pow(last / first, static_cast<double>(pass) / static_cast<double>(anneal - 1)));
        before = p;
        for (const Term& t : terms) {
            float* a = p.data() + 2 * t.i;
            float* b = p.data() + 2 * t.j;
            float dx = a[0] - b[0];
            float dy = a[1] - b[1];
            float dist = std::sqrt(dx * dx + dy * dy);
            if (dist < 1e-6f) {
                double ux = 0.0;
                double uy = 0.0;
                TieBreakDirection(t.j, t.i, ux, uy);
                dx = static_cast<float>(ux);
                dy = static_cast<float>(uy);
                dist = 1.0f;
            }
            const float scale = 0.5f * (dist - t.d) / dist;
            const float rx = scale * dx;
            const float ry = scale * dy;
            const float mi = std::min(t.wi * eta, 1.0f);
            const float mj = std::min(t.wj * eta, 1.0f);
            a[0] -= mi * rx;
            a[1] -= mi * ry;
            b[0] += mj * rx;
            b[1] += mj * ry;
        }
        for (std::size_t k = 0; k < kept.size(); ++k) {
            if (!kept[k]) continue;
            const double dx = p[2 * k] - start[2 * k];
            const double dy = p[2 * k + 1] - start[2 * k + 1];
            const double far = std::hypot(dx, dy);
            if (far <= drift) continue;
            p[2 * k] = static_cast<float>(start[2 * k] + dx * drift / far);
            p[2 * k + 1] = static_cast<float>(start[2 * k + 1] + dy * drift / far);
        }
        if (pass + 1 < anneal) continue;
        double moved = 0.0;
        for (std::size_t k = 0; k < p.size(); k += 2) moved += std::hypot(p[k] - before[k], p[k + 1] - before[k + 1]);
        if (moved < kSettledMove * static_cast<double>(kept.size())) break;
    }
    for (std::size_t k = 0; k < xy.size(); ++k) xy[k] += static_cast<double>(p[k]) - static_cast<double>(start[k]);
}

}  // namespace qor::layout::force
