// Paint and hit test of the graph view through the recording surface, on
// grids of 10^3 to 10^5 nodes seen through a fixed 800 by 600 window.
//
// Nodes and links are found in an index of their boxes, built once per
// change of the graphs: a paint, with or without links, and a scroll step
// then cost what the window shows, and the figures at 100,000 nodes must
// stay within 1.5 times those at 1,000. The first paint, which builds the
// index, is outside the timed loop.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GraphViewFixtures.h"

namespace {

constexpr int kColumns = 100;
constexpr double kCellWidth = 120.0;
constexpr double kCellHeight = 50.0;

// A grid of count nodes, 80 by 24 each; with links, each node but the last
// of a row links to its right neighbour.
std::unique_ptr<GraphViewFixture> MakeGrid(int count, bool withLinks) {
    auto f = std::make_unique<GraphViewFixture>(800, 600);
    f->model->MarkLaidOut();
    GraphViewTestNode_var previous;
    for (int i = 0; i < count; ++i) {
        const double x = (i % kColumns) * kCellWidth + 20.0;
        const double y = (i / kColumns) * kCellHeight + 15.0;
        auto node = f->AddNode({"Node " + std::to_string(i), "Grid"}, x, y, x + 80.0, y + 24.0);
        if (withLinks && previous && i % kColumns != 0) f->model->AddLink(previous.get(), node.get(), "right");
        previous = node;
    }
    QORListValQORBaseUnknown_var nodes;
    f->model->GetNodes(nodes);
    for (const QORBaseUnknown_var& entry : nodes) {
        QORIMdgNode_var(entry)->ArrangeConnectors(QORMdgArrangeCentreLines, nullptr);
    }
    f->view->SetVirtualWidth(static_cast<float>(kColumns * kCellWidth + 40.0));
    f->view->SetVirtualHeight(static_cast<float>((count / kColumns + 1) * kCellHeight + 30.0));
    f->Paint();  // builds the visible list once
    return f;
}

void Report(benchmark::State& state, const GraphViewFixture& f) {
    state.counters["visible"] = f.view->_VisibleNodes.Size();
    state.counters["calls"] = static_cast<double>(f.surface.GetCalls().size());
}

void BM_PaintNodes(benchmark::State& state) {
    auto f = MakeGrid(static_cast<int>(state.range(0)), false);
    for (auto _ : state) f->Paint();
    Report(state, *f);
}

void BM_PaintNodesAndLinks(benchmark::State& state) {
    auto f = MakeGrid(static_cast<int>(state.range(0)), true);
    for (auto _ : state) f->Paint();
    Report(state, *f);
}

void BM_ScrollAndPaintNodes(benchmark::State& state) {
    auto f = MakeGrid(static_cast<int>(state.range(0)), false);
    float x = 0.0f;
    for (auto _ : state) {
        x = x == 0.0f ? 1.0f : 0.0f;
        f->host->SetScrollPosition(x, 0.0f);
        f->Paint();
    }
    Report(state, *f);
}

void BM_HitTest(benchmark::State& state) {
    auto f = MakeGrid(static_cast<int>(state.range(0)), true);
    QORBaseUnknown_var object;
    for (auto _ : state) {
        // The last visible node of the window, and empty canvas.
        f->view->AnalysePosition(740.0f, 570.0f, object);
        benchmark::DoNotOptimize(object.get());
        f->view->AnalysePosition(110.0f, 45.0f, object);
        benchmark::DoNotOptimize(object.get());
    }
    Report(state, *f);
}

BENCHMARK(BM_PaintNodes)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintNodesAndLinks)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollAndPaintNodes)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);

}  // namespace
