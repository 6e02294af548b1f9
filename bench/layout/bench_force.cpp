// Force-directed layout on sparse connected graphs (a random tree plus half as
// many random links again, boxes of random text-like sizes) of 100, 1,000 and
// 10,000 nodes (and 100,000 from scratch, where the far terms go to random
// pivots), from two starts: nothing placed, and the diagonal seeding a
// caller might leave; and grids of the same sizes. Counters: edges, and the
// mean centre distance of linked boxes, to see that speed was not bought with
// quality. And the later layout of a drawn network after an expansion.
#include <benchmark/benchmark.h>

#include <cmath>

#include "ForceGraphFamilies.h"
#include "force/ForceLayout.h"

namespace {

using namespace qor::layout;

Graph Network(std::size_t nodes) {
    return families::WithRandomSizes(families::RandomConnected(nodes, 0.5, 2024), 2025, 20.0, 120.0);
}

double MeanLinkedCentreDistance(const Graph& g) {
    double total = 0.0;
    std::size_t count = 0;
    for (const Edge& e : g.edges) {
        if (e.from == e.to) continue;
        const Box& a = g.boxes[e.from];
        const Box& b = g.boxes[e.to];
        total += std::hypot(a.x + 0.5 * a.width - b.x - 0.5 * b.width, a.y + 0.5 * a.height - b.y - 0.5 * b.height);
        ++count;
    }
    return count > 0 ? total / static_cast<double>(count) : 0.0;
}

void Run(benchmark::State& state, Graph (*start)(Graph)) {
    const Graph input = start(Network(static_cast<std::size_t>(state.range(0))));
    const ForceOptions options;
    Graph g;
    for (auto _ : state) {
        g = input;
        LayoutForceDirected(g, options);
        benchmark::DoNotOptimize(g.boxes.data());
    }
    state.counters["edges"] = static_cast<double>(input.edges.size());
    state.counters["linkedCentreDistance"] = MeanLinkedCentreDistance(g);
}

void BM_ForceUnplaced(benchmark::State& state) { Run(state, families::Unplaced); }

// A square grid of about range(0) boxes: a graph with a good planar drawing,
// against the random network that has none.
void BM_ForceGridUnplaced(benchmark::State& state) {
    const auto side = static_cast<std::size_t>(std::lround(std::sqrt(static_cast<double>(state.range(0)))));
    const Graph input = families::Grid(side, side, 80.0, 30.0);
    Graph g;
    for (auto _ : state) {
        g = input;
        LayoutForceDirected(g, ForceOptions{});
        benchmark::DoNotOptimize(g.boxes.data());
    }
    state.counters["linkedCentreDistance"] = MeanLinkedCentreDistance(g);
}
void BM_ForceDiagonal(benchmark::State& state) { Run(state, families::Diagonal); }

// A later layout of the same view: the network drawn, then five unplaced
// boxes linked to its first box; what a viewer pays after an expansion.
Graph Expanded(Graph g) {
    LayoutForceDirected(g, ForceOptions{});
    for (Box& b : g.boxes) b.placed = true;
    const std::size_t old = g.boxes.size();
    for (std::size_t k = 0; k < 5; ++k) {
        g.boxes.push_back(Box{60.0, 30.0});
        g.edges.push_back(Edge{0, old + k});
    }
    return g;
}
void BM_ForceAfterExpansion(benchmark::State& state) { Run(state, Expanded); }

BENCHMARK(BM_ForceUnplaced)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ForceDiagonal)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ForceAfterExpansion)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ForceGridUnplaced)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
