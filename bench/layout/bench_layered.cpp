// Layered layout of random DAGs (1.5 edges per node), boxes of mixed sizes.
// Reports the arc crossings of the final order as a counter, so a speed gain
// bought with worse orderings shows.

#include <algorithm>
#include <cmath>
#include <limits>

#include <benchmark/benchmark.h>

#include "LayoutGraphFamilies.h"
#include "Neighbourhoods.h"
#include "layered/CrossingCount.h"
#include "layered/LayeredLayout.h"
#include "layered/P1CycleRemoval.h"
#include "layered/P2Layering.h"
#include "layered/P3Ordering.h"

namespace {

using namespace qor::layout;

Graph BenchGraph(std::int64_t nodes) {
    return families::WithRandomSizes(families::RandomDag(static_cast<std::size_t>(nodes), 1.5, 2024), 7, 20.0, 120.0);
}

void BM_LayoutLayered(benchmark::State& state) {
    const Graph input = BenchGraph(state.range(0));
    for (auto _ : state) {
        Graph g = input;
        LayoutLayered(g, LayeredOptions{});
        benchmark::DoNotOptimize(g.boxes.data());
    }
    const std::vector<Edge> acyclic = BreakCycles(input);
    LayeredGraph layered = MakeLayeredGraph(input, acyclic, AssignLayers(input.boxes.size(), acyclic));
    state.counters["layers"] = static_cast<double>(layered.layers.size());
    state.counters["dummies"] = static_cast<double>(layered.nodes.size() - input.boxes.size());
    OrderLayers(layered);
    state.counters["crossings"] = static_cast<double>(CountCrossings(layered));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutLayered)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// A viewer's neighbourhood: bands around box 0 of a random digraph (so many
// links run flat, upward or across bands), a quarter of the links labelled
// when the second argument is 1. Counters: layers, and the route points per
// link.
void BM_LayoutLayeredBands(benchmark::State& state) {
    const auto nodes = static_cast<std::size_t>(state.range(0));
    Graph input =
        families::WithBands(families::WithRandomSizes(families::RandomDigraph(nodes, 1.5, 2024), 7, 20.0, 120.0), 0);
    if (state.range(1) == 1) input = families::WithRandomLabels(input, 9, 0.25);
    std::size_t routePoints = 0;
    for (auto _ : state) {
        Graph g = input;
        LayoutLayered(g, LayeredOptions{});
        benchmark::DoNotOptimize(g.boxes.data());
        routePoints = 0;
        for (const Edge& e : g.edges) routePoints += e.route.size();
    }
    int deepest = 0;
    for (const Box& b : input.boxes) deepest = std::max(deepest, b.layer);
    state.counters["layers"] = static_cast<double>(deepest + 1);
    state.counters["points_per_link"] = static_cast<double>(routePoints) / static_cast<double>(input.edges.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutLayeredBands)->Args({100, 0})->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond);

// A hub's neighbourhood in two bands: boxes in band 0, all linked to the hub
// below and a fifth of the pairs linked flat, so every flat link turns in the
// one channel; labelled when the second argument is 1. Counter: the drawing's
// width over its boxes' widths side by side, which once grew without end.
void BM_LayoutLayeredHub(benchmark::State& state) {
    Graph input = families::HubBands(static_cast<std::size_t>(state.range(0)), 0.2, 2024);
    if (state.range(1) == 1) input = families::WithRandomLabels(input, 9, 0.8);
    double width = 0.0;
    for (auto _ : state) {
        Graph g = input;
        LayoutLayered(g, LayeredOptions{});
        benchmark::DoNotOptimize(g.boxes.data());
        double low = g.boxes.front().x;
        double high = low;
        for (const Box& b : g.boxes) {
            low = std::min(low, b.x);
            high = std::max(high, b.x + b.width);
        }
        width = high - low;
    }
    double sideBySide = 0.0;
    for (const Box& b : input.boxes) sideBySide += b.width;
    state.counters["width_over_boxes"] = width / sideBySide;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutLayeredHub)->Args({30, 0})->Args({30, 1})->Args({100, 0})->Unit(benchmark::kMillisecond);

// The viewer's neighbourhood of a hub (Neighbourhoods.h) at the viewer's
// gaps: first argument 0 and 1 the one with most links labelled (with and
// without labels), 2 the one with wide ends; the second 1 for the hub's layer
// as the focus. Counters: the drawing's width, boxes, routes and labels, and how far
// the hub's centre lies from the middle of the band above it, in units and
// as a share of the band's width.
void BM_LayoutLayeredNeighbourhood(benchmark::State& state) {
    const Graph input = state.range(0) == 2 ? neighbourhoods::HubWithWideEnds()
                                            : neighbourhoods::BandsAroundAHub(state.range(0) == 0);
    LayeredOptions options;
    options.layerGap = 80.0;
    options.nodeGap = 24.0;
    options.focusLayer = state.range(1) == 1 ? neighbourhoods::kHubLayer : -1;
    Graph g;
    for (auto _ : state) {
        g = input;
        LayoutLayered(g, options);
        benchmark::DoNotOptimize(g.boxes.data());
    }
    double low = g.boxes.front().x;
    double high = low;
    double bandLow = std::numeric_limits<double>::infinity();
    double bandHigh = -bandLow;
    for (const Box& b : g.boxes) {
        low = std::min(low, b.x);
        high = std::max(high, b.x + b.width);
        if (b.layer != neighbourhoods::kHubLayer - 1) continue;
        bandLow = std::min(bandLow, b.x);
        bandHigh = std::max(bandHigh, b.x + b.width);
    }
    for (const Edge& e : g.edges) {
        for (const Point& p : e.route) {
            low = std::min(low, p.x);
            high = std::max(high, p.x);
        }
        if (!e.HasLabel() || e.from == e.to) continue;
        low = std::min(low, e.labelX);
        high = std::max(high, e.labelX + e.labelWidth);
    }
    const Box& hub = g.boxes[neighbourhoods::kHub];
    const double offset = hub.x + hub.width / 2.0 - (bandLow + bandHigh) / 2.0;
    state.counters["width"] = high - low;
    state.counters["hub_offset"] = offset;
    state.counters["hub_offset_share"] = std::abs(offset) / (bandHigh - bandLow);
}
BENCHMARK(BM_LayoutLayeredNeighbourhood)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
