#include "layered/P4Coordinates.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "layered/BrandesKoepf.h"

namespace qor::layout {
namespace {

constexpr int kStraighteningRounds = 4;
// How much more a dummy point insists on its straight-line target than a box
// on staying put: boxes give way, so the straight line finds a gap.
constexpr double kDummyWeight = 8.0;
// An anchored box all but holds its anchor: only a block it cannot leave
// without breaking a separation moves it.
constexpr double kAnchorWeight = 1.0e5;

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

double CentreY(const LayeredNode& n) { return n.y + n.height / 2.0; }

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
void PlaceLayer(LayeredGraph& g, std::size_t layerIndex, const std::vector<double>& target,
                const std::vector<double>& weight, const LayeredOptions& options, bool leastMoves) {
    const std::vector<std::size_t>& layer = g.layers[layerIndex];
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
            offset += Separation(g, layer[i - 1], v, options);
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
                offset += Separation(g, layer[i - 1], layer[i], options);
            }
            g.nodes[layer[i]].x = offset + b.level;
        }
    }
}

// Straight lines are drawn from box centre to box centre, not through the
// dummy points, so each dummy is pulled onto the segment between its edge's
// two boxes; the boxes in the way give way, except anchored ones, which hold
// to their anchors.
void StraightenLongEdges(LayeredGraph& g, const LayeredOptions& options) {
    const std::size_t n = g.nodes.size();
    std::vector<double> target(n);
    std::vector<double> weight(n);
    std::vector<std::size_t> chain;
    const bool anchored = std::any_of(g.nodes.begin(), g.nodes.end(), [](const LayeredNode& v) { return v.IsAnchored(); });
    for (int round = 0; round < kStraighteningRounds; ++round) {
        for (std::size_t v = 0; v < n; ++v) {
            const LayeredNode& node = g.nodes[v];
            target[v] = node.IsAnchored() ? node.anchor : node.x;
            weight[v] = node.IsDummy() ? kDummyWeight : node.IsAnchored() ? kAnchorWeight : 1.0;
        }
        for (std::size_t top = 0; top < n; ++top) {
            if (g.nodes[top].IsDummy()) continue;
            for (const Arc& first : g.down[top]) {
                chain.clear();
                std::size_t v = first.node;
                while (g.nodes[v].IsDummy()) {
                    chain.push_back(v);
                    v = g.down[v].front().node;  // a dummy has exactly one arc down
                }
                const LayeredNode& a = g.nodes[top];
                const LayeredNode& b = g.nodes[v];
                for (std::size_t d : chain) {
                    const double t = (CentreY(g.nodes[d]) - CentreY(a)) / (CentreY(b) - CentreY(a));
                    target[d] = a.x + t * (b.x - a.x);
                }
            }
        }
        for (std::size_t k = 0; k < g.layers.size(); ++k) PlaceLayer(g, k, target, weight, options, anchored);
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
}

}  // namespace

void AssignCoordinates(LayeredGraph& graph, const LayeredOptions& options) {
    AssignY(graph, options);
    AssignXByBrandesKoepf(graph, options);
    MoveToAnchors(graph);
    StraightenLongEdges(graph, options);
}

}  // namespace qor::layout
