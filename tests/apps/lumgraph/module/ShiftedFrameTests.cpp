// A window that keeps its last frame and, when the view only scrolled,
// shifts it and paints the strips that came into sight: every such frame
// must be the very picture a whole paint gives, on the example module's
// drawing of the sample (boxes, icons, names, links and their arrowheads).

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ModuleWindow.h"
#include "QORCairoFrame.h"
#include "QORCairoSurface.h"

namespace {

using moduletest::ModuleWindow;

constexpr int kWidth = 500;
constexpr int kHeight = 300;

// Paints the window's frame as the window does: the parts Begin gives, on
// white, thin lines blended by the surface.
void PaintFrame(ModuleWindow& window, QORCairoFrame& frame, bool whole) {
    const int parts = frame.Begin(kWidth, kHeight, 1.0, window.View().GetScrollX(), window.View().GetScrollY(), whole);
    if (parts == 0) return;
    cairo_t* cr = cairo_create(frame.Image());
    for (int i = 0; i < parts; ++i) {
        const cairo_rectangle_int_t& part = frame.Part(i);
        cairo_rectangle(cr, part.x, part.y, part.width, part.height);
    }
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    {
        QORCairoSurface surface(cr);
        surface.SetOwnThinLines(true);
        window.PaintOn(surface);
    }
    cairo_destroy(cr);
    cairo_surface_flush(frame.Image());
}

std::vector<std::uint32_t> Pixels(cairo_surface_t* image) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    const unsigned char* data = cairo_image_surface_get_data(image);
    for (int y = 0; y < kHeight; ++y) {
        std::memcpy(&pixels[static_cast<std::size_t>(y) * kWidth], data + y * cairo_image_surface_get_stride(image),
                    4 * kWidth);
    }
    return pixels;
}

// The first pixel where the shifted frame and a whole paint differ, or "".
std::string Difference(ModuleWindow& window, const QORCairoFrame& shifted) {
    QORCairoFrame fresh;
    PaintFrame(window, fresh, true);
    const std::vector<std::uint32_t> a = Pixels(shifted.Image());
    const std::vector<std::uint32_t> b = Pixels(fresh.Image());
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return "pixel " + std::to_string(i % kWidth) + "," + std::to_string(i / kWidth);
    }
    return "";
}

TEST(ShiftedFrame, EveryScrollGivesThePictureOfAWholePaint) {
    struct Move {
        const char* name;
        float dx, dy;
    };
    // Each from where the last left the window.
    const std::vector<Move> moves = {
        {"right", 37, 0},
        {"left", -80, 0},
        {"down", 0, 23},
        {"up", 0, -41},
        {"diagonal", 19, 11},
        {"back diagonal", -27, -9},
        {"almost a window", 480, 0},
        {"more than a window", -900, 0},
    };
    ModuleWindow window(moduletest::Sample(), kWidth, kHeight, 2);
    window.Start("Pump 12");
    window.View().SetVirtualWidth(4000);
    window.View().SetVirtualHeight(4000);
    window.Host().SetScrollPosition(600, 500);
    QORCairoFrame frame;
    PaintFrame(window, frame, window.Host().TakeWholeRepaint());
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        window.Host().SetScrollPosition(window.View().GetScrollX() + move.dx, window.View().GetScrollY() + move.dy);
        const bool whole = window.Host().TakeWholeRepaint();
        EXPECT_FALSE(whole);
        PaintFrame(window, frame, whole);
        EXPECT_EQ("", Difference(window, frame));
    }
}

TEST(ShiftedFrame, EveryFrameOfAGlideGivesThePictureOfAWholePaint) {
    ModuleWindow window(moduletest::Sample(), kWidth, kHeight, 2);
    window.Start("Pump 12");
    QORCairoFrame frame;
    PaintFrame(window, frame, window.Host().TakeWholeRepaint());
    int shifted = 0;
    for (const char* target : {"Valve 3", "Tank 1", "Pump 12"}) {
        window.GoTo(target);
        for (int step = 0; step < 12; ++step) {
            SCOPED_TRACE(std::string(target) + ", frame " + std::to_string(step));
            window.Frame(60);
            const bool whole = window.Host().TakeWholeRepaint();
            shifted += whole ? 0 : 1;
            PaintFrame(window, frame, whole);
            EXPECT_EQ("", Difference(window, frame));
        }
    }
    // The glides' frames after the first only scroll: they were shifted.
    EXPECT_GT(shifted, 6);
}

}  // namespace
