#include "layered/P4Coordinates.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "layered/BrandesKoepf.h"
#include "layered/MedianPull.h"
#include "layered/StraightLines.h"

namespace qor::layout {
namespace {

constexpr int kStraighteningRounds = 8;
// Sweeps down and up that draw the layers together: random DAGs of 1,000
// boxes stop narrowing after about 20.
constexpr int kPullRounds = 20;
// How much more a dummy point insists on its straight-line target than a box
// on staying put: boxes give way, so the straight line finds a gap.
constexpr double kDummyWeight = 8.0;
// An anchored box all but holds its anchor: only a block it cannot leave
// without breaking a separation moves it.
constexpr double kAnchorWeight = 1.0e5;
// Clearance kept between a line and a neighbour's corner, beyond touching.
constexpr double kCornerMargin = 1.0;
// The corner room limit of a drawing that makes none.
constexpr double kNoRoom = -1.0;
// Nodes plus arcs of the largest layered graph drawn all ways: a few hundred
// boxes; from random DAGs of 1,000 boxes and 1,500 edges (about 4,000 nodes
// and arcs) on, one way alone has drawn as well.
constexpr std::size_t kAllWaysSize = 2'000;
// Nodes plus arcs of the largest layered graph also pulled by medians after
// drawing it together: random DAGs of 5,000 boxes (about 30,000) take 0.1 s
// more for it; 100,000 boxes and 150,000 links would take 7 s instead of 11.
constexpr std::size_t kMedianPullSize = 60'000;
// What a box moved off its anchor costs when choosing between drawings: more
// than any number of crossings.
constexpr double kMoveCost = 1.0e12;
// What width costs when choosing between the ways, in crossings per node
// of the layered graph and unit of ln(width / narrowest width): a drawing
// e times as wide as the narrowest costs kWidthCost crossings per node, so
// the room a small drawing needs at its corners stays cheap next to its
// few crossings, and Brandes-Köpf's packing, twice as wide as pulled
// together, is not bought for a crossing on a large one (LAYERED_NOTES).
constexpr double kWidthCost = 0.12;
// Corner room is also tried granting only the gaps that need at most these
// many node gaps of it: where lines fan out from a hub, each gap outwards
// needs more room than the one before, and clearing the inner ones buys
// most of the hits for a fraction of the width (a star of 26 boxes each
// side: all 52 lines clear at 2.6 times the width, 26 at 1.5).
constexpr double kRoomLimits[] = {2.0, 4.0, 8.0};
// How much wider than the same start drawn without corner room a drawing
// with it may be: on the examples, room that widened a drawing more bought
// a few hits for a drawing up to 2.6 times dot's area (LAYERED_NOTES).
constexpr double kRoomWidening = 1.4;

void AssignY(LayeredGraph& g, const LayeredOptions& options) {
    double top = 0.0;
    for (const std::vector<std::size_t>& layer : g.layers) {
        double height = 0.0;
        for (std::size_t v : layer) {
            height = std::max(height, g.nodes[v].height);
        }
        for (std::size_t v : layer) {
            g.nodes[v].y = top + (height - g.nodes[v].height) / 2.0;
        }
        top += height + options.layerGap;
    }
}

double Separation(const LayeredGraph& g, std::size_t a, std::size_t b, const LayeredOptions& options) {
    return (g.nodes[a].width + g.nodes[b].width) / 2.0 + options.nodeGap;
}

// Places one layer as close as the separations allow to the targets, in the
// weighted least-squares sense. With offsets o_i (the packed positions),
// x_i = o_i + y_i and the separations become y non-decreasing; the fit of y
// to (target - o) is then pooled block by block (pool-adjacent-violators),
// exact in linear time.
//
// With `leastMoves` the fit is in the weighted least-absolute sense instead,
// each pooled block at the weighted median of its members: a node that needs
// room then pushes the lighter side of its block all the way rather than both
// sides half way, so fewer anchored boxes move. Pooling then merges sorted
// runs, quadratic at worst, which the few anchored layouts of a view afford.
//
// `extra` is room each node keeps to its right neighbour on top of the
// separation (see CornerRoom), by node. A `loose` node takes no room: it goes
// straight to its target and the others are placed as if it were not there.
void PlaceLayer(LayeredGraph& g, std::size_t layerIndex, const std::vector<double>& target,
                const std::vector<double>& weight, const LayeredOptions& options, bool leastMoves,
                const std::vector<double>& extra, const std::vector<char>& loose) {
    std::vector<std::size_t> layer;
    layer.reserve(g.layers[layerIndex].size());
    for (const std::size_t v : g.layers[layerIndex]) {
        if (loose[v]) {
            g.nodes[v].x = target[v];
        } else {
            layer.push_back(v);
        }
    }
    struct Block {
        double weight;
        double weightedSum;
        std::size_t count;
        std::vector<std::pair<double, double>> members;  // value, weight, by value; least-absolute fit only
        double level;

        void Settle(bool median) {
            if (!median) {
                level = weightedSum / weight;
                return;
            }
            double seen = 0.0;
            for (const auto& [value, w] : members) {
                seen += w;
                level = value;
                if (2.0 * seen >= weight) return;
            }
        }
    };
    std::vector<Block> blocks;
    blocks.reserve(layer.size());
    double offset = 0.0;
    for (std::size_t i = 0; i < layer.size(); ++i) {
        const std::size_t v = layer[i];
        if (i > 0) {
            offset += Separation(g, layer[i - 1], v, options) + extra[layer[i - 1]];
        }
        const double value = target[v] - offset;
        Block b{weight[v], weight[v] * value, 1, {}, value};
        if (leastMoves) b.members.emplace_back(value, weight[v]);
        while (!blocks.empty() && blocks.back().level >= b.level) {
            Block& last = blocks.back();
            b.weight += last.weight;
            b.weightedSum += last.weightedSum;
            b.count += last.count;
            if (leastMoves) {
                const auto middle = last.members.size();
                last.members.insert(last.members.end(), b.members.begin(), b.members.end());
                std::inplace_merge(last.members.begin(), last.members.begin() + static_cast<std::ptrdiff_t>(middle),
                                   last.members.end());
                b.members = std::move(last.members);
            }
            b.Settle(leastMoves);
            blocks.pop_back();
        }
        blocks.push_back(std::move(b));
    }
    offset = 0.0;
    std::size_t i = 0;
    for (const Block& b : blocks) {
        for (std::size_t end = i + b.count; i < end; ++i) {
            if (i > 0) {
                offset += Separation(g, layer[i - 1], layer[i], options) + extra[layer[i - 1]];
            }
            g.nodes[layer[i]].x = offset + b.level;
        }
    }
}

// The room, beyond the separation, that each node needs to its right
// neighbour so that no straight line from either box passes through the
// other's corner: a line leaving a box's centre with slope s (horizontal per
// vertical) is level with the neighbour's box, which shares its centre line,
// for half that box's height, and so reaches s * height / 2 sideways there.
// A gap that needs more than `limit` gets none.
void CornerRoom(const LayeredGraph& g, const LayeredOptions& options, double limit, std::vector<double>& extra) {
    const std::size_t n = g.nodes.size();
    std::vector<double> right(n, 0.0);  // steepest sideways reach per unit height, to the right
    std::vector<double> left(n, 0.0);
    for (std::size_t top = 0; top < n; ++top) {
        if (g.nodes[top].IsDummy()) continue;
        for (const Arc& first : g.down[top]) {
            const std::size_t v = g.LineEnd(first.node);
            const LayeredNode& a = g.nodes[top];
            const LayeredNode& b = g.nodes[v];
            const double slope = (b.x - a.x) / ((b.y + b.height / 2.0) - (a.y + a.height / 2.0));
            if (slope > 0) {
                right[top] = std::max(right[top], slope);
                left[v] = std::max(left[v], slope);
            } else {
                left[top] = std::max(left[top], -slope);
                right[v] = std::max(right[v], -slope);
            }
        }
    }
    std::fill(extra.begin(), extra.end(), 0.0);
    for (const std::vector<std::size_t>& layer : g.layers) {
        for (std::size_t i = 1; i < layer.size(); ++i) {
            const LayeredNode& a = g.nodes[layer[i - 1]];
            const LayeredNode& b = g.nodes[layer[i]];
            if (a.IsDummy() || b.IsDummy()) continue;
            const double need = std::max(b.width / 2.0 + right[layer[i - 1]] * b.height / 2.0,
                                         a.width / 2.0 + left[layer[i]] * a.height / 2.0) +
                                kCornerMargin;
            const double room = std::max(0.0, need - Separation(g, layer[i - 1], layer[i], options));
            extra[layer[i - 1]] = room <= limit ? room : 0.0;
        }
    }
}

// In a later layout of a view, the dummies of a link between two anchored
// boxes: the earlier drawing gave that line its course, and it keeps it as
// long as its boxes keep their anchors. Made to take room again, such a dummy
// is often ordered into another gap than before (the ordering only knows
// crossings) and pushes a whole run of anchored boxes a node gap aside.
std::vector<char> LooseDummies(const LayeredGraph& g) {
    std::vector<char> loose(g.nodes.size(), 0);
    for (std::size_t top = 0; top < g.nodes.size(); ++top) {
        if (g.nodes[top].IsDummy() || !g.nodes[top].IsAnchored()) continue;
        for (const Arc& first : g.down[top]) {
            const std::size_t end = g.LineEnd(first.node);
            if (!g.nodes[end].IsAnchored()) continue;
            for (std::size_t d = first.node; d != end; d = g.Next(d)) loose[d] = 1;
        }
    }
    return loose;
}

// Straight lines are drawn from box centre to box centre, not through the
// dummy points, so each dummy is pulled onto the segment between its edge's
// two boxes; the boxes in the way give way, except anchored ones, which hold
// to their anchors, and dummies of links between anchored boxes take no room
// (LooseDummies).
//
// With `followLines`, each round first moves every dummy, within its layer,
// to where its line crosses the layer (boxes keep their order, dummies join
// them by those points): a dummy then marks the gap its line really passes
// through, instead of dragging a wall of boxes towards a line it cannot
// reach from its old place. With a `roomLimit` of 0 or more, each round first
// works out the corner room (CornerRoom, up to that limit per gap) from the
// current x and keeps it as extra separation.
void StraightenLongEdges(LayeredGraph& g, const LayeredOptions& options, bool followLines, double roomLimit) {
    const std::size_t n = g.nodes.size();
    std::vector<double> target(n);
    std::vector<double> weight(n);
    std::vector<std::size_t> boxes;
    std::vector<std::size_t> dummies;
    const bool anchored =
        std::any_of(g.nodes.begin(), g.nodes.end(), [](const LayeredNode& v) { return v.IsAnchored(); });
    std::vector<double> extra(n, 0.0);
    const std::vector<char> loose = options.looseAnchoredLinks ? LooseDummies(g) : std::vector<char>(n, 0);
    for (int round = 0; round < kStraighteningRounds; ++round) {
        if (roomLimit >= 0.0) CornerRoom(g, options, roomLimit, extra);
        target = LineX(g);
        for (std::size_t v = 0; v < n; ++v) {
            const LayeredNode& node = g.nodes[v];
            if (!node.IsDummy()) target[v] = node.IsAnchored() ? node.anchor : node.x;
            weight[v] = node.IsDummy() ? kDummyWeight : node.IsAnchored() ? kAnchorWeight : 1.0;
        }
        for (std::size_t k = 0; k < g.layers.size(); ++k) {
            if (followLines) {
                // Boxes by x (their order), dummies by their lines' points;
                // a line through a box's centre passes on its right.
                boxes.clear();
                dummies.clear();
                for (std::size_t v : g.layers[k]) (g.nodes[v].IsDummy() ? dummies : boxes).push_back(v);
                const std::vector<double>& lineX = target;
                std::stable_sort(dummies.begin(), dummies.end(),
                                 [&lineX](std::size_t a, std::size_t b) { return lineX[a] < lineX[b]; });
                std::vector<std::size_t>& layer = g.layers[k];
                std::size_t i = 0;
                std::size_t j = 0;
                for (std::size_t& slot : layer) {
                    const bool takeBox = j == dummies.size() ||
                                         (i < boxes.size() && g.nodes[boxes[i]].x <= lineX[dummies[j]]);
                    slot = takeBox ? boxes[i++] : dummies[j++];
                }
                g.Renumber(k);
            }
            PlaceLayer(g, k, target, weight, options, anchored, extra, loose);
        }
    }
}

// Brandes-Köpf packs each alignment to one side, and where long edges
// stack their blocks the drawing spreads far beyond its widest layer. Sweeps
// down and up place each layer as near as the separations allow to the mean
// x of each node's neighbours in the layers beside it, which draws the
// layers together.
void PullTogether(LayeredGraph& g, const LayeredOptions& options) {
    const std::size_t n = g.nodes.size();
    std::vector<double> target(n);
    std::vector<double> weight(n, 1.0);
    const std::vector<double> extra(n, 0.0);
    const std::vector<char> loose(n, 0);
    const auto place = [&](std::size_t k) {
        for (const std::size_t v : g.layers[k]) {
            double sum = 0.0;
            double count = 0.0;
            for (const Arc& a : g.up[v]) {
                sum += static_cast<double>(a.weight) * g.nodes[a.node].x;
                count += static_cast<double>(a.weight);
            }
            for (const Arc& a : g.down[v]) {
                sum += static_cast<double>(a.weight) * g.nodes[a.node].x;
                count += static_cast<double>(a.weight);
            }
            target[v] = count > 0.0 ? sum / count : g.nodes[v].x;
            weight[v] = std::max(count, 1.0);
        }
        PlaceLayer(g, k, target, weight, options, false, extra, loose);
    };
    for (int round = 0; round < kPullRounds; ++round) {
        for (std::size_t k = 0; k < g.layers.size(); ++k) place(k);
        for (std::size_t k = g.layers.size(); k-- > 0;) place(k);
    }
}

// Boxes that a straight line passes through step aside where their layer
// leaves them room: each such box tries the two places just clear of the
// line (level with the box), within its neighbours' separations and the
// drawing's extent, and takes the one that lowers the drawing's cost most.
// Boxes keep their order, so the order phase 3 chose and the separations
// stand; the dummies stay, and the width does not grow.
double ClearHits(LayeredGraph& g, const LayeredOptions& options, double cost) {
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const LayeredNode& v : g.nodes) {
        low = std::min(low, v.x - v.width / 2.0);
        high = std::max(high, v.x + v.width / 2.0);
    }
    for (const LineHit& hit : StraightLineHitList(g)) {
        LayeredNode& c = g.nodes[hit.box];
        const LayeredNode& a = g.nodes[hit.top];
        const LayeredNode& b = g.nodes[hit.end];
        const std::vector<std::size_t>& layer = g.layers[c.layer];
        const std::size_t i = g.position[hit.box];
        const double least = i > 0 ? g.nodes[layer[i - 1]].x + Separation(g, layer[i - 1], hit.box, options)
                                   : low + c.width / 2.0;
        const double most = i + 1 < layer.size()
                                ? g.nodes[layer[i + 1]].x - Separation(g, hit.box, layer[i + 1], options)
                                : high - c.width / 2.0;
        // The line's x where it is level with the box's top and bottom.
        const double ay = a.y + a.height / 2.0;
        const double by = b.y + b.height / 2.0;
        const auto lineX = [&](double y) { return a.x + (b.x - a.x) * (std::clamp(y, ay, by) - ay) / (by - ay); };
        const double x0 = lineX(c.y);
        const double x1 = lineX(c.y + c.height);
        const double was = c.x;
        double bestX = was;
        for (const double x :
             {std::min(x0, x1) - c.width / 2.0 - kCornerMargin, std::max(x0, x1) + c.width / 2.0 + kCornerMargin}) {
            if (x < least || x > most) continue;
            c.x = x;
            const double moved = DrawingCost(g);
            if (moved < cost) {
                cost = moved;
                bestX = x;
            }
        }
        c.x = bestX;
    }
    return cost;
}

// The drawing's sides drawn in: the nodes at its left (right) edge, and the
// runs packed against them, slide inwards, up to the next layer's edge or
// the first gap in their layer, while what that costs (DrawingCost) stays
// under what the narrower drawing saves (`widthCost` per unit of ln width,
// as in the choice between the ways).
double DrawInSides(LayeredGraph& g, const LayeredOptions& options, double cost, double widthCost) {
    const auto edge = [&g](std::size_t v, int side) { return g.nodes[v].x + side * g.nodes[v].width / 2.0; };
    const auto extent = [&](int side) {
        double e = -side * std::numeric_limits<double>::infinity();
        for (std::size_t v = 0; v < g.nodes.size(); ++v)
            e = side > 0 ? std::max(e, edge(v, side)) : std::min(e, edge(v, side));
        return e;
    };
    std::vector<double> saved(g.nodes.size());
    for (int step = 0; step < 4 * static_cast<int>(g.layers.size()); ++step) {
        bool drew = false;
        for (const int side : {-1, 1}) {
            const double outer = extent(side);
            const double width = extent(1) - extent(-1);
            // Each layer's end at this side, and the next edge inwards.
            double next = -side * std::numeric_limits<double>::infinity();
            std::vector<std::size_t> at;
            for (std::size_t k = 0; k < g.layers.size(); ++k) {
                if (g.layers[k].empty()) continue;
                const std::size_t end = side < 0 ? g.layers[k].front() : g.layers[k].back();
                if (std::abs(edge(end, side) - outer) < 0.5) {
                    at.push_back(k);
                } else {
                    next = side < 0 ? std::min(next, edge(end, side)) : std::max(next, edge(end, side));
                }
            }
            double shift = std::abs(next - outer);  // inwards
            // Each run packed against the side moves as one, up to its layer's first gap.
            std::vector<std::size_t> runs;
            for (const std::size_t k : at) {
                const std::vector<std::size_t>& layer = g.layers[k];
                std::size_t j = 0;
                double gap = std::numeric_limits<double>::infinity();
                for (; j + 1 < layer.size(); ++j) {
                    const std::size_t a = side < 0 ? layer[j] : layer[layer.size() - 1 - j];
                    const std::size_t b = side < 0 ? layer[j + 1] : layer[layer.size() - 2 - j];
                    gap = std::abs(g.nodes[b].x - g.nodes[a].x) - Separation(g, a, b, options);
                    if (gap > 1e-6) break;
                }
                if (j + 1 == layer.size()) gap = std::numeric_limits<double>::infinity();
                shift = std::min(shift, gap);
                runs.push_back(j + 1);
            }
            if (!(shift > 0.5) || shift == std::numeric_limits<double>::infinity()) continue;
            for (const double d : {shift, shift / 2.0}) {
                for (std::size_t r = 0; r < at.size(); ++r) {
                    const std::vector<std::size_t>& layer = g.layers[at[r]];
                    for (std::size_t j = 0; j < runs[r]; ++j) {
                        const std::size_t v = side < 0 ? layer[j] : layer[layer.size() - 1 - j];
                        saved[v] = g.nodes[v].x;
                        g.nodes[v].x -= side * d;
                    }
                }
                const double drawn = DrawingCost(g);
                const double narrower = extent(1) - extent(-1);
                if (drawn - cost + widthCost * std::log(narrower / width) < 0.0) {
                    cost = drawn;
                    drew = true;
                    break;
                }
                for (std::size_t r = 0; r < at.size(); ++r) {
                    const std::vector<std::size_t>& layer = g.layers[at[r]];
                    for (std::size_t j = 0; j < runs[r]; ++j) {
                        const std::size_t v = side < 0 ? layer[j] : layer[layer.size() - 1 - j];
                        g.nodes[v].x = saved[v];
                    }
                }
            }
        }
        if (!drew) break;
    }
    return cost;
}

// Brandes-Köpf's drawing is about twice as wide as the one the anchors come
// from, so a free node translated with it lands far from the anchored nodes
// beside it: a leaf added at the end of a layer of 5,000 boxes went 50,000
// points right of its parent, and the components beyond it moved as far.
// Within a layer the free nodes are mapped from Brandes-Köpf's x to the
// anchors' piecewise linearly between the anchored boxes next to them in the
// order; those beyond the outermost start at its anchor, and the
// separations then pack them beside it.
void PlaceFreeAmongAnchors(LayeredGraph& g, const std::vector<std::size_t>& layer) {
    std::vector<std::size_t> held;  // positions of the anchored boxes
    for (std::size_t i = 0; i < layer.size(); ++i) {
        const LayeredNode& n = g.nodes[layer[i]];
        if (n.IsAnchored() && !n.IsDummy()) held.push_back(i);
    }
    if (held.empty()) return;
    std::size_t next = 0;  // the first anchored box at or right of position i
    for (std::size_t i = 0; i < layer.size(); ++i) {
        if (next < held.size() && held[next] == i) {
            ++next;
            continue;
        }
        LayeredNode& n = g.nodes[layer[i]];
        if (next == 0 || next == held.size()) {
            n.x = g.nodes[layer[held[next == 0 ? 0 : next - 1]]].anchor;
            continue;
        }
        const LayeredNode& left = g.nodes[layer[held[next - 1]]];
        const LayeredNode& right = g.nodes[layer[held[next]]];
        const double t = right.x > left.x ? (n.x - left.x) / (right.x - left.x) : 0.0;
        n.x = left.anchor + t * (right.anchor - left.anchor);
    }
}

// Brandes-Köpf knows nothing of anchors; translating its drawing by the mean
// offset to them starts the anchored boxes as close to their anchors as a
// translation can, and the free nodes with them.
void MoveToAnchors(LayeredGraph& g) {
    double offset = 0.0;
    std::size_t count = 0;
    for (const LayeredNode& n : g.nodes) {
        if (n.IsAnchored() && !n.IsDummy()) {
            offset += n.anchor - n.x;
            ++count;
        }
    }
    if (count == 0) return;
    offset /= static_cast<double>(count);
    for (LayeredNode& n : g.nodes) n.x += offset;
    for (const std::vector<std::size_t>& layer : g.layers) PlaceFreeAmongAnchors(g, layer);
}

}  // namespace

std::optional<double> AssignCoordinates(LayeredGraph& graph, const LayeredOptions& options) {
    AssignY(graph, options);
    AssignXByBrandesKoepf(graph, options);
    MoveToAnchors(graph);

    // No one way wins everywhere: following the lines and making room at
    // corners keep lines clear of boxes, but where long edges crowd the
    // layers they push boxes far apart and the lines tilt into more
    // crossings. So all four run, and the drawing of least DrawingCost plus
    // a cost of width beyond the narrowest (kWidthCost) is kept (the narrower, then
    // the first, on ties), from Brandes-Köpf's drawing, from that drawing
    // pulled together (PullTogether) and from that one pulled again by
    // medians (MedianPull.h). On large graphs one way runs: pulled together,
    // then by medians, then straightened following the lines, which on
    // random DAGs of 1,000 and 5,000 boxes crossed least of the ways and
    // halved the width; the medians then cut crossings and hits by 4 and
    // 10% (LAYERED_NOTES).
    //
    // A later layout of a view (anchored boxes) is judged first by how many
    // boxes leave their anchors by more than the node gap: what the viewer
    // saw must stay recognisable, whichever way drew it before.
    const bool anchored =
        std::any_of(graph.nodes.begin(), graph.nodes.end(), [](const LayeredNode& n) { return n.IsAnchored(); });
    auto moved = [&options](const LayeredGraph& g) {
        std::size_t count = 0;
        for (const LayeredNode& n : g.nodes) count += n.IsAnchored() && std::abs(n.x - n.anchor) > options.nodeGap;
        return static_cast<double>(count);
    };
    std::size_t arcs = 0;
    for (const std::vector<Arc>& a : graph.down) arcs += a.size();
    // A later layout keeps the earlier drawing's places rather than drawing
    // the layers together.
    if (graph.nodes.size() + arcs > kAllWaysSize) {
        const bool together = options.drawTogether && !anchored;
        if (together) {
            PullTogether(graph, options);
            if (graph.nodes.size() + arcs <= kMedianPullSize) PullTogetherByMedians(graph, options);
        }
        StraightenLongEdges(graph, options, together, kNoRoom);
        return std::nullopt;
    }
    std::vector<LayeredGraph> starts{graph};
    if (options.drawTogether && !anchored) {
        starts.push_back(graph);
        PullTogether(starts.back(), options);
        starts.push_back(starts.back());
        PullTogetherByMedians(starts.back(), options);
    }
    const auto width = [](const LayeredGraph& g) {
        double left = std::numeric_limits<double>::infinity();
        double right = -left;
        for (const LayeredNode& v : g.nodes) {
            left = std::min(left, v.x - v.width / 2.0);
            right = std::max(right, v.x + v.width / 2.0);
        }
        return right - left;
    };
    struct Trial {
        LayeredGraph graph;
        double drawn;
        double width;
    };
    std::vector<Trial> trials;
    double narrowest = std::numeric_limits<double>::infinity();
    std::vector<double> roomLimits{kNoRoom};
    if (options.cornerRoom) {
        roomLimits.push_back(std::numeric_limits<double>::infinity());
        for (const double gaps : kRoomLimits) roomLimits.push_back(gaps * options.nodeGap);
    }
    for (const LayeredGraph& start : starts) {
        for (const bool followLines : {false, true}) {
            double plainWidth = 0.0;  // of this start and way drawn without corner room
            for (const double roomLimit : roomLimits) {
                Trial& trial = trials.emplace_back(Trial{start, 0.0, 0.0});
                StraightenLongEdges(trial.graph, options, followLines, roomLimit);
                trial.width = width(trial.graph);
                if (roomLimit == kNoRoom) {
                    plainWidth = trial.width;
                } else if (!anchored && trial.width > kRoomWidening * plainWidth) {
                    trials.pop_back();
                    continue;
                }
                trial.drawn = DrawingCost(trial.graph);
                narrowest = std::min(narrowest, trial.width);
            }
        }
    }
    // Least cost first, then the narrower, then the first. Without anchors
    // width costs too: corner room and Brandes-Köpf's packing can double a
    // drawing to save a crossing or a few hits.
    const auto cost = [&](const Trial& t) {
        if (anchored) return moved(t.graph) * kMoveCost + t.drawn;
        const double nodes = static_cast<double>(t.graph.nodes.size());
        return t.drawn + (narrowest > 0.0 ? kWidthCost * nodes * std::log(t.width / narrowest) : 0.0);
    };
    std::size_t best = 0;
    for (std::size_t i = 1; i < trials.size(); ++i) {
        const double c = cost(trials[i]);
        const double b = cost(trials[best]);
        if (c < b || (c == b && trials[i].width < trials[best].width)) best = i;
    }
    Trial& kept = trials[best];
    if (!anchored) {
        kept.drawn = ClearHits(kept.graph, options, kept.drawn);
        kept.drawn =
            DrawInSides(kept.graph, options, kept.drawn, kWidthCost * static_cast<double>(kept.graph.nodes.size()));
        kept.drawn = ClearHits(kept.graph, options, kept.drawn);
    }
    graph = std::move(kept.graph);
    return kept.drawn;
}

}  // namespace qor::layout
