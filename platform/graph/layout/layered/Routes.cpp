#include "layered/Routes.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

namespace qor::layout {
namespace {

struct Band {
    double top = std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();
};

std::vector<Band> Bands(const LayeredGraph& g) {
    std::vector<Band> bands(g.layers.size());
    for (const LayeredNode& n : g.nodes) {
        Band& b = bands[n.layer];
        b.top = std::min(b.top, n.y);
        b.bottom = std::max(b.bottom, n.y + n.height);
    }
    return bands;
}

// The chain of every arc down from a box, by the box it ends at: parallel
// edges share one (MakeLayeredGraph merged them).
class Chains {
public:
    explicit Chains(const LayeredGraph& g) : _FirstBelow(g.nodes.size()) {
        for (std::size_t top = 0; top < g.nodes.size(); ++top) {
            if (g.nodes[top].IsDummy()) continue;
            for (const Arc& a : g.down[top]) _FirstBelow[top].emplace_back(g.LineEnd(a.node), a.node);
            std::sort(_FirstBelow[top].begin(), _FirstBelow[top].end());
        }
    }

    // Appends the dummies between box `from` and box `to`, in the order a
    // route from `from` meets them.
    void AppendBetween(const LayeredGraph& g, std::size_t from, std::size_t to, std::vector<std::size_t>& out) const {
        const bool down = g.nodes[from].layer < g.nodes[to].layer;
        const std::size_t upper = down ? from : to;
        const std::size_t lower = down ? to : from;
        const auto& ends = _FirstBelow[upper];
        const auto it = std::lower_bound(ends.begin(), ends.end(), std::make_pair(lower, std::size_t{0}));
        const std::size_t start = out.size();
        for (std::size_t d = it->second; d != lower; d = g.Next(d)) out.push_back(d);
        if (!down) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
    }

private:
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> _FirstBelow;  // (end box, first node) by box
};

// A route's end on a box's edge, in the order of the spread.
struct End {
    double next;  // where the route passes next
    double far;   // its other end box's centre
    std::size_t edge;
    std::size_t side;  // 0 at the from box, 1 at the to box

    friend bool operator<(const End& a, const End& b) {
        return std::tie(a.next, a.far, a.edge, a.side) < std::tie(b.next, b.far, b.edge, b.side);
    }
};

}  // namespace

ComponentRoutes RouteEdges(const LayeredGraph& g, const RoutePlan& plan, const Graph& component) {
    const std::size_t edgeCount = component.edges.size();
    const std::size_t boxCount = component.boxes.size();
    const std::vector<Band> bands = Bands(g);
    const Chains chains(g);
    // Where a route passes a node that is not one of its end boxes.
    auto lineX = [&](std::size_t v) {
        const LayeredNode& n = g.nodes[v];
        return n.IsDummy() || v < boxCount ? n.x : n.x - n.width / 2.0;
    };

    // Every route's nodes, from its from box to its to box.
    std::vector<std::vector<std::size_t>> visits(edgeCount);
    for (std::size_t i = 0; i < edgeCount; ++i) {
        const std::vector<std::size_t>& stops = plan.stops[i];
        if (stops.empty()) continue;
        std::vector<std::size_t>& seq = visits[i];
        seq.push_back(stops.front());
        for (std::size_t s = 1; s < stops.size(); ++s) {
            chains.AppendBetween(g, stops[s - 1], stops[s], seq);
            seq.push_back(stops[s]);
        }
    }

    // End points spread along the edges of the boxes: slot x by (edge, end).
    std::vector<std::vector<End>> bottom(boxCount);
    std::vector<std::vector<End>> top(boxCount);
    for (std::size_t i = 0; i < edgeCount; ++i) {
        const std::vector<std::size_t>& seq = visits[i];
        if (seq.empty()) continue;
        for (std::size_t side : {std::size_t{0}, std::size_t{1}}) {
            const std::size_t box = side == 0 ? seq.front() : seq.back();
            const std::size_t near = side == 0 ? seq[1] : seq[seq.size() - 2];
            const std::size_t far = side == 0 ? seq.back() : seq.front();
            const End end{lineX(near), g.nodes[far].x, i, side};
            (g.nodes[near].layer > g.nodes[box].layer ? bottom : top)[box].push_back(end);
        }
    }
    std::vector<double> slotX(2 * edgeCount, 0.0);
    for (std::vector<std::vector<End>>* edgeOfBox : {&bottom, &top}) {
        for (std::size_t box = 0; box < boxCount; ++box) {
            std::vector<End>& ends = (*edgeOfBox)[box];
            std::sort(ends.begin(), ends.end());
            const LayeredNode& n = g.nodes[box];
            for (std::size_t j = 0; j < ends.size(); ++j) {
                slotX[2 * ends[j].edge + ends[j].side] =
                    n.x - n.width / 2.0 + n.width * static_cast<double>(j + 1) / static_cast<double>(ends.size() + 1);
            }
        }
    }

    ComponentRoutes out;
    out.routes.resize(edgeCount);
    out.labels.resize(edgeCount);
    for (std::size_t i = 0; i < edgeCount; ++i) {
        const std::vector<std::size_t>& seq = visits[i];
        if (seq.empty()) continue;
        std::vector<Point>& route = out.routes[i];
        auto add = [&route](double x, double y) {
            if (route.empty() || route.back() != Point{x, y}) route.push_back(Point{x, y});
        };
        auto below = [&g](std::size_t a, std::size_t b) { return g.nodes[b].layer > g.nodes[a].layer; };
        const LayeredNode& from = g.nodes[seq.front()];
        const Band& fromBand = bands[from.layer];
        if (below(seq[0], seq[1])) {
            add(slotX[2 * i], from.y + from.height);
            add(slotX[2 * i], fromBand.bottom);
        } else {
            add(slotX[2 * i], from.y);
            add(slotX[2 * i], fromBand.top);
        }
        for (std::size_t k = 1; k + 1 < seq.size(); ++k) {
            const Band& band = bands[g.nodes[seq[k]].layer];
            const double x = lineX(seq[k]);
            add(x, below(seq[k - 1], seq[k]) ? band.top : band.bottom);
            add(x, below(seq[k], seq[k + 1]) ? band.bottom : band.top);
        }
        const LayeredNode& to = g.nodes[seq.back()];
        const Band& toBand = bands[to.layer];
        if (below(seq[seq.size() - 2], seq.back())) {
            add(slotX[2 * i + 1], toBand.top);
            add(slotX[2 * i + 1], to.y);
        } else {
            add(slotX[2 * i + 1], toBand.bottom);
            add(slotX[2 * i + 1], to.y + to.height);
        }
        if (plan.label[i] != RoutePlan::kNone) {
            const LayeredNode& label = g.nodes[plan.label[i]];
            out.labels[i] = Point{label.x - label.width / 2.0 + kLabelMargin, label.y};
        }
    }
    return out;
}

}  // namespace qor::layout
