// Phase 2 alone (network simplex layering) on random DAGs with 1.5 edges per
// node. Reports the total edge span reached as a counter, so a speed gain
// bought with a longer layering (more dummies) shows, and the simplex's
// pivots and steps and whether it reached the optimum, so a change of pivot
// rule shows apart from the machine's speed.

#include <optional>

#include <benchmark/benchmark.h>

#include "LayoutGraphFamilies.h"
#include "layered/NetworkSimplex.h"
#include "layered/P1CycleRemoval.h"
#include "layered/P2Layering.h"

namespace {

using namespace qor::layout;

void BM_AssignLayers(benchmark::State& state) {
    const Graph input = families::RandomDag(static_cast<std::size_t>(state.range(0)), 1.5, 2024);
    const std::vector<Edge> acyclic = BreakCycles(input);
    std::vector<std::size_t> layer;
    for (auto _ : state) {
        layer = AssignLayers(input.boxes.size(), acyclic);
        benchmark::DoNotOptimize(layer.data());
    }
    double span = 0;
    for (const Edge& e : acyclic) span += static_cast<double>(layer[e.to] - layer[e.from]);
    state.counters["span"] = span;
    const std::optional<SimplexLayering> simplex = NetworkSimplexLayers(
        input.boxes.size(), acyclic, PromotedLongestPath(input.boxes.size(), acyclic), kLayeringBudget);
    state.counters["pivots"] = simplex ? static_cast<double>(simplex->pivots) : 0.0;
    state.counters["steps"] = simplex ? static_cast<double>(simplex->steps) : 0.0;
    state.counters["optimal"] = simplex && simplex->optimal ? 1.0 : 0.0;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AssignLayers)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
