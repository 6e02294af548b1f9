#include "force/P2Springs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "force/BoxGeometry.h"
#include "force/NeighbourGrid.h"

namespace qor::layout::force {
namespace {

// Each box's own gain on its Newton step: a force that keeps its direction
// from one iteration to the next means the box is still travelling (a tree's
// leaves unfolding), so the gain grows; one that turns back means the box
// overshot, so it shrinks. (Frick, Ludwig and Mehldau's local temperature.)
constexpr double kSteady = 0.5;      // cosine between successive forces
constexpr double kSwinging = -0.3;
constexpr double kFaster = 1.5;
constexpr double kSlower = 0.5;
constexpr double kMaxGain = 8.0;
constexpr double kMinGain = 0.05;
// Repulsion has full strength up to this share of its range and fades
// smoothly to zero at the range; a hard cut makes boxes near the range chatter
// between pushed and free and never settle.
constexpr double kFullRepulsion = 0.75;

}  // namespace

void RunSprings(Graph& graph, const Adjacency& adjacency, const ForceOptions& options) {
    const std::size_t n = graph.boxes.size();
    if (n < 2 || options.iterations == 0) return;
    const double k = options.springLength;
    const double push = options.repulsion / 100.0 * k * k;
    const double range = options.repulsionRange;
    const double nearest = 0.1 * k;
    const double fadeFrom = kFullRepulsion * range;
    // Repulsion K^2/g is the gradient of a harmonic potential: its second
    // derivatives cancel over a crowd rather than add up. So it enters a box's
    // stiffness once, as one neighbour at the ideal gap, and not per pair,
    // which would freeze crowded boxes.
    const double repulsionStiffness = std::max(push / (k * k), 1e-3);

    std::vector<double> cx(n), cy(n), hx(n), hy(n), radius(n), fx(n), fy(n), stiffness(n);
    std::vector<double> lastX(n, 0.0), lastY(n, 0.0), gain(n, 1.0);
    double largest = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const Box& b = graph.boxes[i];
        hx[i] = 0.5 * b.width;
        hy[i] = 0.5 * b.height;
        cx[i] = b.x + hx[i];
        cy[i] = b.y + hy[i];
        radius[i] = std::hypot(hx[i], hy[i]);
        largest = std::max(largest, radius[i]);
    }

    // Unit direction from i to j and the border gap along it.
    auto measure = [&](std::size_t i, std::size_t j, double& ux, double& uy) {
        const double dx = cx[j] - cx[i];
        const double dy = cy[j] - cy[i];
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < 1e-9) {
            TieBreakDirection(i, j, ux, uy);
        } else {
            ux = dx / d;
            uy = dy / d;
        }
        return d - BorderExtent(hx[i], hy[i], ux, uy) - BorderExtent(hx[j], hy[j], ux, uy);
    };

    NeighbourGrid grid;
    const double cell = std::max(range + 2.0 * largest, 1e-3);
    const unsigned long steps = options.iterations;
    for (unsigned long it = 0; it < steps; ++it) {
        std::fill(fx.begin(), fx.end(), 0.0);
        std::fill(fy.begin(), fy.end(), 0.0);
        std::fill(stiffness.begin(), stiffness.end(), repulsionStiffness);

        if (push > 0.0) {
            grid.Build(cx, cy, cell);
            grid.ForEachNearPair([&](std::size_t i, std::size_t j) {
                const double dx = cx[j] - cx[i];
                const double dy = cy[j] - cy[i];
                const double reach = range + radius[i] + radius[j];
                if (dx * dx + dy * dy >= reach * reach) return;
                double ux = 0.0;
                double uy = 0.0;
                const double gap = measure(i, j, ux, uy);
                if (gap >= range) return;
                const double g = std::max(gap, nearest);
                double f = push / g;
                if (gap > fadeFrom) {
                    // smoothstep from 1 at fadeFrom to 0 at the range
                    const double t = std::min((gap - fadeFrom) / (range - fadeFrom), 1.0);
                    f *= 1.0 - t * t * (3.0 - 2.0 * t);
                }
                fx[i] -= f * ux;
                fy[i] -= f * uy;
                fx[j] += f * ux;
                fy[j] += f * uy;
            });
        }
        for (const Adjacency::Link& link : adjacency.Links()) {
            double ux = 0.0;
            double uy = 0.0;
            const double gap = measure(link.a, link.b, ux, uy);
            if (gap <= 0.0) continue;
            const double f = gap * gap / k;
            stiffness[link.a] += 2.0 * gap / k;
            stiffness[link.b] += 2.0 * gap / k;
            fx[link.a] += f * ux;
            fy[link.a] += f * uy;
            fx[link.b] -= f * ux;
            fy[link.b] -= f * uy;
        }

        const double step = options.initialStep * static_cast<double>(steps - it) / static_cast<double>(steps);
        for (std::size_t i = 0; i < n; ++i) {
            const double f = std::sqrt(fx[i] * fx[i] + fy[i] * fy[i]);
            if (f == 0.0) continue;
            const double last = std::sqrt(lastX[i] * lastX[i] + lastY[i] * lastY[i]);
            if (last > 0.0) {
                const double turn = (fx[i] * lastX[i] + fy[i] * lastY[i]) / (f * last);
                if (turn > kSteady) gain[i] = std::min(gain[i] * kFaster, kMaxGain);
                else if (turn < kSwinging) gain[i] = std::max(gain[i] * kSlower, kMinGain);
            }
            lastX[i] = fx[i];
            lastY[i] = fy[i];
            const double move = std::min(gain[i] * 0.5 * f / stiffness[i], step) / f;
            cx[i] += fx[i] * move;
            cy[i] += fy[i] * move;
        }
    }

    for (std::size_t i = 0; i < n; ++i) {
        graph.boxes[i].x = cx[i] - hx[i];
        graph.boxes[i].y = cy[i] - hy[i];
    }
}

}  // namespace qor::layout::force
