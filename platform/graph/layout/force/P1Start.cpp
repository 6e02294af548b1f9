#include "force/P1Start.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "force/BoxGeometry.h"
#include "force/PivotMds.h"

namespace qor::layout::force {
namespace {

constexpr double kGoldenAngle = 2.399963229728653;
// Variance (canvas units squared) below which a set of centres counts as one
// point.
constexpr double kCoincidentVariance = 1e-6;
constexpr double kJitter = 0.05;

bool Usable(const Box& box) { return box.placed && std::isfinite(box.x) && std::isfinite(box.y); }

struct Spread {
    double meanX = 0.0;
    double meanY = 0.0;
    bool degenerate = false;
};

// point(i, x, y) gives the point of node i.
template <typename Point>
Spread MeasureOne(const std::vector<std::size_t>& nodes, Point point) {
    Spread s;
    const double count = static_cast<double>(nodes.size());
    if (nodes.empty()) return s;
    for (std::size_t i : nodes) {
        double x = 0.0, y = 0.0;
        point(i, x, y);
        s.meanX += x;
        s.meanY += y;
    }
    s.meanX /= count;
    s.meanY /= count;
    double sxx = 0.0;
    double syy = 0.0;
    double sxy = 0.0;
    for (std::size_t i : nodes) {
        double x = 0.0, y = 0.0;
        point(i, x, y);
        const double dx = x - s.meanX;
        const double dy = y - s.meanY;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    sxx /= count;
    syy /= count;
    sxy /= count;
    const double half = 0.5 * (sxx + syy);
    const double root = std::sqrt(0.25 * (sxx - syy) * (sxx - syy) + sxy * sxy);
    const double larger = half + root;
    const double smaller = std::max(half - root, 0.0);
    if (count >= 2.0 && larger <= kCoincidentVariance)
        s.degenerate = true;
    else if (count >= 3.0)
        s.degenerate = std::sqrt(smaller / larger) < kMinStartFlatness;
    return s;
}

// Centres and top-left corners are both judged: boxes of different sizes
// seeded by their corners on one line have centres only nearly on a line,
// and the spring model would keep that sliver.
Spread Measure(const std::vector<std::size_t>& nodes, const std::vector<double>& cx, const std::vector<double>& cy,
               const std::vector<double>& hx, const std::vector<double>& hy) {
    Spread s = MeasureOne(nodes, [&](std::size_t i, double& x, double& y) {
        x = cx[i];
        y = cy[i];
    });
    s.degenerate = s.degenerate || MeasureOne(nodes, [&](std::size_t i, double& x, double& y) {
                                       x = cx[i] - hx[i];
                                       y = cy[i] - hy[i];
                                   }).degenerate;
    return s;
}

struct Layout {
    const Adjacency& adjacency;
    double gap;   // linkGap
    double unit;  // centre distance of a mean link: linkGap + mean diagonal
    std::vector<double> cx, cy, hx, hy;
    std::vector<std::vector<std::size_t>> components;
};

// Unplaced boxes of anchored components, breadth first from the usable ones:
// one linked neighbour positioned puts a box on a sunflower spiral around it,
// away from the component's usable centroid; several put it between them.
void Propagate(Layout& l, std::vector<bool>& positioned, const std::vector<Spread>& anchorOf) {
    const std::size_t n = positioned.size();
    std::vector<std::size_t> queue;
    for (std::size_t i = 0; i < n; ++i)
        if (positioned[i]) queue.push_back(i);
    std::vector<unsigned> children(n, 0);
    const auto& componentOf = l.adjacency.ComponentOf();
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::size_t u = queue[head];
        const Spread& anchor = anchorOf[componentOf[u]];
        const double ox = l.cx[u] - anchor.meanX;
        const double oy = l.cy[u] - anchor.meanY;
        const double base = (ox * ox + oy * oy > 1e-12) ? std::atan2(oy, ox) : 0.0;
        for (std::size_t v : l.adjacency.Neighbours(u)) {
            if (positioned[v]) continue;
            const unsigned j = children[u]++;
            const double ux = std::cos(base + kGoldenAngle * j);
            const double uy = std::sin(base + kGoldenAngle * j);
            double mx = 0.0;
            double my = 0.0;
            double count = 0.0;
            for (std::size_t w : l.adjacency.Neighbours(v))
                if (positioned[w]) {
                    mx += l.cx[w];
                    my += l.cy[w];
                    count += 1.0;
                }
            if (count > 1.0) {
                l.cx[v] = mx / count + ux * 0.25 * l.gap;
                l.cy[v] = my / count + uy * 0.25 * l.gap;
            } else {
                const double reach =
                    (l.gap + BorderExtent(l.hx[u], l.hy[u], ux, uy) + BorderExtent(l.hx[v], l.hy[v], ux, uy)) *
                    std::sqrt(1.0 + j / 3.0);
                l.cx[v] = l.cx[u] + ux * reach;
                l.cy[v] = l.cy[u] + uy * reach;
            }
            positioned[v] = true;
            queue.push_back(v);
        }
    }
}

void Redraw(Layout& l, std::size_t component, std::vector<std::size_t>& slot) {
    const auto& nodes = l.components[component];
    std::vector<double> x;
    std::vector<double> y;
    PivotMds(l.adjacency, nodes, l.unit, slot, x, y);
    // A seeded jitter of a few percent of a link: MDS draws some graphs
    // exactly flat or with twins at one point (a star's leaves), and stress
    // cannot leave a line it starts on.
    // The jitter is centred, so the drawing stays centred on (0, 0).
    std::vector<double> jx(nodes.size()), jy(nodes.size());
    double meanX = 0.0;
    double meanY = 0.0;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        TieBreakDirection(nodes[k], nodes[k] + 1, jx[k], jy[k]);
        meanX += jx[k] / static_cast<double>(nodes.size());
        meanY += jy[k] / static_cast<double>(nodes.size());
    }
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        l.cx[nodes[k]] = x[k] + kJitter * l.unit * (jx[k] - meanX);
        l.cy[nodes[k]] = y[k] + kJitter * l.unit * (jy[k] - meanY);
    }
}

struct Bounds {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    void Add(const Layout& l, std::size_t i) {
        minX = std::min(minX, l.cx[i] - l.hx[i]);
        minY = std::min(minY, l.cy[i] - l.hy[i]);
        maxX = std::max(maxX, l.cx[i] + l.hx[i]);
        maxY = std::max(maxY, l.cy[i] + l.hy[i]);
    }
    bool Empty() const { return minX > maxX; }
};

// Shelf packing, tallest first, into rows about as wide as the packing is
// tall; the packed components' top-left corner ends at (0, 0).
Bounds Pack(Layout& l, const std::vector<std::size_t>& packed) {
    std::vector<Bounds> bounds(l.components.size());
    double area = 0.0;
    double widest = 0.0;
    for (std::size_t c : packed) {
        for (std::size_t i : l.components[c]) bounds[c].Add(l, i);
        const double w = bounds[c].maxX - bounds[c].minX;
        area += (w + l.gap) * (bounds[c].maxY - bounds[c].minY + l.gap);
        widest = std::max(widest, w);
    }
    std::vector<std::size_t> order = packed;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return bounds[a].maxY - bounds[a].minY > bounds[b].maxY - bounds[b].minY;
    });
    const double rowWidth = std::max(widest, std::sqrt(area));
    double x = 0.0;
    double y = 0.0;
    double rowHeight = 0.0;
    Bounds all;
    for (std::size_t c : order) {
        const double w = bounds[c].maxX - bounds[c].minX;
        const double h = bounds[c].maxY - bounds[c].minY;
        if (x > 0.0 && x + w > rowWidth) {
            y += rowHeight + l.gap;
            x = 0.0;
            rowHeight = 0.0;
        }
        for (std::size_t i : l.components[c]) {
            l.cx[i] += x - bounds[c].minX;
            l.cy[i] += y - bounds[c].minY;
            all.Add(l, i);
        }
        x += w + l.gap;
        rowHeight = std::max(rowHeight, h);
    }
    return all;
}

}  // namespace

std::vector<bool> PlaceStart(Graph& graph, const Adjacency& adjacency, const ForceOptions& options) {
    const std::size_t n = graph.boxes.size();
    std::vector<bool> warm(adjacency.ComponentCount(), false);
    if (n == 0) return warm;
    double diagonal = 0.0;
    for (const Box& b : graph.boxes) diagonal += std::hypot(b.width, b.height) / static_cast<double>(n);
    Layout l{adjacency, options.linkGap, options.linkGap + diagonal, {}, {}, {}, {}, {}};
    l.cx.assign(n, 0.0);
    l.cy.assign(n, 0.0);
    l.hx.resize(n);
    l.hy.resize(n);
    l.components.resize(adjacency.ComponentCount());
    std::vector<bool> positioned(n, false);
    std::vector<bool> anchored(adjacency.ComponentCount(), false);
    for (std::size_t i = 0; i < n; ++i) {
        const Box& b = graph.boxes[i];
        l.hx[i] = 0.5 * b.width;
        l.hy[i] = 0.5 * b.height;
        l.components[adjacency.ComponentOf()[i]].push_back(i);
        if (!Usable(b)) continue;
        l.cx[i] = b.x + l.hx[i];
        l.cy[i] = b.y + l.hy[i];
        positioned[i] = true;
        anchored[adjacency.ComponentOf()[i]] = true;
    }

    // Degeneracy is judged on the caller's points only: the ones propagated
    // from them are ours and may well lie on a line (a chain from one box).
    std::vector<std::vector<std::size_t>> usable(l.components.size());
    std::vector<std::size_t> allUsable;
    for (std::size_t i = 0; i < n; ++i)
        if (positioned[i]) {
            usable[adjacency.ComponentOf()[i]].push_back(i);
            allUsable.push_back(i);
        }
    std::vector<Spread> spread(l.components.size());
    std::size_t anchoredCount = 0;
    for (std::size_t c = 0; c < l.components.size(); ++c) {
        spread[c] = Measure(usable[c], l.cx, l.cy, l.hx, l.hy);
        anchoredCount += anchored[c] ? 1 : 0;
    }
    const Spread whole = Measure(allUsable, l.cx, l.cy, l.hx, l.hy);
    const bool allDegenerate = anchoredCount >= 2 && whole.degenerate;
    Propagate(l, positioned, spread);

    std::vector<std::size_t> slot(n);
    std::vector<std::size_t> packed;
    Bounds anchoredBounds;
    for (std::size_t c = 0; c < l.components.size(); ++c) {
        if (!anchored[c] || allDegenerate) {
            Redraw(l, c, slot);
            packed.push_back(c);
            continue;
        }
        if (spread[c].degenerate) {
            Redraw(l, c, slot);
            for (std::size_t i : l.components[c]) {
                l.cx[i] += spread[c].meanX;
                l.cy[i] += spread[c].meanY;
            }
        }
        for (std::size_t i : l.components[c]) anchoredBounds.Add(l, i);
    }

    if (!packed.empty()) {
        const Bounds p = Pack(l, packed);
        double dx = 0.0;
        double dy = 0.0;
        if (!anchoredBounds.Empty()) {
            dx = anchoredBounds.maxX + l.gap;
            dy = anchoredBounds.minY;
        } else if (allDegenerate) {
            dx = whole.meanX - 0.5 * (p.minX + p.maxX);
            dy = whole.meanY - 0.5 * (p.minY + p.maxY);
        }
        for (std::size_t c : packed)
            for (std::size_t i : l.components[c]) {
                l.cx[i] += dx;
                l.cy[i] += dy;
            }
    }

    // Boxes that keep their start keep it bit for bit: going through the
    // centre and back could round.
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t c = adjacency.ComponentOf()[i];
        if (Usable(graph.boxes[i]) && anchored[c] && !allDegenerate && !spread[c].degenerate) continue;
        graph.boxes[i].x = l.cx[i] - l.hx[i];
        graph.boxes[i].y = l.cy[i] - l.hy[i];
    }
    for (std::size_t c = 0; c < l.components.size(); ++c)
        warm[c] = anchored[c] && !allDegenerate && !spread[c].degenerate &&
                  2 * usable[c].size() >= l.components[c].size();
    return warm;
}

}  // namespace qor::layout::force
