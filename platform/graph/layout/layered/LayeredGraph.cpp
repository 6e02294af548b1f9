/*
 * Builds the graph the ordering and coordinate phases work on. Boxes become nodes under their own
 * index, parallel edges merge into one weighted chain of arcs, and dummies are appended after the
 * boxes for the layers an edge passes. Layer lists and positions are filled last, once every node
 * exists; Renumber brings positions back in step after a list is reordered.
 */
#include "layered/LayeredGraph.h"

#include <algorithm>

namespace qor::layout {

void LayeredGraph::Renumber(std::size_t layerIndex) {
    const std::vector<std::size_t>& order = layers[layerIndex];
    for (std::size_t i = 0; i < order.size(); ++i) {
        position[order[i]] = i;
    }
}

std::size_t LayeredGraph::LineEnd(std::size_t below) const {
    while (nodes[below].IsDummy()) below = Next(below);
    return below;
}

LayeredGraph MakeLayeredGraph(const Graph& graph, const std::vector<Edge>& edges,
                              const std::vector<std::size_t>& layer) {
    LayeredGraph g;
    g.nodes.reserve(graph.boxes.size());
    std::size_t layerCount = 0;
    for (std::size_t b = 0; b < graph.boxes.size(); ++b) {
        const Box& box = graph.boxes[b];
        g.nodes.push_back(LayeredNode{layer[b], b, box.width, box.height});
        if (box.placed) g.nodes.back().anchor = box.x + box.width / 2.0;
        layerCount = std::max(layerCount, layer[b] + 1);
    }
    g.up.resize(g.nodes.size());
    g.down.resize(g.nodes.size());

    std::vector<Edge> sorted = edges;
    // Brings parallel edges side by side for the merge below, and makes the dummies' numbers
    // independent of the order of the input edges.
    std::sort(sorted.begin(), sorted.end(),
              [](const Edge& a, const Edge& b) { return a.from != b.from ? a.from < b.from : a.to < b.to; });
    auto link = [&g](std::size_t from, std::size_t to, std::size_t weight) {
        g.down[from].push_back(Arc{to, weight});
        g.up[to].push_back(Arc{from, weight});
    };
    for (std::size_t i = 0; i < sorted.size();) {
        const Edge e = sorted[i];
        std::size_t weight = 0;
        for (; i < sorted.size() && sorted[i].from == e.from && sorted[i].to == e.to; ++i) {
            ++weight;
        }
        std::size_t previous = e.from;
        // An edge from layer 1 to 4 gets dummies in 2 and 3, and so three arcs; one between
        // neighbouring layers gets no dummy.
        for (std::size_t k = layer[e.from] + 1; k < layer[e.to]; ++k) {
            const std::size_t dummy = g.nodes.size();
            g.nodes.push_back(LayeredNode{k, LayeredNode::kDummy});
            // `link` indexes both lists by node, so they must grow with `nodes` before it runs.
            g.up.emplace_back();
            g.down.emplace_back();
            link(previous, dummy, weight);
            previous = dummy;
        }
        link(previous, e.to, weight);
    }

    g.layers.resize(layerCount);
    g.position.resize(g.nodes.size());
    // Ascending node numbers put each layer's boxes before its dummies to start with.
    for (std::size_t v = 0; v < g.nodes.size(); ++v) {
        g.layers[g.nodes[v].layer].push_back(v);
    }
    for (std::size_t k = 0; k < layerCount; ++k) {
        g.Renumber(k);
    }
    return g;
}

}  // namespace qor::layout
