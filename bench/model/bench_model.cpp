// The model's node store and neighbourhood walk as graphs grow: the time per
// node must stay flat (hash lookups, each node walked once per side).

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "ModelFixtures.h"

namespace {

enum Shape { Chain, Tree, RandomSparse };

// A model holding n nodes linked as the shape says; node 0 is the root.
struct BenchGraph {
    BenchGraph(Shape shape, int n) {
        nodes.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            nodes.push_back(MakeNode(MakeObject("")));
            model->AddNode(nodes.back().get());
        }
        std::mt19937 random(42);
        for (int i = 1; i < n; ++i) {
            int parent = i - 1;
            if (shape == Tree) parent = (i - 1) / 3;
            if (shape == RandomSparse) parent = std::uniform_int_distribution<int>(0, i - 1)(random);
            model->AddLink(nodes[static_cast<std::size_t>(parent)].get(), nodes[static_cast<std::size_t>(i)].get(), "");
            // Random sparse graphs get half as many links again, in both directions.
            if (shape == RandomSparse && i % 2 == 0) {
                const int other = std::uniform_int_distribution<int>(0, n - 1)(random);
                if (other != i)
                    model->AddLink(nodes[static_cast<std::size_t>(i)].get(),
                                   nodes[static_cast<std::size_t>(other)].get(), "");
            }
        }
    }
    ModelTestModel_var model = ModelTestModel_var::Adopt(new ModelTestModel);
    std::vector<ModelNode_var> nodes;
};

// Time per iteration divided by n (shown in seconds with an SI prefix).
benchmark::Counter TimePerNode(int n) {
    return benchmark::Counter(static_cast<double>(n),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AddNodeAndContains(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<ModelNode_var> nodes;
    for (int i = 0; i < n; ++i) nodes.push_back(MakeNode(MakeObject("")));
    for (auto _ : state) {
        ModelTestModel_var model = ModelTestModel_var::Adopt(new ModelTestModel);
        for (const auto& node : nodes) model->AddNode(node.get());
        int found = 0;
        for (const auto& node : nodes) found += model->Contains(node.get());
        benchmark::DoNotOptimize(found);
        state.PauseTiming();
        model = nullptr;  // the model's cleanup is not what is measured
        state.ResumeTiming();
    }
    state.counters["per_node"] = TimePerNode(n);
}

void BM_Walk(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    BenchGraph graph(shape, n);
    // Alternating between the root and the middle node makes every query walk.
    QORIMdgNode* actives[2] = {graph.nodes[0].get(), graph.nodes[static_cast<std::size_t>(n / 2)].get()};
    QORListValQORBaseUnknown_var list;
    int turn = 0;
    for (auto _ : state) {
        graph.model->SetActiveObject(actives[turn ^= 1]);
        graph.model->GetConnectedNodes(list, 0);
        benchmark::DoNotOptimize(list.Size());
    }
    state.counters["per_node"] = TimePerNode(n);
    state.SetLabel(shape == Chain ? "chain" : shape == Tree ? "tree" : "random sparse");
}

}  // namespace

BENCHMARK(BM_AddNodeAndContains)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk)
    ->ArgsProduct({{Chain, Tree, RandomSparse}, {1000, 10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);
