// The entry point of lumgraph-draw.so: the commands that draw with Cairo and
// the text measure of `lumgraph layout`.

#include <cairo.h>

#include <algorithm>
#include <memory>

#include "LinkShape.h"
#include "Modules.h"
#include "QORCairoSurface.h"

namespace lumgraph {

namespace {

// Room around the text of a box that has no size of its own, in points.
constexpr double kPaddingX = 8.0;
constexpr double kPaddingY = 6.0;

// Measures with a surface on a 1 x 1 image, which has the pictures' fonts.
template <typename Measure>
std::vector<std::pair<double, double>> Measured(Measure measure) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* context = cairo_create(image);
    std::vector<std::pair<double, double>> boxes;
    {
        QORCairoSurface surface(context);
        boxes = measure(surface);
    }
    cairo_destroy(context);
    cairo_surface_destroy(image);
    return boxes;
}

std::vector<std::pair<double, double>> TextBoxes(const SourceGraph& graph) {
    return Measured([&graph](QORCairoSurface& surface) {
        std::vector<std::pair<double, double>> boxes;
        const double lineHeight = surface.GetTextSize() + 1.0;
        for (const SourceObject& object : graph.Objects()) {
            double width = 0.0;
            for (const std::string& line : object.lines) {
                width =
                    std::max(width, static_cast<double>(surface.GetTextWidth(QORUnicodeString(line.c_str()), 0.0f)));
            }
            boxes.emplace_back(width + 2 * kPaddingX,
                               static_cast<double>(object.lines.size()) * lineHeight + 2 * kPaddingY);
        }
        return boxes;
    });
}

std::vector<std::pair<double, double>> LabelBoxes(const SourceGraph& graph) {
    return Measured([&graph](QORCairoSurface& surface) {
        std::vector<std::pair<double, double>> boxes;
        for (const SourceLink& link : graph.Links()) {
            if (link.name.empty()) {
                boxes.emplace_back(0.0, 0.0);
                continue;
            }
            boxes.emplace_back(surface.GetTextWidth(QORUnicodeString(link.name.c_str()), 0.0f) + 2 * kLabelPadX,
                               surface.GetTextSize() + 2 * kLabelPadY);
        }
        return boxes;
    });
}

}  // namespace

}  // namespace lumgraph

extern "C" __attribute__((visibility("default"))) const lumgraph::DrawModule* lumgraph_draw_module() {
    static const lumgraph::DrawModule module{
        lumgraph::RunRender,
        lumgraph::RunReplay,
        lumgraph::TextBoxes,
        lumgraph::LabelBoxes,
    };
    return &module;
}
