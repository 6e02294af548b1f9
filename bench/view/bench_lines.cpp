// A hub's fan of 2,000 links across a window of 1,100 x 800 pixels, drawn
// by the Cairo surface into an image as the window draws it: with the
// surface's own blending of one-pixel lines, and through cairo's stroke.
// And the arrowheads of the fan's 1,000 incoming links, all at the hub's
// top edge: the surface's own fill against cairo's.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <vector>

#include "QORCairoSurface.h"

namespace {

constexpr int kWidth = 1100;
constexpr int kHeight = 800;
constexpr int kLinks = 2000;

// Each iteration draws on a window's picture (RGB24, clipped to itself)
// through the surface, its own blending on or off, and finishes the picture.
template <class Draw>
void OnWindowPicture(benchmark::State& state, bool own, Draw draw) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(image);
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    cairo_clip(cr);
    {
        QORCairoSurface surface(cr);
        surface.SetOwnBlending(own);
        surface.SetGAS({0xFD040400u, 0x455A64FFu});
        for (auto _ : state) {
            draw(surface);
            surface.Flush();
            cairo_surface_flush(image);
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(image);
}

void HubFan(benchmark::State& state, bool own) {
    OnWindowPicture(state, own, [](QORCairoSurface& surface) {
        // Links from the hub's bottom edge to boxes spread over a canvas
        // 100,000 pixels wide, each cut to the window as the view cuts it.
        for (int i = 0; i < kLinks; ++i) {
            const float tailX = 310.0f + 0.24f * static_cast<float>(i);
            const float headX = -50000.0f + 50.0f * static_cast<float>(i);
            const float share = headX < tailX ? (tailX + 8.0f) / (tailX - headX)
                                              : (kWidth + 8.0f - tailX) / (headX - tailX);
            const float t = share < 1.0f ? share : 1.0f;
            const float points[] = {tailX, 425.0f, tailX + t * (headX - tailX), 425.0f + t * 80.0f};
            surface.DrawLines(points, 2);
        }
    });
}

void BM_HubFanOwnLines(benchmark::State& state) { HubFan(state, true); }
void BM_HubFanCairoStroke(benchmark::State& state) { HubFan(state, false); }

void HubArrowheads(benchmark::State& state, bool own) {
    constexpr int kHeads = 1000;
    // The view's arrowhead: 10 units long, 8 wide, its tip on the hub's box
    // and its base towards a source spread over a canvas 100,000 pixels wide.
    std::vector<float> triangles;
    for (int i = 0; i < kHeads; ++i) {
        const float tipX = 310.0f + 0.48f * static_cast<float>(i), tipY = 375.0f;
        const float dx = -50000.0f + 100.0f * static_cast<float>(i) - tipX, dy = -80.0f;
        const float length = std::hypot(dx, dy);
        const float ux = dx / length, uy = dy / length;
        triangles.insert(triangles.end(), {tipX, tipY, tipX + 10.0f * ux - 4.0f * uy, tipY + 10.0f * uy + 4.0f * ux,
                                           tipX + 10.0f * ux + 4.0f * uy, tipY + 10.0f * uy - 4.0f * ux});
    }
    OnWindowPicture(state, own, [&](QORCairoSurface& surface) {
        for (int i = 0; i < kHeads; ++i) surface.FillPolygon(&triangles[6 * static_cast<std::size_t>(i)], 3);
    });
}

void BM_HubArrowheadsOwnFill(benchmark::State& state) { HubArrowheads(state, true); }
void BM_HubArrowheadsCairoFill(benchmark::State& state) { HubArrowheads(state, false); }

}  // namespace

BENCHMARK(BM_HubFanOwnLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubFanCairoStroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubArrowheadsOwnFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubArrowheadsCairoFill)->Unit(benchmark::kMillisecond);
