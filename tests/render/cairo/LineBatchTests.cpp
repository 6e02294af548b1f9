// The surface keeps a paint's thin lines and blends them together, in bands
// of the image side by side: the picture must be the one each line blended
// on its own, in order, gives, and what is drawn after the lines must stay
// over them.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <vector>

#include "CairoTestSupport.h"
#include "LineBatch.h"
#include "LineRaster.h"
#include "QORCairoSurface.h"

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;

struct Line {
    double x0, y0, x1, y1, width;
};

// A hub's fan, enough lines to be blended in bands: shallow ones to far
// boxes left and right, steep ones, wider ones, and some that start outside
// the image.
std::vector<Line> Fan() {
    std::vector<Line> lines;
    for (int i = 0; i < 600; ++i) {
        const double angle = i * 0.0523;
        const double reach = i % 3 == 0 ? 40000.0 : 180.0;
        lines.push_back({150.3 + (i % 7) * 0.37, 90.6 + (i % 5) * 0.21, 150.3 + reach * std::cos(angle),
                         90.6 + reach * std::sin(angle) * (i % 2 ? 0.02 : 1.0), i % 4 == 0 ? 2.5 : 1.0});
    }
    return lines;
}

// Two strips of the image, as a scroll's repaint leaves the clip.
std::vector<qor::raster::Pixels> Strips(const TestImage& image) {
    return {image.Pixels(0, 0, 37, kHeight), image.Pixels(37, 150, kWidth, kHeight)};
}

TEST(LineBatch, BlendsAFanInBandsAsEachLineAloneInOrderWould) {
    const qor::raster::Ink ink({160.0f, 20.0f, 60.0f, 100.0f});
    struct Case {
        const char* name;
        bool strips;
    };
    for (const Case& c : {Case{"the whole image", false}, Case{"two strips", true}}) {
        SCOPED_TRACE(c.name);
        const TestImage alone(kWidth, kHeight);
        const TestImage batched(kWidth, kHeight);
        const std::vector<qor::raster::Pixels> aloneParts = c.strips ? Strips(alone)
                                                                     : std::vector<qor::raster::Pixels>{alone.Pixels()};
        const std::vector<qor::raster::Pixels> batchedParts =
            c.strips ? Strips(batched) : std::vector<qor::raster::Pixels>{batched.Pixels()};
        qor::raster::LineBatch batch;
        for (const Line& line : Fan()) {
            for (const qor::raster::Pixels& part : aloneParts)
                qor::raster::BlendLine(part, line.x0, line.y0, line.x1, line.y1, line.width, ink);
            batch.Add(batchedParts, ink, line.x0, line.y0, line.x1, line.y1, line.width);
        }
        batch.Flush();
        EXPECT_TRUE(batch.Empty());
        EXPECT_GT(alone.Ink(), 100.0);
        EXPECT_EQ(alone.All(), batched.All());
    }
}

TEST(LineBatch, ALineCutByTheClipBlendsEachPixelAsTheWholeLineDoes) {
    // Shallow and steep, from far outside, thin and wide: where a band or a
    // strip of the window cuts the line must not change the pixels on
    // either side.
    const qor::raster::Ink ink({255.0f, 0.0f, 0.0f, 0.0f});
    for (const Line& line : {Line{-30000.2, 20.3, 30000.7, 170.9, 1.0}, Line{140.6, -9000.1, 170.2, 9000.4, 1.0},
                             Line{3.1, 7.7, 297.4, 41.2, 2.0},
                             // Three pixels wide, its middle just beside a cut.
                             Line{99.2, -9000.1, 99.9, 9000.4, 3.0}}) {
        const TestImage whole(kWidth, kHeight);
        const TestImage cut(kWidth, kHeight);
        qor::raster::BlendLine(whole.Pixels(), line.x0, line.y0, line.x1, line.y1, line.width, ink);
        for (const auto& part : {cut.Pixels(0, 0, 101, kHeight), cut.Pixels(101, 0, 155, 63),
                                 cut.Pixels(101, 63, 155, kHeight), cut.Pixels(155, 0, kWidth, kHeight)})
            qor::raster::BlendLine(part, line.x0, line.y0, line.x1, line.y1, line.width, ink);
        EXPECT_GT(whole.Ink(), 20.0);
        EXPECT_EQ(whole.All(), cut.All());
    }
}

TEST(LineBatch, TheSurfaceDrawsWhatComesAfterItsLinesOverThem) {
    const TestImage image(kWidth, kHeight);
    cairo_t* cr = cairo_create(image.Surface());
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    cairo_clip(cr);
    {
        QORCairoSurface surface(cr);
        surface.SetOwnBlending(true);
        surface.SetGAS({0xFF040400u, 0x000000FFu});
        // Enough lines for bands, all through the box drawn next.
        for (int i = 0; i < 400; ++i) {
            const float points[] = {0.0f, 50.0f + 0.25f * static_cast<float>(i), 299.0f, 150.0f - 0.1f * i};
            ASSERT_EQ(S_OK, surface.DrawLines(points, 2));
        }
        surface.SetGAS({0xFF040400u, 0xFF0000FFu});
        ASSERT_EQ(S_OK, surface.FillRect(120, 80, 40, 30));
        // A line after the box lies over it, blended when the surface goes.
        surface.SetGAS({0xFF040400u, 0x0000FFFFu});
        const float over[] = {100.0f, 95.0f, 180.0f, 95.0f};
        ASSERT_EQ(S_OK, surface.DrawLines(over, 2));
    }
    cairo_destroy(cr);
    cairo_surface_flush(image.Surface());
    const auto rgb = [](std::uint32_t pixel) { return pixel & 0xFFFFFFu; };
    EXPECT_EQ(0xFF0000u, rgb(image.At(125, 85)));  // the box over the fan
    EXPECT_EQ(0x0000FFu, rgb(image.At(140, 95)));  // the last line over the box
    EXPECT_NE(0xFFFFFFu, rgb(image.At(60, 100)));  // the fan beside the box
}

}  // namespace
