#include "layered/P4Coordinates.h"

#include <algorithm>
#include <vector>

namespace qor::layout {
namespace {

constexpr int kRounds = 12;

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

// The pull of an arc: dummy-to-dummy arcs (the middle of long edges) most,
// box-to-box arcs least.
double ArcWeight(const LayeredGraph& g, std::size_t a, const Arc& arc) {
    const int dummies = (g.nodes[a].IsDummy() ? 1 : 0) + (g.nodes[arc.node].IsDummy() ? 1 : 0);
    static constexpr double kByDummies[] = {1.0, 2.0, 8.0};
    return kByDummies[dummies] * static_cast<double>(arc.weight);
}

// Every layer packed at its least separation and centred on x = 0: a start
// that already lines up single-node layers.
void PackLayers(LayeredGraph& g, const LayeredOptions& options) {
    for (const std::vector<std::size_t>& layer : g.layers) {
        double x = 0.0;
        for (std::size_t i = 0; i < layer.size(); ++i) {
            if (i > 0) {
                x += Separation(g, layer[i - 1], layer[i], options);
            }
            g.nodes[layer[i]].x = x;
        }
        for (std::size_t v : layer) {
            g.nodes[v].x -= x / 2.0;
        }
    }
}

// Places one layer, others fixed. With offsets o_i (the packed positions),
// x_i = o_i + y_i and the separations become y non-decreasing; the weighted
// least-squares fit of y to (barycentre - o) is then pooled block by block.
void PlaceLayer(LayeredGraph& g, std::size_t layerIndex, const LayeredOptions& options) {
    const std::vector<std::size_t>& layer = g.layers[layerIndex];
    struct Block {
        double weight;
        double weightedSum;
        std::size_t count;
        double Mean() const { return weightedSum / weight; }
    };
    std::vector<Block> blocks;
    blocks.reserve(layer.size());
    double offset = 0.0;
    for (std::size_t i = 0; i < layer.size(); ++i) {
        const std::size_t v = layer[i];
        if (i > 0) {
            offset += Separation(g, layer[i - 1], v, options);
        }
        double weight = 0.0;
        double sum = 0.0;
        for (const std::vector<Arc>* arcs : {&g.up[v], &g.down[v]}) {
            for (const Arc& a : *arcs) {
                const double w = ArcWeight(g, v, a);
                weight += w;
                sum += w * g.nodes[a.node].x;
            }
        }
        // A node with no arcs (a component of one box) stays where it is.
        const double target = weight > 0.0 ? sum / weight : g.nodes[v].x;
        Block b{weight > 0.0 ? weight : 1.0, 0.0, 1};
        b.weightedSum = b.weight * (target - offset);
        while (!blocks.empty() && blocks.back().Mean() >= b.Mean()) {
            b.weight += blocks.back().weight;
            b.weightedSum += blocks.back().weightedSum;
            b.count += blocks.back().count;
            blocks.pop_back();
        }
        blocks.push_back(b);
    }
    offset = 0.0;
    std::size_t i = 0;
    for (const Block& b : blocks) {
        const double y = b.Mean();
        for (std::size_t end = i + b.count; i < end; ++i) {
            if (i > 0) {
                offset += Separation(g, layer[i - 1], layer[i], options);
            }
            g.nodes[layer[i]].x = offset + y;
        }
    }
}

}  // namespace

void AssignCoordinates(LayeredGraph& graph, const LayeredOptions& options) {
    AssignY(graph, options);
    PackLayers(graph, options);
    const std::size_t n = graph.layers.size();
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t k = 0; k < n; ++k) {
            PlaceLayer(graph, k, options);
        }
        for (std::size_t k = n; k-- > 0;) {
            PlaceLayer(graph, k, options);
        }
    }
}

}  // namespace qor::layout
