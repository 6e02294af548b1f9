// Layered layout of random DAGs (1.5 edges per node), boxes of mixed sizes.
// Reports the arc crossings of the final order as a counter, so a speed gain
// bought with worse orderings shows.

#include <algorithm>

#include <benchmark/benchmark.h>

#include "LayoutGraphFamilies.h"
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
    Graph input = families::WithBands(
        families::WithRandomSizes(families::RandomDigraph(nodes, 1.5, 2024), 7, 20.0, 120.0), 0);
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

}  // namespace
