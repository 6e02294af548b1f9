// A window that keeps its last frame and, when the view only scrolled,
// shifts it and paints the strips that came into sight: every such frame
// must be the very picture a whole paint gives, on the example module's
// drawing of the sample (boxes, icons, names, links and their arrowheads).

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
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

// Paints the window's frame as the window does: what the host says changed,
// the parts Begin gives, on white, thin lines and arrowheads blended by the
// surface. Gives whether the frame was painted whole.
bool PaintFrame(ModuleWindow& window, QORCairoFrame& frame, bool wholeAnyway = false) {
    std::vector<QORHeadlessHost::Area> changed;
    const bool whole = window.Host().TakeRepaint(changed) || wholeAnyway;
    std::vector<cairo_rectangle_t> areas;
    for (const auto& a : changed) areas.push_back({a.x1, a.y1, a.x2 - a.x1, a.y2 - a.y1});
    window.PaintFrame(frame, kWidth, kHeight, whole, areas);
    return whole;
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

// Where the shifted frame and a whole paint differ by more than
// kUnseen in a channel, or "". A link cut at the window's edge starts its
// blending from another point of the same line, so its pixels may round to
// the next level: no eye sees one or two levels of 255.
constexpr int kUnseen = 2;
std::string Difference(ModuleWindow& window, const QORCairoFrame& shifted) {
    QORCairoFrame fresh;
    PaintFrame(window, fresh, true);
    const std::vector<std::uint32_t> a = Pixels(shifted.Image());
    const std::vector<std::uint32_t> b = Pixels(fresh.Image());
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (const int channel : {0, 8, 16}) {
            const int by =
                std::abs(static_cast<int>((a[i] >> channel) & 0xFFu) - static_cast<int>((b[i] >> channel) & 0xFFu));
            if (by > kUnseen) {
                return "pixel " + std::to_string(i % kWidth) + "," + std::to_string(i / kWidth) + " by " +
                       std::to_string(by);
            }
        }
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
    QORCairoFrame frame;
    PaintFrame(window, frame);
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        window.Host().SetScrollPosition(window.View().GetScrollX() + move.dx, window.View().GetScrollY() + move.dy);
        EXPECT_FALSE(PaintFrame(window, frame));
        EXPECT_EQ("", Difference(window, frame));
    }
}

TEST(ShiftedFrame, EveryFrameOfAGlideGivesThePictureOfAWholePaint) {
    ModuleWindow window(moduletest::Sample(), kWidth, kHeight, 2);
    window.Start("Pump 12");
    QORCairoFrame frame;
    PaintFrame(window, frame);
    int shifted = 0;
    for (const char* target : {"Valve 3", "Tank 1", "Pump 12"}) {
        window.GoTo(target);
        for (int step = 0; step < 12; ++step) {
            SCOPED_TRACE(std::string(target) + ", frame " + std::to_string(step));
            window.Frame(60);
            shifted += PaintFrame(window, frame) ? 0 : 1;
            EXPECT_EQ("", Difference(window, frame));
        }
    }
    // The glides' frames after the first only scroll: they were shifted.
    EXPECT_GT(shifted, 6);
}

// The pointer moving over the boxes repaints the boxes it leaves and
// reaches, also while the window scrolls, and never all of the window.
TEST(ShiftedFrame, AMovingHighlightRepaintsTheBoxesItLeavesAndReaches) {
    ModuleWindow window(moduletest::Sample(), kWidth, kHeight, 2);
    window.Start("Pump 12");
    QORCairoFrame frame;
    PaintFrame(window, frame);
    // "" for the background, in the window's corner; boxes out of sight
    // are passed over.
    int boxes = 0;
    for (const std::string name : {"Pump 12", "Valve 3", "Pipe 1", "", "Level LT-1", "Pipe 2", "Pump 12"}) {
        SCOPED_TRACE(name.empty() ? "the background" : name);
        // Between the moves the window scrolls a little, as during a glide.
        window.Host().SetScrollPosition(window.View().GetScrollX() + 3, window.View().GetScrollY() - 2);
        float x = 2.0f;
        float y = 2.0f;
        if (!name.empty()) {
            const auto box = window.Box(name);
            if (!box || !window.InWindow(*box)) continue;
            x = static_cast<float>(box->CentreX());
            y = static_cast<float>(box->CentreY());
            ++boxes;
        }
        window.Host().MovePointer(x, y);
        window.Host().RunPendingPaint();
        EXPECT_FALSE(PaintFrame(window, frame));
        EXPECT_EQ("", Difference(window, frame));
    }
    EXPECT_GE(boxes, 3);
}

}  // namespace
