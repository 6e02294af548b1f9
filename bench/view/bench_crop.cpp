// CropString of one 5 MB line, on the recording surface (fixed metrics) and
// on the Cairo surface (Pango metrics), to a node's text width: only the
// start of the line can matter, so the cost must not follow its length.

#include <benchmark/benchmark.h>

#include <string>

#include <cairo.h>

#include "QORCairoSurface.h"
#include "QORRecordingSurface.h"

namespace {

constexpr float kWidth = 300.0f;  // about a node's line

std::string LongLabel(std::size_t bytes) {
    std::string label;
    for (int i = 0; label.size() < bytes; ++i) label += "pump station " + std::to_string(i) + ' ';
    return label;
}

void BM_CropRecording(benchmark::State& state) {
    const QORUnicodeString label(LongLabel(static_cast<std::size_t>(state.range(0))));
    QORRecordingSurface surface;
    for (auto _ : state) benchmark::DoNotOptimize(surface.CropString(label, 0, kWidth));
}

void BM_CropCairo(benchmark::State& state) {
    const QORUnicodeString label(LongLabel(static_cast<std::size_t>(state.range(0))));
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(target);
    {
        QORCairoSurface surface(cr);
        for (auto _ : state) benchmark::DoNotOptimize(surface.CropString(label, 0, kWidth));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}

BENCHMARK(BM_CropRecording)->Arg(5000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CropCairo)->Arg(5000)->Arg(5000000)->Unit(benchmark::kMillisecond);

}  // namespace
