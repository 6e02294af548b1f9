#include "layered/LayeredLayout.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "layered/Components.h"
#include "layered/LayeredGraph.h"
#include "layered/P1CycleRemoval.h"
#include "layered/P2Layering.h"
#include "layered/P3Ordering.h"
#include "layered/P4Coordinates.h"
#include "layered/Sifting.h"

namespace qor::layout {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Sifting again pays on graphs of up to a couple of thousand nodes; on 5,000
// nodes and 7,500 edges it gains well under 1 % of the crossings for a
// quarter of the time. So it runs only where kResiftingPasses passes fit in
// kResiftingBudget steps (SiftingCost: about 2 million steps a pass on 1,000
// nodes and 1,500 edges, 74 million on 5,000 and 7,500).
constexpr std::uint64_t kResiftingBudget = 40'000'000;
constexpr std::uint64_t kResiftingPasses = 4;

LayeredGraph LayoutComponent(const Graph& component, const LayeredOptions& options) {
    const std::vector<Edge> acyclic = BreakCycles(component);
    const std::vector<std::size_t> layer = AssignLayers(component.boxes.size(), acyclic);
    LayeredGraph layered = MakeLayeredGraph(component, acyclic, layer);
    OrderLayers(layered);
    const double cost = AssignCoordinates(layered, options);
    const bool anchored =
        std::any_of(layered.nodes.begin(), layered.nodes.end(), [](const LayeredNode& n) { return n.IsAnchored(); });
    if (anchored || SiftingCost(layered) * kResiftingPasses > kResiftingBudget) return layered;
    // Phase 4 may have moved dummies to where their lines really pass; the
    // boxes sifted again against that order, then placed again, often cross
    // fewer lines. The better drawing stays.
    LayeredGraph again = layered;
    SiftLayers(again, kResiftingBudget);
    return AssignCoordinates(again, options) < cost ? again : layered;
}

// Points are worth keeping only when the placed boxes form a drawing: boxes
// that overlap (say, all at the origin before any layout) carry no order.
bool PlacedBoxesAreADrawing(const Graph& graph) {
    std::vector<const Box*> placed;
    for (const Box& b : graph.boxes) {
        if (b.placed) placed.push_back(&b);
    }
    if (placed.empty()) return false;
    std::sort(placed.begin(), placed.end(), [](const Box* a, const Box* b) { return a->x < b->x; });
    for (std::size_t i = 0; i < placed.size(); ++i) {
        // The first overlap ends the search, so a pile of boxes costs little.
        for (std::size_t j = i + 1; j < placed.size() && placed[j]->x < placed[i]->x + placed[i]->width; ++j) {
            const Box& a = *placed[i];
            const Box& b = *placed[j];
            if (a.y < b.y + b.height && b.y < a.y + a.height) return false;
        }
    }
    return true;
}

}  // namespace

void LayoutLayered(Graph& graph, const LayeredOptions& options) {
    const bool anchors = PlacedBoxesAreADrawing(graph);
    double left = -kInfinity;  // where the next component may start; anywhere, at first
    double minX = kInfinity;
    double minY = kInfinity;
    for (Component& c : SplitComponents(graph)) {
        if (!anchors) {
            for (Box& b : c.graph.boxes) b.placed = false;
        }
        const LayeredGraph layered = LayoutComponent(c.graph, options);
        double low = kInfinity;
        double high = -kInfinity;
        bool anchored = false;
        for (const LayeredNode& n : layered.nodes) {
            low = std::min(low, n.x - n.width / 2.0);
            high = std::max(high, n.x + n.width / 2.0);
            anchored = anchored || n.IsAnchored();
        }
        // An anchored component stays where its anchors put it unless that
        // overlaps the component before; the others pack to the right.
        const double packed = (left == -kInfinity ? 0.0 : left) - low;
        const double shift = anchored ? (left == -kInfinity ? 0.0 : std::max(0.0, left - low)) : packed;
        for (const LayeredNode& n : layered.nodes) {
            if (n.IsDummy()) {
                continue;
            }
            Box& box = graph.boxes[c.boxes[n.box]];
            box.x = n.x - n.width / 2.0 + shift;
            box.y = n.y;
            minX = std::min(minX, box.x);
            minY = std::min(minY, box.y);
        }
        left = high + shift + options.nodeGap;
    }
    for (Box& box : graph.boxes) {
        box.x -= anchors ? 0.0 : minX;
        box.y -= minY;
    }
}

}  // namespace qor::layout
