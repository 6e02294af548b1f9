#include <cairo.h>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "QORCairoFrame.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

struct Next {
    const char* name;
    int width, height;
    double scale, x, y;
    bool whole;
    int parts;  // strips to paint; kAll: the whole frame
};
constexpr int kAll = -1;

// From a frame of 200 x 100 at (50, 40), scale 1: which frames can keep
// what they showed, and which must be painted whole.
TEST(CairoFrame, KeepsTheLastFrameOnlyForAMoveOfWholePixelsWithinIt) {
    const std::vector<Next> cases = {
        {"nothing changed", kWidth, kHeight, 1.0, 50, 40, false, 0},
        {"a move sideways", kWidth, kHeight, 1.0, 57, 40, false, 1},
        {"a move both ways", kWidth, kHeight, 1.0, 45, 52, false, 2},
        {"something besides the move", kWidth, kHeight, 1.0, 57, 40, true, kAll},
        {"half a pixel", kWidth, kHeight, 1.0, 50.5, 40, false, kAll},
        {"another size", kWidth + 1, kHeight, 1.0, 57, 40, false, kAll},
        {"another scale", kWidth, kHeight, 1.25, 50, 40, false, kAll},
        {"a window's width", kWidth, kHeight, 1.0, 50 + kWidth, 40, false, kAll},
        {"a window's height up", kWidth, kHeight, 1.0, 50, 40 - kHeight, false, kAll},
    };
    for (const Next& next : cases) {
        SCOPED_TRACE(next.name);
        QORCairoFrame frame;
        ASSERT_EQ(1, frame.Begin(kWidth, kHeight, 1.0, 50, 40, false));  // the first is whole
        const int parts = frame.Begin(next.width, next.height, next.scale, next.x, next.y, next.whole);
        ASSERT_EQ(next.parts == kAll ? 1 : next.parts, parts);
        if (next.parts == kAll) {
            const cairo_rectangle_int_t& all = frame.Part(0);
            EXPECT_EQ(0, all.x);
            EXPECT_EQ(0, all.y);
            EXPECT_EQ(next.width, all.width);
            EXPECT_EQ(next.height, all.height);
        }
        EXPECT_EQ(next.width, cairo_image_surface_get_width(frame.Image()));
    }
}

// What stays in sight moves with the canvas; the parts are what came into
// sight, and nothing else.
TEST(CairoFrame, MovesWhatStaysInSightAndGivesWhatCameIntoIt) {
    QORCairoFrame frame;
    ASSERT_EQ(1, frame.Begin(kWidth, kHeight, 2.0, 10, 10, false));
    // One marked pixel, at canvas (20, 15): device (20, 10) at scale 2.
    cairo_t* cr = cairo_create(frame.Image());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 20, 10, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    // The window moves 3 units right and 2 down: 6 and 4 pixels.
    ASSERT_EQ(2, frame.Begin(kWidth, kHeight, 2.0, 13, 12, false));
    cairo_surface_t* image = frame.Image();
    cairo_surface_flush(image);
    const auto at = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image) +
                                                      y * cairo_image_surface_get_stride(image))[x] &
               0xFFFFFFu;
    };
    EXPECT_EQ(0xFF0000u, at(14, 6));
    EXPECT_EQ(0xFFFFFFu, at(20, 10));
    const cairo_rectangle_int_t& columns = frame.Part(0);
    const cairo_rectangle_int_t& rows = frame.Part(1);
    EXPECT_EQ((std::vector<int>{kWidth - 6, 0, 6, kHeight}),
              (std::vector<int>{columns.x, columns.y, columns.width, columns.height}));
    EXPECT_EQ((std::vector<int>{0, kHeight - 4, kWidth - 6, 4}),
              (std::vector<int>{rows.x, rows.y, rows.width, rows.height}));
}

}  // namespace
