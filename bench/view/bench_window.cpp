// The example module's window on a hub of 2,000 links (1,000 sources and
// 1,000 targets around h, every neighbour shown), 1,100 x 800 pixels,
// painted as the window paints a frame into its kept picture: whole after
// a change, the strips a scroll of 10 pixels brings into sight, the two
// boxes a moving highlight repaints, and whole after a step of the zoom.
// CPU time per paint, so that a machine busy with other work still
// compares builds.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "ModuleWindow.h"
#include "QORCairoFrame.h"
#include "QORCairoSurface.h"

namespace {

constexpr int kWidth = 1100;
constexpr int kHeight = 800;

std::shared_ptr<const lumgraph::SourceGraph> Hub() {
    std::string dot = "digraph hub {\n";
    for (int i = 0; i < 1000; ++i) dot += "  i" + std::to_string(i) + " -> h;\n";
    for (int i = 0; i < 1000; ++i) dot += "  h -> o" + std::to_string(i) + ";\n";
    return std::make_shared<const lumgraph::SourceGraph>(lumgraph::LoadDotText(dot + "}\n", "hub.gv"));
}

struct HubWindow {
    HubWindow() : window(Hub(), kWidth, kHeight) {
        window.Start("h");
        Paint(true);
    }
    // One frame into the kept picture, as the window paints it.
    void Paint(bool whole, const std::vector<cairo_rectangle_t>& areas = {}) {
        const double zoom = window.View().GetZoom();
        const int parts =
            frame.Begin(kWidth, kHeight, zoom, window.View().GetScrollX(), window.View().GetScrollY(), whole, areas);
        cairo_t* cr = cairo_create(frame.Image());
        for (int i = 0; i < parts; ++i) {
            const cairo_rectangle_int_t& part = frame.Part(i);
            cairo_rectangle(cr, part.x, part.y, part.width, part.height);
        }
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_scale(cr, zoom, zoom);
        {
            QORCairoSurface surface(cr);
            surface.SetOwnBlending(true);
            window.PaintOn(surface);
        }
        cairo_destroy(cr);
        cairo_surface_flush(frame.Image());
    }
    moduletest::ModuleWindow window;
    QORCairoFrame frame;
};

// A whole paint after a change, after which the view works its links'
// shapes out again.
void BM_HubWholePaint(benchmark::State& state) {
    HubWindow hub;
    for (auto _ : state) {
        static_cast<QORViewBase&>(hub.window.View()).Invalidate();
        hub.Paint(true);
    }
}

// A step of the wheel's zoom around the window's middle, in and out by
// turns, and the whole paint at the new scale.
void BM_HubZoomPaint(benchmark::State& state) {
    HubWindow hub;
    float zoom = 1.1f;
    for (auto _ : state) {
        hub.window.View().ZoomAround(zoom, kWidth / 2.0f, kHeight / 2.0f);
        zoom = zoom > 1.0f ? 1.0f : 1.1f;
        hub.Paint(true);
    }
}

void BM_HubScrollPaint(benchmark::State& state) {
    HubWindow hub;
    float step = 10.0f;
    for (auto _ : state) {
        // To and fro, so that the drawing stays in sight.
        hub.window.Host().SetScrollPosition(hub.window.View().GetScrollX() + step, hub.window.View().GetScrollY());
        step = -step;
        hub.Paint(false);
    }
}

void BM_HubHighlightPaint(benchmark::State& state) {
    HubWindow hub;
    const auto box = *hub.window.Box("h");
    const double sx = hub.window.View().GetScrollX();
    const double sy = hub.window.View().GetScrollY();
    // The hub's box and one beside it, in canvas units.
    const std::vector<cairo_rectangle_t> areas{
        {box.x1 + sx - 4, box.y1 + sy - 4, box.x2 - box.x1 + 8, box.y2 - box.y1 + 8},
        {box.x2 + sx + 14, box.y1 + sy - 4, box.x2 - box.x1 + 8, box.y2 - box.y1 + 8}};
    for (auto _ : state) hub.Paint(false, areas);
}

}  // namespace

BENCHMARK(BM_HubWholePaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubZoomPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubScrollPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubHighlightPaint)->Unit(benchmark::kMillisecond);
