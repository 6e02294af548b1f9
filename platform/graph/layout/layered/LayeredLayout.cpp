#include "layered/LayeredLayout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "layered/Clusters.h"
#include "layered/Components.h"
#include "layered/DrawnLayers.h"
#include "layered/GivenLayers.h"
#include "layered/LayeredGraph.h"
#include "layered/P1CycleRemoval.h"
#include "layered/P2Layering.h"
#include "layered/P3Ordering.h"
#include "layered/P4Coordinates.h"
#include "layered/RoutePlan.h"
#include "layered/Routes.h"
#include "layered/Sifting.h"
#include "layered/StraightLines.h"

namespace qor::layout {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// One way to draw a component: phase 3 with one strategy, then phase 4, from
// the layered graph or from the drawing the way before left.
struct Way {
    Ordering ordering;
    bool fromWayBefore;
    // What runs instead, from the same drawing, where this way leaves it
    // wider than kWidenAtMost times its chain's first drawing; itself if none.
    Ordering narrower = ordering;
};
// By lines first, for it wins ties; sifting again after by arcs, against the
// points phase 4 gave the dummies.
constexpr std::array<Way, 3> kWays{{
    {Ordering::ByLines, false},
    {Ordering::ByArcs, false},
    {Ordering::SiftingOnly, true},
}};
// On larger graphs: by lines, then twice its rounds again against the x
// phase 4 gave, where by lines could only guess them from the places in the
// layers (each again cuts crossings by 2 to 6% on random DAGs of 1,000
// boxes, LAYERED_NOTES).
constexpr std::array<Way, 3> kLargeWays{{
    {Ordering::ByLines, false},
    {Ordering::LinesOnly, true, Ordering::LinesOnlyByFractions},
    {Ordering::LinesOnly, true, Ordering::LinesOnlyByFractions},
}};
// Nodes and arcs of the largest layered graph drawn those ways: random DAGs of
// 5,000 boxes (about 30,000); larger graphs are drawn by lines alone, so that
// 100,000 boxes take seconds.
constexpr std::size_t kLargeWaysSize = 60'000;
// The other ways are tried only where a sifting pass over every node
// (SiftingCost) costs at most this: up to a few hundred nodes
// (bench/layout/LAYERED_NOTES.md).
constexpr std::uint64_t kCheapSiftingPass = 250'000;

// All ways where they are cheap; by lines and its rounds again on larger
// graphs drawn together; by lines alone on the largest, on larger graphs not
// drawn together, and in a later layout of a view (anchored boxes), where
// one way moves few of them.
std::span<const Way> WaysFor(const LayeredGraph& graph, const LayeredOptions& options) {
    const bool anchored =
        std::any_of(graph.nodes.begin(), graph.nodes.end(), [](const LayeredNode& n) { return n.IsAnchored(); });
    if (anchored) return std::span(kWays).first(1);
    if (SiftingCost(graph, true) <= kCheapSiftingPass) return kWays;
    if (!options.drawTogether) return std::span(kLargeWays).first(1);
    std::size_t arcs = 0;
    for (const std::vector<Arc>& a : graph.down) arcs += a.size();
    return graph.nodes.size() + arcs <= kLargeWaysSize ? std::span<const Way>(kLargeWays)
                                                       : std::span<const Way>(kLargeWays).first(1);
}

// How much wider than the drawing its chain of ways started from a way may
// leave it before the way's narrower ordering runs instead. Lines only,
// aligned to phase 4's x, can spread a drawing whose layers differ much in
// width: on the package graph (905 boxes, 3,029 links) one such way widened
// it from 0.86 to 1.23 times dot's width for 2% fewer crossings, where lines
// only by fractions kept it at 0.89 (LAYERED_NOTES); on random DAGs they
// change the width by under 1%.
constexpr double kWidenAtMost = 1.05;

// The drawing's width, dummy points included.
double DrawingWidth(const LayeredGraph& g) {
    double low = kInfinity;
    double high = -kInfinity;
    for (const LayeredNode& n : g.nodes) {
        low = std::min(low, n.x - n.width / 2.0);
        high = std::max(high, n.x + n.width / 2.0);
    }
    return high - low;
}

// The drawing of least DrawingCost over the ways tried, the first on ties;
// with clusters, each way's phases 3 and 4 are followed by theirs.
LayeredGraph LayoutComponent(const RoutePlan& plan, const LayeredOptions& options, const ClusterPlan* clusters) {
    const LayeredGraph layered = MakeLayeredGraph(plan.graph, plan.oriented, plan.layer);
    const std::span<const Way> ways = WaysFor(layered, options);
    LayeredGraph drawing;
    LayeredGraph best;
    double bestCost = kInfinity;
    double startWidth = 0.0;  // of the first drawing of the current chain of ways
    // Phases 3 and 4 in the way's ordering; the cost phase 4 found, if any.
    const auto orderAndPlace = [&](Ordering ordering) {
        OrderLayers(drawing, ordering);
        if (clusters) clusters->Group(drawing);
        std::optional<double> placedCost = AssignCoordinates(drawing, options);
        if (clusters) {
            clusters->Place(drawing, options);
            placedCost.reset();
        }
        return placedCost;
    };
    for (const Way& way : ways) {
        if (!way.fromWayBefore) drawing = layered;
        const bool bound = way.narrower != way.ordering;
        const LayeredGraph before = bound ? drawing : LayeredGraph{};
        std::optional<double> placedCost = orderAndPlace(way.ordering);
        // One way needs no cost, and counting one costs a large graph dearly.
        if (ways.size() == 1) return drawing;
        if (!way.fromWayBefore) startWidth = DrawingWidth(drawing);
        if (bound && DrawingWidth(drawing) > kWidenAtMost * startWidth) {
            drawing = before;
            placedCost = orderAndPlace(way.narrower);
        }
        const double cost = placedCost ? *placedCost : DrawingCost(drawing);
        if (cost < bestCost) {
            bestCost = cost;
            best = drawing;
        }
    }
    return best;
}

struct Layers {
    std::vector<std::vector<long>> byComponent;
    // The layer of the focus (LayeredOptions::focusLayer) in the drawing's
    // numbers, or ChannelLayout::kNoFocus.
    long focus = ChannelLayout::kNoFocus;
};

// The layer a given number stands for: given numbers are ranked with their
// gaps closed (GivenLayers.h), and one between two of them falls between
// their layers, so the layers above it are those of the numbers less than it.
long FocusRank(const Graph& graph, int focusLayer) {
    if (focusLayer < 0) return ChannelLayout::kNoFocus;
    std::vector<int> less;
    for (const Box& b : graph.boxes) {
        if (b.layer >= 0 && b.layer < focusLayer) less.push_back(b.layer);
    }
    std::sort(less.begin(), less.end());
    return std::unique(less.begin(), less.end()) - less.begin();
}

// Layers of every component's boxes: the given ones and those hung off them
// (GivenLayers.h), shifted together so that the least is 0, or, in a
// component without given boxes, phase 2's from 0, in a later layout of a
// view (`anchors`) those the drawing shows where they still fit (DrawnLayers.h).
Layers ComponentLayers(const Graph& graph, const std::vector<Component>& components, int focusLayer, bool anchors,
                       double layerGap) {
    const std::vector<long> given = GivenRanks(graph);
    std::vector<std::vector<long>> layers(components.size());
    std::vector<char> hasGiven(components.size(), 0);
    long least = 0;
    for (std::size_t c = 0; c < components.size(); ++c) {
        const Component& component = components[c];
        std::vector<long> local(component.boxes.size());
        for (std::size_t v = 0; v < local.size(); ++v) {
            local[v] = given[component.boxes[v]];
            hasGiven[c] = hasGiven[c] || local[v] >= 0;
        }
        if (hasGiven[c]) {
            layers[c] = LayersAroundGiven(component.graph, local);
            least = std::min(least, *std::min_element(layers[c].begin(), layers[c].end()));
            continue;
        }
        const std::vector<Edge> acyclic = graph.clusters.empty()
                                              ? BreakCycles(component.graph)
                                              : BreakCyclesByCluster(component.graph, graph.clusters);
        std::vector<std::size_t> free = AssignLayers(component.graph.boxes.size(), acyclic);
        if (anchors) free = DrawnLayers(component.graph, acyclic, free, layerGap);
        layers[c].assign(free.begin(), free.end());
    }
    for (std::size_t c = 0; c < components.size(); ++c) {
        if (!hasGiven[c]) continue;
        for (long& l : layers[c]) l -= least;
    }
    const bool anyGiven = std::any_of(hasGiven.begin(), hasGiven.end(), [](char h) { return h != 0; });
    const long focus = anyGiven ? FocusRank(graph, focusLayer) : ChannelLayout::kNoFocus;
    return Layers{std::move(layers), focus == ChannelLayout::kNoFocus ? focus : focus - least};
}

// Layer k of every component on one band: each layer as tall as its tallest
// node over the whole drawing, its nodes centred on its middle line, the
// bands `gap` apart.
void StackLayersTogether(std::vector<LayeredGraph>& drawings, double gap) {
    std::vector<double> height;
    for (const LayeredGraph& g : drawings) {
        if (height.size() < g.layers.size()) height.resize(g.layers.size(), 0.0);
        for (const LayeredNode& n : g.nodes) height[n.layer] = std::max(height[n.layer], n.height);
    }
    std::vector<double> top(height.size(), 0.0);
    for (std::size_t k = 1; k < height.size(); ++k) top[k] = top[k - 1] + height[k - 1] + gap;
    for (LayeredGraph& g : drawings) {
        for (LayeredNode& n : g.nodes) n.y = top[n.layer] + (height[n.layer] - n.height) / 2.0;
    }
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
    std::vector<Component> components = SplitComponents(graph);
    JoinClusteredComponents(graph.clusters, components);
    for (Cluster& cluster : graph.clusters) WriteBorder(ClusterBox{}, 0.0, 0.0, cluster);
    const bool given = std::any_of(graph.boxes.begin(), graph.boxes.end(), [](const Box& b) { return b.layer >= 0; });
    const Layers drawnLayers = ComponentLayers(graph, components, options.focusLayer, anchors, options.layerGap);
    const std::vector<std::vector<long>>& layers = drawnLayers.byComponent;
    bool channels = false;
    for (std::size_t c = 0; c < components.size() && !channels; ++c) {
        channels = NeedsChannels(components[c].graph, layers[c]);
    }
    ChannelLayout turns{drawnLayers.focus};
    for (std::size_t c = 0; c < components.size() && channels && !turns.top; ++c) {
        turns.top = NeedsTopChannel(components[c].graph, layers[c], turns.focus);
    }
    LayeredOptions componentOptions = options;
    if (channels) componentOptions.layerGap /= 2.0;
    componentOptions.looseAnchoredLinks = options.looseAnchoredLinks && !given && !channels;
    componentOptions.cornerRoom = options.cornerRoom && !given && !channels;
    componentOptions.drawTogether = options.drawTogether && !given && !channels;

    std::vector<RoutePlan> plans;
    std::vector<LayeredGraph> drawings;
    std::vector<ClusterPlan> clusterPlans;
    plans.reserve(components.size());
    drawings.reserve(components.size());
    for (Component& c : components) {
        if (!anchors) {
            for (Box& b : c.graph.boxes) b.placed = false;
        }
        plans.push_back(PlanRoutes(c.graph, layers[drawings.size()], channels, turns));
        if (!graph.clusters.empty()) clusterPlans.emplace_back(graph.clusters, plans.back(), c.graph.boxes.size());
        drawings.push_back(
            LayoutComponent(plans.back(), componentOptions, clusterPlans.empty() ? nullptr : &clusterPlans.back()));
    }
    if (given) StackLayersTogether(drawings, componentOptions.layerGap);

    double left = -kInfinity;  // where the next component may start; anywhere, at first
    double minX = kInfinity;
    double minY = kInfinity;
    std::vector<ClusterBox> drawnClusters;
    for (std::size_t ci = 0; ci < components.size(); ++ci) {
        const Component& c = components[ci];
        const LayeredGraph& layered = drawings[ci];
        double low = kInfinity;
        double high = -kInfinity;
        bool anchored = false;
        for (const LayeredNode& n : layered.nodes) {
            low = std::min(low, n.x - n.width / 2.0);
            high = std::max(high, n.x + n.width / 2.0);
            anchored = anchored || n.IsAnchored();
        }
        const std::vector<ClusterBox> borders = clusterPlans.empty() ? std::vector<ClusterBox>()
                                                                     : clusterPlans[ci].Boxes(layered);
        for (const ClusterBox& b : borders) {
            low = std::min(low, b.left);
            high = std::max(high, b.right);
        }
        // An anchored component stays where its anchors put it unless that
        // overlaps the component before; the others pack to the right.
        const double packed = (left == -kInfinity ? 0.0 : left) - low;
        const double shift = anchored ? (left == -kInfinity ? 0.0 : std::max(0.0, left - low)) : packed;
        for (const LayeredNode& n : layered.nodes) {
            if (n.IsDummy() || n.box >= c.boxes.size()) {
                continue;
            }
            Box& box = graph.boxes[c.boxes[n.box]];
            box.x = n.x - n.width / 2.0 + shift;
            box.y = n.y;
            minX = std::min(minX, box.x);
            minY = std::min(minY, box.y);
        }
        left = high + shift + options.nodeGap;
        for (ClusterBox b : borders) {
            b.left += shift;
            b.right += shift;
            minX = std::min(minX, b.left);
            minY = std::min(minY, b.top);
            drawnClusters.push_back(b);
        }
        const ComponentRoutes routes = RouteEdges(layered, plans[ci], c.graph);
        for (std::size_t e = 0; e < c.edges.size(); ++e) {
            Edge& edge = graph.edges[c.edges[e]];
            edge.route = routes.routes[e];
            // Only a channel above the top layer takes a route above every
            // box and label.
            for (Point& p : edge.route) {
                p.x += shift;
                minY = std::min(minY, p.y);
            }
            if (plans[ci].label[e] == RoutePlan::kNone) continue;
            edge.labelX = routes.labels[e].x + shift;
            edge.labelY = routes.labels[e].y;
            minX = std::min(minX, edge.labelX);
            minY = std::min(minY, edge.labelY);
        }
    }
    const double dx = anchors ? 0.0 : minX;
    for (Box& box : graph.boxes) {
        box.x -= dx;
        box.y -= minY;
    }
    for (const ClusterBox& b : drawnClusters) WriteBorder(b, dx, minY, graph.clusters[b.cluster]);
    for (Edge& edge : graph.edges) {
        for (Point& p : edge.route) {
            p.x -= dx;
            p.y -= minY;
        }
        if (!edge.HasLabel() || edge.from == edge.to) continue;
        edge.labelX -= dx;
        edge.labelY -= minY;
    }
}

}  // namespace qor::layout
