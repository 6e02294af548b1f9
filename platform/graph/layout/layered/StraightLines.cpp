#include "layered/StraightLines.h"

#include <algorithm>
#include <utility>

#include "SegmentClip.h"

namespace qor::layout {
namespace {

constexpr double kShrink = 0.5;

double CentreY(const LayeredNode& n) { return n.y + n.height / 2.0; }

}  // namespace

std::vector<double> LineX(const LayeredGraph& g) {
    std::vector<double> x(g.nodes.size());
    for (std::size_t top = 0; top < g.nodes.size(); ++top) {
        if (g.nodes[top].IsDummy()) continue;
        x[top] = g.nodes[top].x;
        for (const Arc& first : g.down[top]) {
            const std::size_t end = g.LineEnd(first.node);
            const LayeredNode& a = g.nodes[top];
            const LayeredNode& b = g.nodes[end];
            for (std::size_t d = first.node; d != end; d = g.Next(d)) {
                const double t = (CentreY(g.nodes[d]) - CentreY(a)) / (CentreY(b) - CentreY(a));
                x[d] = a.x + t * (b.x - a.x);
            }
        }
    }
    return x;
}

std::uint64_t StraightLineCrossings(const LayeredGraph& g) {
    const std::vector<double> x = LineX(g);
    struct Piece {
        double top;
        double bottom;
        std::uint64_t weight;
    };
    std::vector<Piece> pieces;
    std::vector<double> bottoms;
    std::vector<std::uint64_t> tree;  // Fenwick tree of weights over bottom ranks
    std::uint64_t crossings = 0;
    for (std::size_t k = 0; k + 1 < g.layers.size(); ++k) {
        pieces.clear();
        for (std::size_t u : g.layers[k]) {
            for (const Arc& a : g.down[u]) pieces.push_back(Piece{x[u], x[a.node], a.weight});
        }
        std::sort(pieces.begin(), pieces.end(),
                  [](const Piece& p, const Piece& q) { return p.top != q.top ? p.top < q.top : p.bottom < q.bottom; });
        bottoms.clear();
        for (const Piece& p : pieces) bottoms.push_back(p.bottom);
        std::sort(bottoms.begin(), bottoms.end());
        bottoms.erase(std::unique(bottoms.begin(), bottoms.end()), bottoms.end());
        tree.assign(bottoms.size() + 1, 0);
        std::uint64_t seen = 0;
        // Pieces of one upper point enter together, after all of them are
        // counted, so that meeting there is no crossing.
        for (std::size_t i = 0; i < pieces.size();) {
            std::size_t j = i;
            for (; j < pieces.size() && pieces[j].top == pieces[i].top; ++j) {
                const std::size_t rank = static_cast<std::size_t>(
                    std::upper_bound(bottoms.begin(), bottoms.end(), pieces[j].bottom) - bottoms.begin());
                std::uint64_t notAfter = 0;  // weight seen ending at or left of this bottom
                for (std::size_t r = rank; r > 0; r -= r & (~r + 1)) notAfter += tree[r];
                crossings += pieces[j].weight * (seen - notAfter);
            }
            for (; i < j; ++i) {
                const std::size_t rank = static_cast<std::size_t>(
                    std::upper_bound(bottoms.begin(), bottoms.end(), pieces[i].bottom) - bottoms.begin());
                for (std::size_t r = rank; r < tree.size(); r += r & (~r + 1)) tree[r] += pieces[i].weight;
                seen += pieces[i].weight;
            }
        }
    }
    // Two lines that cross right on a middle line, where both pass through
    // dummies, tie there and in neither band count as inverted: each such
    // pair crosses when its order above and below that point differ.
    std::vector<std::size_t> dummies;
    for (const std::vector<std::size_t>& layer : g.layers) {
        dummies.clear();
        for (std::size_t v : layer) {
            if (g.nodes[v].IsDummy()) dummies.push_back(v);
        }
        std::sort(dummies.begin(), dummies.end(), [&x](std::size_t a, std::size_t b) { return x[a] < x[b]; });
        for (std::size_t i = 0; i < dummies.size(); ++i) {
            for (std::size_t j = i + 1; j < dummies.size() && x[dummies[j]] == x[dummies[i]]; ++j) {
                const Arc& aboveI = g.up[dummies[i]].front();
                const Arc& aboveJ = g.up[dummies[j]].front();
                const double upI = x[aboveI.node];
                const double upJ = x[aboveJ.node];
                const double downI = x[g.Next(dummies[i])];
                const double downJ = x[g.Next(dummies[j])];
                if ((upI < upJ && downI > downJ) || (upI > upJ && downI < downJ)) {
                    crossings += aboveI.weight * aboveJ.weight;
                }
            }
        }
    }
    return crossings;
}

namespace {

// Calls hit(top, end, box, weight) for every box a line's segment enters.
template <class Hit>
void VisitHits(const LayeredGraph& g, Hit&& hit) {
    // Boxes of each layer in order (so by x), and half the widest and the
    // tallest: the band the layer's boxes fill around its centre line.
    std::vector<std::vector<std::size_t>> boxes(g.layers.size());
    std::vector<double> halfWidest(g.layers.size(), 0.0);
    std::vector<double> halfTallest(g.layers.size(), 0.0);
    for (std::size_t k = 0; k < g.layers.size(); ++k) {
        for (std::size_t v : g.layers[k]) {
            if (g.nodes[v].IsDummy()) continue;
            boxes[k].push_back(v);
            halfWidest[k] = std::max(halfWidest[k], g.nodes[v].width / 2.0);
            halfTallest[k] = std::max(halfTallest[k], g.nodes[v].height / 2.0);
        }
    }
    for (std::size_t top = 0; top < g.nodes.size(); ++top) {
        if (g.nodes[top].IsDummy()) continue;
        for (const Arc& first : g.down[top]) {
            const std::size_t end = g.LineEnd(first.node);
            const LayeredNode& a = g.nodes[top];
            const LayeredNode& b = g.nodes[end];
            const double ay = CentreY(a);
            const double by = CentreY(b);
            for (std::size_t k = a.layer; k <= b.layer; ++k) {
                if (boxes[k].empty()) continue;
                // Where the segment is while level with this layer's centre
                // line, give or take the tallest box: its x there, widened
                // by the widest half box, bounds the boxes it can touch.
                const double cy = CentreY(g.nodes[boxes[k].front()]);
                const double y0 = std::max(ay, cy - halfTallest[k]);
                const double y1 = std::min(by, cy + halfTallest[k]);
                const double x0 = a.x + (b.x - a.x) * (y0 - ay) / (by - ay);
                const double x1 = a.x + (b.x - a.x) * (y1 - ay) / (by - ay);
                const double lo = std::min(x0, x1) - halfWidest[k];
                const double hi = std::max(x0, x1) + halfWidest[k];
                auto it = std::lower_bound(boxes[k].begin(), boxes[k].end(), lo,
                                           [&g](std::size_t v, double x) { return g.nodes[v].x < x; });
                for (; it != boxes[k].end() && g.nodes[*it].x <= hi; ++it) {
                    if (*it == top || *it == end) continue;
                    const LayeredNode& c = g.nodes[*it];
                    if (SegmentEntersBox(a.x, ay, b.x, by, c.x - c.width / 2.0 + kShrink, c.y + kShrink,
                                         c.x + c.width / 2.0 - kShrink, c.y + c.height - kShrink)) {
                        hit(top, end, *it, first.weight);
                    }
                }
            }
        }
    }
}

}  // namespace

std::uint64_t StraightLineHits(const LayeredGraph& g) {
    std::uint64_t hits = 0;
    VisitHits(g, [&hits](std::size_t, std::size_t, std::size_t, std::uint64_t weight) { hits += weight; });
    return hits;
}

std::vector<LineHit> StraightLineHitList(const LayeredGraph& g) {
    std::vector<LineHit> hits;
    VisitHits(g, [&hits](std::size_t top, std::size_t end, std::size_t box, std::uint64_t weight) {
        hits.push_back(LineHit{top, end, box, weight});
    });
    return hits;
}

double DrawingCost(const LayeredGraph& graph) {
    return static_cast<double>(StraightLineCrossings(graph)) + kHitCost * static_cast<double>(StraightLineHits(graph));
}

}  // namespace qor::layout
