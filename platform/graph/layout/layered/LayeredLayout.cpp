#include "layered/LayeredLayout.h"

#include <algorithm>
#include <limits>

#include "layered/Components.h"
#include "layered/LayeredGraph.h"
#include "layered/P1CycleRemoval.h"
#include "layered/P2Layering.h"
#include "layered/P3Ordering.h"
#include "layered/P4Coordinates.h"

namespace qor::layout {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

LayeredGraph LayoutComponent(const Graph& component, const LayeredOptions& options) {
    const std::vector<Edge> acyclic = BreakCycles(component);
    const std::vector<std::size_t> layer = AssignLayers(component.boxes.size(), acyclic);
    LayeredGraph layered = MakeLayeredGraph(component, acyclic, layer);
    OrderLayers(layered);
    AssignCoordinates(layered, options);
    return layered;
}

}  // namespace

void LayoutLayered(Graph& graph, const LayeredOptions& options) {
    double left = 0.0;
    double minX = kInfinity;
    double minY = kInfinity;
    for (const Component& c : SplitComponents(graph)) {
        const LayeredGraph layered = LayoutComponent(c.graph, options);
        double low = kInfinity;
        double high = -kInfinity;
        for (const LayeredNode& n : layered.nodes) {
            low = std::min(low, n.x - n.width / 2.0);
            high = std::max(high, n.x + n.width / 2.0);
        }
        const double shift = left - low;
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
        box.x -= minX;
        box.y -= minY;
    }
}

}  // namespace qor::layout
