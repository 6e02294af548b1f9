/*
 * Derives layers from where the placed boxes already stand, so that a new layout can keep the
 * drawn ones. The placed boxes are ranked by height, LayersAroundGiven fills in the free ones, and
 * the result is used only if each edge still runs downwards and the edges are not much longer in
 * total than in `fresh`.
 */
#include "layered/DrawnLayers.h"

#include <algorithm>

#include "layered/GivenLayers.h"

namespace qor::layout {
namespace {

double MiddleLine(const Box& b) { return b.y + b.height / 2.0; }

// The rank of each placed box's layer in the drawing, -1 for a free box.
std::vector<long> DrawnRanks(const Graph& component, double layerGap) {
    std::vector<std::size_t> placed;
    for (std::size_t v = 0; v < component.boxes.size(); ++v) {
        if (component.boxes[v].placed) placed.push_back(v);
    }
    std::stable_sort(placed.begin(), placed.end(), [&component](std::size_t a, std::size_t b) {
        return MiddleLine(component.boxes[a]) < MiddleLine(component.boxes[b]);
    });
    std::vector<long> rank(component.boxes.size(), -1);
    long current = -1;
    double last = 0.0;
    for (std::size_t v : placed) {
        const double line = MiddleLine(component.boxes[v]);
        // Each line is compared with the one before, not with the first of its layer: for a
        // layerGap of 40, lines at 0, 15, 30 and 55 get ranks 0, 0, 0 and 1.
        if (current < 0 || line - last > layerGap / 2.0) ++current;
        rank[v] = current;
        last = line;
    }
    return rank;
}

// Needs every edge to run downwards, since a negative span would wrap around in the cast;
// DrawnLayers checks that first.
std::size_t TotalSpan(const std::vector<Edge>& edges, const std::vector<long>& layer) {
    std::size_t span = 0;
    for (const Edge& e : edges) span += static_cast<std::size_t>(layer[e.to] - layer[e.from]);
    return span;
}

}  // namespace

std::vector<std::size_t> DrawnLayers(const Graph& component, const std::vector<Edge>& acyclic,
                                     const std::vector<std::size_t>& fresh, double layerGap) {
    const std::vector<long> ranks = DrawnRanks(component, layerGap);
    // An empty component returns here too, as all_of holds on an empty range, so min_element below
    // has an element to find.
    if (std::all_of(ranks.begin(), ranks.end(), [](long r) { return r < 0; })) return fresh;
    std::vector<long> layer = LayersAroundGiven(component, ranks);
    const bool down =
        std::all_of(acyclic.begin(), acyclic.end(), [&layer](const Edge& e) { return layer[e.to] > layer[e.from]; });
    if (!down) return fresh;
    std::size_t freshSpan = 0;
    for (const Edge& e : acyclic) freshSpan += fresh[e.to] - fresh[e.from];
    if (static_cast<double>(TotalSpan(acyclic, layer)) > (1.0 + kDrawnSpanSlack) * static_cast<double>(freshSpan)) {
        return fresh;
    }
    // Free boxes hang one layer off their neighbours, so the layers in use
    // run without a gap from the least.
    const long least = *std::min_element(layer.begin(), layer.end());
    std::vector<std::size_t> out(layer.size());
    for (std::size_t v = 0; v < layer.size(); ++v) out[v] = static_cast<std::size_t>(layer[v] - least);
    return out;
}

}  // namespace qor::layout
