/*
 * Turns a component's boxes and their layers into the graph that is laid out and routed. The two
 * predicates tell a caller what to pass as `channels` and `turns.top`; PlanRoutes then renumbers
 * the layers and splits flat and labelled edges at added boxes. Self-loops count nowhere.
 */
#include "layered/RoutePlan.h"

#include <algorithm>

namespace qor::layout {

bool NeedsChannels(const Graph& component, const std::vector<long>& layer) {
    return std::any_of(component.edges.begin(), component.edges.end(), [&layer](const Edge& e) {
        return e.from != e.to && (e.HasLabel() || layer[e.from] == layer[e.to]);
    });
}

bool NeedsTopChannel(const Graph& component, const std::vector<long>& layer, long focus) {
    const ChannelLayout turns{focus};
    // Layer 0 turns above only for a focus of 1 or more, so kNoFocus gives false.
    return std::any_of(component.edges.begin(), component.edges.end(), [&](const Edge& e) {
        return e.from != e.to && layer[e.from] == 0 && layer[e.to] == 0 && turns.TurnsAbove(0);
    });
}

// Flat edges need `channels` true: only then do the layers next to their ends hold no component
// boxes.
RoutePlan PlanRoutes(const Graph& component, const std::vector<long>& layer, bool channels,
                     const ChannelLayout& turns) {
    RoutePlan plan;
    // Copied first, so the component's box indices stay valid in the plan.
    plan.graph.boxes = component.boxes;
    const long scale = channels ? 2 : 1;
    // The parity of the box layers; channels have the other one.
    const std::size_t base = channels && turns.top ? 1 : 0;
    // Layers 0, 1, 2 become 0, 2, 4 with channels, or 1, 3, 5 with a top one.
    for (long l : layer) plan.layer.push_back(static_cast<std::size_t>(scale * l) + base);
    plan.stops.resize(component.edges.size());
    plan.label.assign(component.edges.size(), RoutePlan::kNone);
    auto addBox = [&plan](double width, double height, std::size_t at) {
        plan.graph.boxes.push_back(Box{width, height});
        plan.layer.push_back(at);
        return plan.graph.boxes.size() - 1;
    };
    auto join = [&plan](std::size_t a, std::size_t b) {
        // Ordered by layer, whatever the edge's direction; the two layers must differ.
        plan.oriented.push_back(plan.layer[a] < plan.layer[b] ? Edge{a, b} : Edge{b, a});
    };
    for (std::size_t i = 0; i < component.edges.size(); ++i) {
        const Edge& e = component.edges[i];
        if (e.from == e.to) continue;
        const std::size_t a = plan.layer[e.from];
        const std::size_t b = plan.layer[e.to];
        const bool flat = a == b;
        if (!flat && !(channels && e.HasLabel())) {
            join(e.from, e.to);
            plan.stops[i] = {e.from, e.to};
            continue;
        }
        // Layers of boxes have one parity here, so the middle of two is a
        // channel unless they are an even number of channels apart.
        std::size_t middle = flat ? (turns.TurnsAbove(layer[e.from]) && a > 0 ? a - 1 : a + 1) : (a + b) / 2;
        // Boxes at 0 and 4 give 2, a box layer, hence channel 1. A flat edge at 0 has turned below
        // already, since a - 1 would wrap around.
        if (middle % 2 == base) --middle;
        const std::size_t turn = e.HasLabel() ? addBox(e.labelWidth + kLabelMargin, e.labelHeight, middle)
                                              : addBox(0.0, 0.0, middle);
        if (e.HasLabel()) plan.label[i] = turn;
        join(e.from, turn);
        join(turn, e.to);
        // Stops keep the edge's own direction, unlike `oriented`.
        plan.stops[i] = {e.from, turn, e.to};
    }
    return plan;
}

}  // namespace qor::layout
