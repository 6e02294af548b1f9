#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "QORCairoSurface.h"

namespace {

// The width of each text on a surface made on a context scaled by zoom.
std::vector<float> Widths(double zoom, const std::vector<std::string>& texts, float size) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(image);
    cairo_scale(cr, zoom, zoom);
    std::vector<float> widths;
    {
        QORCairoSurface surface(cr);
        for (const std::string& text : texts) {
            widths.push_back(surface.GetTextWidth(QORUnicodeString(text.c_str()), size));
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    return widths;
}

TEST(ZoomedText, AScaledContextMeasuresTextAsTheActualSizeDoes) {
    // Widths that a scale's rounding of glyph positions would change.
    const std::vector<std::string> texts = {"Pump 12", "Exchanger E-1", "iiiiiiiiiiiiiiii", "Type Stirred Tank",
                                            "WWWW llll 1111"};
    for (const float size : {0.0f, 8.0f, 13.0f}) {
        const std::vector<float> actual = Widths(1.0, texts, size);
        for (const double zoom : {0.1, 0.5, 0.8, 1.25, 1.5625, 2.0, 3.0, 8.0}) {
            SCOPED_TRACE("size " + std::to_string(size) + " at zoom " + std::to_string(zoom));
            EXPECT_EQ(actual, Widths(zoom, texts, size));
        }
    }
}

}  // namespace
