#include "force/P2Stress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "force/BoxGeometry.h"
#include "force/HopBatch.h"
#include "SeededRandom.h"
#include "force/SeparatingScale.h"

namespace qor::layout::force {
namespace {

// The last passes move terms by this share of the heaviest term's step
// (Zheng et al.'s epsilon): small enough to settle, large enough to finish.
constexpr double kFinalShare = 0.1;
// The step falls over this many passes (or all of them, when fewer), which is
// where Zheng et al. find the drawing converged; further passes run at the
// final step until the boxes move by less than kSettledMove links on average.
constexpr unsigned long kAnnealPasses = 30;
constexpr double kSettledMove = 0.01;
// A fresh drawing is scaled up until this share of its overlapping pairs
// come apart, by at most kMostSpread.
constexpr double kSeparatedShare = 0.9;
constexpr double kMostSpread = 4.0;
// How far, in units of a link, a box that keeps its start may drift at
// keptDrift 100: little enough that the old boxes, which came free of
// overlaps, leave overlap removal only the few the new boxes make (at 0.05,
// 10,000 boxes drifted into a crowd that had to be spread).
constexpr double kKeptDrift = 0.01;
// Normalised weighted stress up to which a start counts as a drawing
// (an earlier layout, maybe edited), not as scattered points: earlier
// layouts measure below 0.18 even for stars of hundreds of leaves, points
// scattered at random above 0.22.
constexpr double kFairStress = 0.2;
// Sampled stress weighs its drawn pairs by this share of what would make it
// an unbiased estimate of full stress: drawn pairs are noisy, and at full
// weight they shake the links out of shape (on random networks of 10,000
// boxes, 0.1 measured 6 % lower stress than 1).
constexpr double kSampledShare = 0.1;
// A box of an earlier layout whose links miss their targets by this share
// or more on average, or that has a link shorter than kOnItsParent of its
// target, is taken for one added since (see FitsItsLinks).
constexpr double kMisfit = 5.0;
constexpr double kOnItsParent = 0.05;
constexpr int kFitRounds = 2;
constexpr std::uint64_t kShuffleSeed = 0x5EED5EEDULL;

// A stress term between slots i and j: target distance d (in units of U),
// the share of its error that moves i is min(wi * eta, 1), likewise j.
struct Term {
    std::uint32_t i;
    std::uint32_t j;
    float d;
    float wi;
    float wj;
};

struct Component {
    const Adjacency& adjacency;
    const std::vector<std::size_t>& nodes;  // increasing
    const std::vector<std::size_t>& slot;   // node -> index in nodes
    const std::vector<double>& extra;       // per slot: (r_i - r) / U
    double distantWeight;                   // share, 1 = plain stress

    std::size_t Size() const { return nodes.size(); }

    // Hop distances from slot source; -1 for none (cannot happen inside one
    // component, but keeps the loop honest).
    void Hops(std::size_t source, int* dist, std::vector<std::uint32_t>& queue) const {
        std::fill(dist, dist + Size(), -1);
        queue.clear();
        queue.push_back(static_cast<std::uint32_t>(source));
        dist[source] = 0;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const std::uint32_t u = queue[head];
            for (std::size_t v : adjacency.Neighbours(nodes[u])) {
                const std::size_t s = slot[v];
                if (dist[s] >= 0) continue;
                dist[s] = dist[u] + 1;
                queue.push_back(static_cast<std::uint32_t>(s));
            }
        }
    }

    double Target(int hops, std::size_t i, std::size_t j) const {
        return static_cast<double>(hops) + extra[i] + extra[j];
    }
    double Weight(int hops, double target) const {
        return (hops > 1 ? distantWeight : 1.0) / (target * target);
    }
};

void AddTerm(std::vector<Term>& terms, std::size_t i, std::size_t j, double d, double wi, double wj) {
    if (wi <= 0.0 && wj <= 0.0) return;
    terms.push_back(Term{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), static_cast<float>(d),
                         static_cast<float>(wi), static_cast<float>(wj)});
}

std::vector<Term> ExactTerms(const Component& c) {
    const std::size_t m = c.Size();
    std::vector<Term> terms;
    terms.reserve(m * (m - 1) / 2);
    std::vector<int> dist(m);
    std::vector<std::uint32_t> queue;
    queue.reserve(m);
    for (std::size_t s = 0; s < m; ++s) {
        c.Hops(s, dist.data(), queue);
        for (std::size_t t = s + 1; t < m; ++t) {
            if (dist[t] <= 0) continue;
            const double d = c.Target(dist[t], s, t);
            const double w = c.Weight(dist[t], d);
            AddTerm(terms, s, t, d, w, w);
        }
    }
    return terms;
}

// Sparse stress: links, and every box against every pivot. A pivot's term
// for box i stands for the boxes of the pivot's region (boxes nearer to it
// than to any other pivot) up to the pivot's distance to i. (Ortmann et al.
// count only those within half that distance; counting the farther ones too
// weighs the global shape more, which measured better on sparse networks.)
std::vector<Term> SparseTerms(const Component& c, std::size_t pivotCount) {
    const std::size_t m = c.Size();
    const std::size_t k = std::clamp<std::size_t>(pivotCount, 1, m);
    std::vector<int> hops(k * m);
    std::vector<int> nearest(m, std::numeric_limits<int>::max());
    std::vector<std::size_t> region(m, 0);
    std::vector<std::size_t> pivotIndex(m, k);  // k: not a pivot
    std::vector<std::uint32_t> queue;
    queue.reserve(m);
    std::size_t pivots = 0;
    for (std::size_t next = 0; pivots < k;) {
        int* column = hops.data() + pivots * m;
        c.Hops(next, column, queue);
        pivotIndex[next] = pivots;
        std::size_t farthest = 0;
        for (std::size_t i = 0; i < m; ++i) {
            if (column[i] < nearest[i]) {
                nearest[i] = column[i];
                region[i] = pivots;
            }
            if (nearest[i] > nearest[farthest]) farthest = i;
        }
        ++pivots;
        if (nearest[farthest] == 0) break;
        next = farthest;
    }
    // within[p][h]: boxes of p's region at most h hops from p.
    std::vector<std::vector<std::uint32_t>> within(pivots);
    for (std::size_t i = 0; i < m; ++i) {
        auto& counts = within[region[i]];
        const auto h = static_cast<std::size_t>(nearest[i]);
        if (counts.size() <= h) counts.resize(h + 1, 0);
        ++counts[h];
    }
    for (auto& counts : within)
        for (std::size_t h = 1; h < counts.size(); ++h) counts[h] += counts[h - 1];
    auto represented = [&](std::size_t p, int h) {
        const auto& counts = within[p];
        const auto reach = static_cast<std::size_t>(h);
        return static_cast<double>(counts.empty() ? 0 : counts[std::min(reach, counts.size() - 1)]);
    };

    std::vector<Term> terms;
    terms.reserve(m * pivots + m * 2);
    for (std::size_t u = 0; u < m; ++u)
        for (std::size_t v : c.adjacency.Neighbours(c.nodes[u])) {
            const std::size_t s = c.slot[v];
            if (s <= u) continue;
            const double d = c.Target(1, u, s);
            AddTerm(terms, u, s, d, 1.0 / (d * d), 1.0 / (d * d));
        }
    std::vector<std::size_t> pivotSlot(pivots);
    for (std::size_t i = 0; i < m; ++i)
        if (pivotIndex[i] < pivots) pivotSlot[pivotIndex[i]] = i;
    for (std::size_t p = 0; p < pivots; ++p) {
        const std::size_t q = pivotSlot[p];
        const int* column = hops.data() + p * m;
        for (std::size_t i = 0; i < m; ++i) {
            const int h = column[i];
            if (h <= 1) continue;  // itself, or a link already in the terms
            const std::size_t other = pivotIndex[i];
            if (other < p) continue;  // a pivot pair, added from the other side
            const double d = c.Target(h, i, q);
            const double w = c.Weight(h, d);
            AddTerm(terms, i, q, d, w * represented(p, h), other < pivots ? w * represented(other, h) : 0.0);
        }
    }
    return terms;
}

SlotRows RowsOf(const Component& c) {
    SlotRows rows;
    const std::size_t m = c.Size();
    rows.offsets.reserve(m + 1);
    for (std::size_t u = 0; u < m; ++u) {
        rows.offsets.push_back(static_cast<std::uint32_t>(rows.next.size()));
        for (std::size_t v : c.adjacency.Neighbours(c.nodes[u]))
            rows.next.push_back(static_cast<std::uint32_t>(c.slot[v]));
    }
    rows.offsets.push_back(static_cast<std::uint32_t>(rows.next.size()));
    return rows;
}

// Sampled stress: the links, and every box against `partners` boxes drawn at
// random with their exact hop distances, hops from every box found 64 at a
// time. Each drawn pair stands for (m - 1) / (2 partners) pairs, an unbiased
// estimate of full stress, damped by kSampledShare (see there).
std::vector<Term> SampledTerms(const Component& c, std::size_t partners) {
    const std::size_t m = c.Size();
    const SlotRows rows = RowsOf(c);
    std::vector<Term> terms;
    terms.reserve(m * partners + rows.next.size() / 2);
    for (std::uint32_t u = 0; u < m; ++u)
        for (std::uint32_t k = rows.offsets[u]; k < rows.offsets[u + 1]; ++k) {
            const std::uint32_t s = rows.next[k];
            if (s <= u) continue;
            const double d = c.Target(1, u, s);
            AddTerm(terms, u, s, d, 1.0 / (d * d), 1.0 / (d * d));
        }
    const double share = kSampledShare * static_cast<double>(m - 1) / (2.0 * static_cast<double>(partners));
    SeededRandom random(kShuffleSeed);
    std::vector<std::uint8_t> hops;
    std::vector<std::uint32_t> sources;
    for (std::uint32_t first = 0; first < m; first += kBatch) {
        sources.clear();
        for (std::uint32_t s = first; s < m && s < first + kBatch; ++s) sources.push_back(s);
        HopsFromBatch(rows, sources, hops);
        for (std::size_t b = 0; b < sources.size(); ++b)
            for (std::size_t k = 0; k < partners; ++k) {
                const std::size_t t = random.Below(m);
                const int h = hops[t * kBatch + b];
                if (h <= 1 || h == kFar) continue;  // itself, a link, or out of reach
                const double d = c.Target(h, sources[b], t);
                const double w = share * c.Weight(h, d);
                AddTerm(terms, sources[b], t, d, w, w);
            }
    }
    return terms;
}

// The hops from slot 0 to the farthest box: half the diameter at least.
int Eccentricity(const Component& c) {
    std::vector<int> dist(c.Size());
    std::vector<std::uint32_t> queue;
    c.Hops(0, dist.data(), queue);
    return *std::max_element(dist.begin(), dist.end());
}

std::vector<Term> TermsOf(const Component& c, double farTerms) {
    const std::size_t m = c.Size();
    if (m <= kExactStressLimit) return ExactTerms(c);
    const auto perBox = static_cast<std::size_t>(std::min(farTerms, static_cast<double>(m)));
    if (m <= kSampledStressLimit && Eccentricity(c) <= kSampledReach) return SampledTerms(c, perBox);
    return SparseTerms(c, perBox);
}

// Whether slot s of an earlier layout (xy in units of U, times the layout's
// own scale) is where its links put it. A box added since, at a point of no
// meaning, misses: on its parent (a link of almost no length, which an
// overlap-free layout never has) or far off (links off their targets by
// kMisfit targets on average; in the drawing of a random network of 10,000
// boxes, 999 in 1,000 old boxes measure less). It is let go, so that it finds its place
// instead of crowding the old boxes apart.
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

// Slots whose point another slot has too: several boxes left at one point
// (all at the origin, say) were never drawn there, as an overlap-free
// earlier layout has no two boxes at one point.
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

// xy: the slots' centres, x and y interleaved (one cache line per term end).
// Kept boxes (kept[s]) are held, after every pass, within drift of their
// start. The passes run in single precision, which is a tenth faster and
// ample for centres a few hundred links apart at most.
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
    // Moves, not positions, go back: a box that did not move keeps its start
    // to the last bit.
    for (std::size_t k = 0; k < xy.size(); ++k) xy[k] += static_cast<double>(p[k]) - static_cast<double>(start[k]);
}

// How a drawing fits its terms between the slots marked in counted: its scale
// s (xy / s fits the target distances best, by weighted least squares) and
// its stress after that scaling, normalised to [0, 1].
struct Fit {
    double scale = 1.0;
    double stress = 1.0;
};

Fit FitOf(const std::vector<Term>& terms, const std::vector<double>& xy, const std::vector<bool>& counted) {
    double fit = 0.0;
    double drawn = 0.0;
    double wanted = 0.0;
    for (const Term& t : terms) {
        if (!counted[t.i] || !counted[t.j]) continue;
        const double w = std::max(t.wi, t.wj);
        const double e = std::hypot(xy[2 * t.i] - xy[2 * t.j], xy[2 * t.i + 1] - xy[2 * t.j + 1]);
        fit += w * e * t.d;
        drawn += w * e * e;
        wanted += w * static_cast<double>(t.d) * t.d;
    }
    if (fit <= 0.0) return {};
    return {drawn / fit, 1.0 - fit * fit / (drawn * wanted)};
}

}  // namespace

bool RunStress(Graph& graph, const Adjacency& adjacency, const ForceOptions& options, const std::vector<bool>& warm) {
    const std::size_t n = graph.boxes.size();
    bool earlier = false;
    if (n < 2 || options.iterations == 0) return earlier;
    std::vector<double> radius(n);
    double meanRadius = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        radius[i] = 0.5 * std::hypot(graph.boxes[i].width, graph.boxes[i].height);
        meanRadius += radius[i] / static_cast<double>(n);
    }
    const double unit = options.linkGap + 2.0 * meanRadius;

    std::vector<std::vector<std::size_t>> components(adjacency.ComponentCount());
    for (std::size_t i = 0; i < n; ++i) components[adjacency.ComponentOf()[i]].push_back(i);
    std::vector<std::size_t> slot(n);
    for (std::size_t c = 0; c < components.size(); ++c) {
        const auto& nodes = components[c];
        const std::size_t m = nodes.size();
        if (m < 2) continue;
        std::vector<double> xy(2 * m), extra(m);
        double meanX = 0.0;
        double meanY = 0.0;
        for (std::size_t s = 0; s < m; ++s) {
            const Box& b = graph.boxes[nodes[s]];
            slot[nodes[s]] = s;
            xy[2 * s] = (b.x + 0.5 * b.width) / unit;
            xy[2 * s + 1] = (b.y + 0.5 * b.height) / unit;
            meanX += xy[2 * s] / static_cast<double>(m);
            meanY += xy[2 * s + 1] / static_cast<double>(m);
            extra[s] = kSizeShare * (radius[nodes[s]] - meanRadius) / unit;
        }
        const Component component{adjacency, nodes, slot, extra, options.distantWeight / 100.0};
        std::vector<Term> terms = TermsOf(component, options.pivots);
        // A start counts as an earlier layout, to be kept, only when it is
        // already a fair drawing of the component; points scattered at random
        // are refined freely. Boxes added since, at points of no meaning, are
        // found by a fit and left out of the next (their points skew the
        // scale, so twice); an earlier layout is most of its component,
        // though.
        std::vector<bool> fits(m, true);
        Fit start;
        std::size_t fitting = 0;
        const std::vector<bool> shared = warm[c] ? SharedPoints(xy) : std::vector<bool>(m, false);
        for (int round = 0; warm[c] && round < kFitRounds; ++round) {
            start = FitOf(terms, xy, fits);
            fitting = 0;
            for (std::size_t s = 0; s < m; ++s) {
                fits[s] = !shared[s] && FitsItsLinks(component, xy, start.scale, s);
                fitting += fits[s] ? 1 : 0;
            }
        }
        if (warm[c]) start = FitOf(terms, xy, fits);
        const bool kept = warm[c] && 2 * fitting >= m && start.stress <= kFairStress;
        earlier = earlier || kept;
        const double own = kept ? start.scale : 1.0;
        for (double& v : xy) v /= own;
        std::vector<bool> held(m, false);
        for (std::size_t s = 0; s < m; ++s)
            held[s] = kept && graph.boxes[nodes[s]].placed && fits[s];
        Descend(terms, xy, held, kKeptDrift * options.keptDrift / 100.0, options.iterations);
        for (double& v : xy) v *= own;
        // A fresh drawing goes back to where its start was; a kept one is
        // anchored by its old boxes already.
        double afterX = kept ? meanX : 0.0;
        double afterY = kept ? meanY : 0.0;
        for (std::size_t s = 0; !kept && s < m; ++s) {
            afterX += xy[2 * s] / static_cast<double>(m);
            afterY += xy[2 * s + 1] / static_cast<double>(m);
        }
        std::vector<double> cx(m), cy(m), hx(m), hy(m);
        for (std::size_t s = 0; s < m; ++s) {
            const Box& b = graph.boxes[nodes[s]];
            cx[s] = (xy[2 * s] - afterX) * unit;
            cy[s] = (xy[2 * s + 1] - afterY) * unit;
            hx[s] = 0.5 * b.width;
            hy[s] = 0.5 * b.height;
        }
        // Kept drawings keep their scale, or every old box would move.
        const double spread =
            kept ? 1.0 : SeparatingScale(cx, cy, hx, hy, options.minGap, kSeparatedShare, kMostSpread);
        for (std::size_t s = 0; s < m; ++s) {
            Box& b = graph.boxes[nodes[s]];
            b.x = cx[s] * spread + meanX * unit - hx[s];
            b.y = cy[s] * spread + meanY * unit - hy[s];
        }
    }
    return earlier;
}

}  // namespace qor::layout::force
