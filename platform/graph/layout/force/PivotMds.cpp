#include "force/PivotMds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qor::layout::force {
namespace {

// Enough pivots that the drawing of a 10,000-node graph is indistinguishable
// from full MDS in practice; more only cost time.
constexpr std::size_t kMaxPivots = 50;
constexpr int kPowerIterations = 300;

// Hop distances from source within the component; nodes are addressed by slot.
void HopDistances(const Adjacency& adjacency, std::span<const std::size_t> nodes, const std::vector<std::size_t>& slot,
                  std::size_t source, double* dist, std::vector<std::size_t>& queue) {
    const double unreached = std::numeric_limits<double>::infinity();
    std::fill(dist, dist + nodes.size(), unreached);
    queue.clear();
    queue.push_back(source);
    dist[source] = 0.0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::size_t u = queue[head];
        for (std::size_t v : adjacency.Neighbours(nodes[u])) {
            const std::size_t s = slot[v];
            if (dist[s] != unreached) continue;
            dist[s] = dist[u] + 1.0;
            queue.push_back(s);
        }
    }
}

// Dominant eigenvector of the symmetric k x k matrix m, orthogonal to
// `against` when given; returns its eigenvalue. The start vector is a fixed
// hash of (seed, i), so the result is deterministic; the two calls need
// different seeds, or the second start has no component along the first
// eigenvalue's other eigenvectors (a cycle's two round axes).
// Removes from v its component along the unit vector against (when given).
void ProjectOut(std::vector<double>& v, const std::vector<double>* against) {
    if (against == nullptr) return;
    double dot = 0.0;
    for (std::size_t i = 0; i < v.size(); ++i) dot += v[i] * (*against)[i];
    for (std::size_t i = 0; i < v.size(); ++i) v[i] -= dot * (*against)[i];
}

// Scales v to unit length; false (v untouched) when it is zero.
bool Normalise(std::vector<double>& v) {
    double norm = 0.0;
    for (double c : v) norm += c * c;
    norm = std::sqrt(norm);
    if (norm == 0.0) return false;
    for (double& c : v) c /= norm;
    return true;
}

double PowerIteration(const std::vector<double>& m, std::size_t k, const std::vector<double>* against,
                      unsigned long long seed, std::vector<double>& v) {
    v.resize(k);
    for (std::size_t i = 0; i < k; ++i) {
        unsigned long long h = (seed + i) * 0x9E3779B97F4A7C15ULL;
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ULL;
        v[i] = static_cast<double>(h >> 11) / 9007199254740992.0 - 0.5;
    }
    std::vector<double> next(k);
    double lambda = 0.0;
    for (int it = 0; it < kPowerIterations; ++it) {
        ProjectOut(v, against);
        if (!Normalise(v)) return 0.0;
        for (std::size_t i = 0; i < k; ++i) {
            double s = 0.0;
            for (std::size_t j = 0; j < k; ++j) s += m[i * k + j] * v[j];
            next[i] = s;
        }
        double rayleigh = 0.0;
        double nextNorm = 0.0;
        for (std::size_t i = 0; i < k; ++i) {
            rayleigh += next[i] * v[i];
            nextNorm += next[i] * next[i];
        }
        nextNorm = std::sqrt(nextNorm);
        // Settled once the direction stops turning (the eigenvalue settles
        // much sooner than the vector does).
        const bool settled = nextNorm > 0.0 && std::fabs(rayleigh) >= (1.0 - 1e-12) * nextNorm;
        v.swap(next);
        lambda = rayleigh;
        if (settled) break;
    }
    ProjectOut(v, against);
    Normalise(v);
    return std::max(lambda, 0.0);
}

}  // namespace

void PivotMds(const Adjacency& adjacency, std::span<const std::size_t> nodes, double linkLength,
              std::vector<std::size_t>& slot, std::vector<double>& x, std::vector<double>& y) {
    const std::size_t m = nodes.size();
    x.assign(m, 0.0);
    y.assign(m, 0.0);
    if (m < 2) return;
    for (std::size_t i = 0; i < m; ++i) slot[nodes[i]] = i;

    // Pivots by max-min distance, starting from the smallest node: they spread
    // over the component, so the distances to them pin down every node.
    // Row p of hops holds the hops to pivot p, as integers: the centred
    // squares are worked out from them where needed, not kept, which halves
    // the memory (40 MB less on 100,000 nodes) for the same numbers.
    const std::size_t maxPivots = std::min(kMaxPivots, m);
    std::vector<std::uint32_t> hops(m * maxPivots);
    std::vector<double> column(m);
    std::vector<double> nearest(m, std::numeric_limits<double>::infinity());
    std::vector<std::size_t> queue;
    queue.reserve(m);
    std::vector<std::size_t> pivots;
    std::size_t k = 0;
    std::size_t pivot = 0;
    while (k < maxPivots) {
        HopDistances(adjacency, nodes, slot, pivot, column.data(), queue);
        for (std::size_t i = 0; i < m; ++i) hops[k * m + i] = static_cast<std::uint32_t>(column[i]);
        pivots.push_back(pivot);
        ++k;
        std::size_t farthest = 0;
        for (std::size_t i = 0; i < m; ++i) {
            nearest[i] = std::min(nearest[i], column[i]);
            if (nearest[i] > nearest[farthest]) farthest = i;
        }
        if (nearest[farthest] == 0.0) break;
        pivot = farthest;
    }
    auto squared = [&](std::size_t p, std::size_t i) {
        const auto h = static_cast<double>(hops[p * m + i]);
        return h * h;
    };

    // Double centring turns squared distances into inner products.
    std::vector<double> rowMean(m, 0.0);
    std::vector<double> colMean(k, 0.0);
    double grand = 0.0;
    for (std::size_t p = 0; p < k; ++p)
        for (std::size_t i = 0; i < m; ++i) {
            const double d = squared(p, i);
            rowMean[i] += d;
            colMean[p] += d;
        }
    for (double& r : rowMean) {
        grand += r;
        r /= static_cast<double>(k);
    }
    for (double& c : colMean) c /= static_cast<double>(m);
    grand /= static_cast<double>(m * k);
    auto centred = [&](std::size_t p, std::size_t i) {
        return -0.5 * (squared(p, i) - rowMean[i] - colMean[p] + grand);
    };
    auto centredColumn = [&](std::size_t p) {
        for (std::size_t i = 0; i < m; ++i) column[i] = centred(p, i);
    };

    std::vector<double> gram(k * k, 0.0);
    for (std::size_t p = 0; p < k; ++p) {
        centredColumn(p);
        for (std::size_t q = p; q < k; ++q) {
            double s = 0.0;
            for (std::size_t i = 0; i < m; ++i) s += column[i] * centred(q, i);
            gram[p * k + q] = s;
            gram[q * k + p] = s;
        }
    }

    std::vector<double> v1;
    std::vector<double> v2;
    const double lambda1 = PowerIteration(gram, k, nullptr, 1, v1);
    const double lambda2 = PowerIteration(gram, k, &v1, 2, v2);
    // b * v has length sigma = sqrt(lambda); classical MDS wants sqrt(sigma),
    // which keeps the two axes in their true proportion.
    const double s1 = lambda1 > 0.0 ? 1.0 / std::sqrt(std::sqrt(lambda1)) : 0.0;
    const double s2 = lambda2 > 0.0 ? 1.0 / std::sqrt(std::sqrt(lambda2)) : 0.0;
    for (std::size_t p = 0; p < k; ++p) {
        centredColumn(p);
        const double a1 = v1[p] * s1;
        const double a2 = v2[p] * s2;
        for (std::size_t i = 0; i < m; ++i) {
            x[i] += column[i] * a1;
            y[i] += column[i] * a2;
        }
    }

    // The scale that best fits the drawn distances to the graph distances
    // (hops times linkLength) over all node-pivot pairs, by least squares.
    // Fitting the links alone would crowd graphs whose MDS drawing is
    // compressed in the middle (random, expander-like graphs).
    double fit = 0.0;
    double drawn = 0.0;
    double meanX = 0.0;
    double meanY = 0.0;
    for (std::size_t i = 0; i < m; ++i) {
        meanX += x[i];
        meanY += y[i];
    }
    meanX /= static_cast<double>(m);
    meanY /= static_cast<double>(m);
    for (std::size_t p = 0; p < k; ++p) {
        const std::size_t q = pivots[p];
        for (std::size_t i = 0; i < m; ++i) {
            const double d = std::hypot(x[i] - x[q], y[i] - y[q]);
            fit += d * static_cast<double>(hops[p * m + i]) * linkLength;
            drawn += d * d;
        }
    }
    const double scale = drawn > 0.0 ? fit / drawn : 0.0;
    for (std::size_t i = 0; i < m; ++i) {
        x[i] = (x[i] - meanX) * scale;
        y[i] = (y[i] - meanY) * scale;
    }
}

}  // namespace qor::layout::force
