#include "layered/LayeredLayout.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "layered/Components.h"
#include "layered/LayeredGraph.h"
#include "layered/P1CycleRemoval.h"
#include "layered/P2Layering.h"
#include "layered/P3Ordering.h"
#include "layered/P4Coordinates.h"
#include "layered/Sifting.h"
#include "layered/StraightLines.h"

namespace qor::layout {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Ordering by arcs adds longer sweeps, sifting of the dummies, a second
// sifting against phase 4's points and two more phase 4s, so it is tried only
// where a sifting pass over every node costs at most this many steps
// (SiftingCost): graphs of up to a few hundred nodes (300 nodes and 450 edges
// cost 180,000, 1,000 nodes and 1,500 edges 2.1 million).
constexpr std::uint64_t kBothWaysPassCost = 250'000;

// A component laid out by lines and, where that is cheap, by arcs too, where
// the boxes are sifted again against the points phase 4 gave the dummies; the
// drawing of least DrawingCost stays (the first on ties). A later layout of a
// view (anchored boxes) keeps to the one way, which moves few of them.
LayeredGraph LayoutComponent(const Graph& component, const LayeredOptions& options) {
    const std::vector<Edge> acyclic = BreakCycles(component);
    const std::vector<std::size_t> layer = AssignLayers(component.boxes.size(), acyclic);
    LayeredGraph best = MakeLayeredGraph(component, acyclic, layer);
    const bool anchored =
        std::any_of(best.nodes.begin(), best.nodes.end(), [](const LayeredNode& n) { return n.IsAnchored(); });
    const bool bothWays = !anchored && SiftingCost(best, true) <= kBothWaysPassCost;
    LayeredGraph byArcs = bothWays ? best : LayeredGraph();
    OrderLayers(best, DummyOrder::ByLines);
    const std::optional<double> byLinesCost = AssignCoordinates(best, options);
    if (!bothWays) return best;
    double bestCost = byLinesCost ? *byLinesCost : DrawingCost(best);
    auto keep = [&](const LayeredGraph& drawing, std::optional<double> drawn) {
        const double cost = drawn ? *drawn : DrawingCost(drawing);
        if (cost >= bestCost) return;
        bestCost = cost;
        best = drawing;
    };
    OrderLayers(byArcs, DummyOrder::ByArcs);
    keep(byArcs, AssignCoordinates(byArcs, options));
    SiftLayers(byArcs, kSiftingBudget);
    keep(byArcs, AssignCoordinates(byArcs, options));
    return best;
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
