// Writing an SVG picture of n nodes, as a graph view draws each one: a
// titled group with its box (fill and frame), two lines of text, a kind
// icon, and a link with its arrowhead. The bytes go to a sink that only
// counts them, so the figure is the surface's own (Pango's text metrics
// included), not the disk's. Nodes have names of their own, so no text is
// measured twice.

#include <benchmark/benchmark.h>

#include <string>

#include "QORPixelImage.h"
#include "QORSvgSurface.h"

namespace {

void DrawNodes(QORSvgSurface& surface, QORPixelImage* icon, int count) {
    const QORGraphicAttributeSet fill(0xFF040400u, 0xF5F8FAFFu);
    const QORGraphicAttributeSet frame(0xFF040400u, 0x455A64FFu);
    const QORGraphicAttributeSet link(0xFD040400u, 0x455A64FFu);
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>((i % 400) * 120 + 20);
        const float y = static_cast<float>((i / 400) * 60 + 15);
        const std::string name = "Node " + std::to_string(i);
        surface.BeginGroup(QORUnicodeString(name));
        surface.SetGAS(fill);
        surface.FillRect(x, y, 96.0f, 34.0f);
        surface.SetGAS(frame);
        surface.DrawRect(x, y, 96.0f, 34.0f);
        surface.DrawImage(x + 6.0f, y + 5.0f, icon, 0.0f);
        surface.DrawTextW(x + 22.0f, y + 3.0f, QORUnicodeString(name), 0.0f);
        surface.DrawTextW(x + 8.0f, y + 18.0f, "Type DN100", 0.0f);
        surface.EndGroup();
        surface.SetGAS(link);
        const float line[] = {x + 48.0f, y + 34.0f, x + 48.0f, y + 60.0f};
        surface.DrawLines(line, 2);
        const float head[] = {x + 48.0f, y + 60.0f, x + 44.0f, y + 50.0f, x + 52.0f, y + 50.0f};
        surface.FillPolygon(head, 3);
    }
}

void BM_SvgNodes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    QORPixelImage* icon = new QORPixelImage(12, 12);
    icon->FillRect(2, 2, 8, 8, 0x1565C0FFu);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        QORSvgSurface surface(
            [&](const char*, std::size_t length) {
                bytes += length;
                return true;
            },
            400 * 120 + 40, (count / 400 + 1) * 60 + 30, 0xFFFFFFFFu);
        DrawNodes(surface, icon, count);
        benchmark::DoNotOptimize(surface.Finish());
    }
    icon->Release();
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SvgNodes)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
