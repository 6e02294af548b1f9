// A star: one hub linked to N leaves, shown as the hub's neighbourhood at
// depth 1 through the recording surface. One iteration builds the model
// (nodes, then the hub's links), lets the view lay it out (the model's
// refresh, the node sizes, the layered layout) and paint, then releases it
// all: every step that reads the hub's links must cost O(N), so 20,000
// leaves take about 4 times what 5,000 do.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "GraphViewFixtures.h"
#include "QORPixelImage.h"

namespace {

void BM_StarModelLayoutPaint(benchmark::State& state) {
    const int leaves = static_cast<int>(state.range(0));
    std::size_t calls = 0;
    for (auto _ : state) {
        GraphViewFixture f(800, 600);
        // The node background the view resizes to each node's own size.
        f.model->background = QORVar<QORPixelImage>::Adopt(new QORPixelImage(96, 42));
        const GraphViewTestNode_var hub = f.AddNode({"Hub", "Star"}, 0, 0, 0, 0);
        std::vector<GraphViewTestNode_var> nodes;
        nodes.reserve(static_cast<std::size_t>(leaves));
        for (int i = 0; i < leaves; ++i) nodes.push_back(f.AddNode({"Leaf " + std::to_string(i), "Star"}, 0, 0, 0, 0));
        for (const auto& leaf : nodes) f.model->AddLink(hub.get(), leaf.get(), "spoke");
        f.model->SetActiveObject(QORBaseUnknown_var(hub.get()));
        f.model->RequestLayout();
        f.Paint();
        calls = f.surface.GetCalls().size();
    }
    state.counters["leaves"] = leaves;
    state.counters["calls"] = static_cast<double>(calls);
}

BENCHMARK(BM_StarModelLayoutPaint)->Arg(5000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
