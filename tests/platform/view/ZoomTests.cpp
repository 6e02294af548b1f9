/*
 * Zooms, fits and centres a view through its headless host and checks which canvas point lies
 * under a given pixel. The host's area is measured in pixels and the view's window in canvas
 * units, so the window is the area divided by the zoom, and a pixel's canvas point is the scroll
 * position plus the pixel converted to window units. Zooming around a pixel, fitting and centring
 * choose the scroll position that puts a wanted point under a wanted pixel, even where that
 * position is outside the clamped range. Plain SetZoom leaves the scroll position alone.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "QORHeadlessHost.h"
#include "QORScrollableView.h"

namespace {

class ZoomView : public QORScrollableView {
public:
    ZoomView() : QORScrollableView(nullptr, "Zoom", StyleBothAxes) {}
    // Counts the call and forwards it, so the base's own handling of a zoom change still takes
    // place.
    void OnZoom() override {
        ++zooms;
        QORScrollableView::OnZoom();
    }
    int zooms = 0;
};

// A 400 x 300 pixel area over a 1000 x 500 canvas, scrolled to (100, 50).
class Zooming : public ::testing::Test {
protected:
    void SetUp() override {
        host.SetWindowSize(400, 300);
        view.SetVirtualWidth(1000.0f);
        view.SetVirtualHeight(500.0f);
        host.SetScrollPosition(100.0f, 50.0f);
    }
    // The canvas point under pixel (x, y).
    float CanvasX(float x) const { return view.GetScrollX() + view.PixelToWindow(x); }
    float CanvasY(float y) const { return view.GetScrollY() + view.PixelToWindow(y); }

    ZoomView view;
    QORHeadlessHost host{view};
};

TEST_F(Zooming, TheCanvasPointUnderThePixelStaysUnderItAtEveryZoom) {
    struct Case {
        float from;  // zoom before
        float to;
        float x;  // pixel of the area
        float y;
    };
    const Case cases[] = {
        {1.0f, 2.0f, 200.0f, 150.0f},   // in at the middle
        {1.0f, 0.5f, 200.0f, 150.0f},   // out at the middle
        {1.0f, 3.0f, 0.0f, 0.0f},       // the corner: the scroll does not move
        {1.0f, 1.25f, 399.0f, 299.0f},  // the far corner
        {2.0f, 0.25f, 37.0f, 280.0f},   // out far, off the middle
        {0.5f, 8.0f, 10.0f, 5.0f},      // from out to the most in
        {4.0f, 1.0f, 123.0f, 77.0f},    // back to the actual size
        {1.0f, 0.1f, 399.0f, 0.0f},     // the least: the canvas is smaller than the window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.from) + " to " + std::to_string(c.to) + " at (" + std::to_string(c.x) +
                     ", " + std::to_string(c.y) + ")");
        host.SetZoom(c.from);
        // The row before has moved the scroll position, so it is put back each time, after the
        // starting zoom is set.
        host.SetScrollPosition(100.0f, 50.0f);
        const float canvasX = CanvasX(c.x);
        const float canvasY = CanvasY(c.y);
        // For the first row the pixel (200, 150) shows canvas point (300, 200). At zoom 2 it lies
        // only 100 and 75 units from the corner, so the scroll position has to become (200, 125).
        // In the row down to 0.1 it has to become negative across, 499 - 3990, which a clamped
        // scroll would not allow.
        EXPECT_EQ(c.to, host.ZoomAround(c.to, c.x, c.y));
        EXPECT_EQ(c.to, view.GetZoom());
        EXPECT_NEAR(canvasX, CanvasX(c.x), 1e-3f);
        EXPECT_NEAR(canvasY, CanvasY(c.y), 1e-3f);
    }
}

TEST_F(Zooming, TheZoomIsClampedAndTheWindowIsTheAreaOverTheZoomInWholeUnits) {
    struct Case {
        float asked;
        float zoom;
        int width;  // the window, in canvas units
        int height;
    };
    const Case cases[] = {
        {2.0f, 2.0f, 200, 150},    {0.5f, 0.5f, 800, 600},
        {1.5f, 1.5f, 267, 200},     // 266.67 covered by 267; 200 exactly, not 201
        {3.0f, 3.0f, 134, 100},     // 133.33 up to 134
        {20.0f, 8.0f, 50, 38},      // clamped to the most
        {0.01f, 0.1f, 4000, 3000},  // clamped to the least
        {-1.0f, 0.1f, 4000, 3000}, {0.0f, 0.1f, 4000, 3000},
        {1.0f, 1.0f, 400, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("asked " + std::to_string(c.asked));
        // Returns the zoom really applied. The window is rounded up so that it covers the whole
        // area: at zoom 8 the height is 300 / 8 = 37.5, hence 38.
        EXPECT_EQ(c.zoom, host.SetZoom(c.asked));
        EXPECT_EQ(c.width, view.GetWidth());
        EXPECT_EQ(c.height, view.GetHeight());
        // The area stays what the host gave.
        EXPECT_EQ(400, view.GetPixelWidth());
        EXPECT_EQ(300, view.GetPixelHeight());
    }
}

TEST_F(Zooming, ANotANumberZoomIsTheActualSizeAndAnUnchangedZoomDoesNotRepaint) {
    host.SetZoom(2.0f);
    EXPECT_EQ(1.0f, host.SetZoom(std::numeric_limits<float>::quiet_NaN()));
    // Both counts are taken after the zoom has become 1, so that only the two calls that follow,
    // which ask for the same zoom again, can change them.
    const int zooms = view.zooms;
    const int repaints = host.GetRepaintRequests();
    host.SetZoom(1.0f);
    host.ZoomAround(1.0f, 50.0f, 50.0f);
    EXPECT_EQ(zooms, view.zooms);
    EXPECT_EQ(repaints, host.GetRepaintRequests());
    host.SetZoom(1.25f);
    EXPECT_EQ(zooms + 1, view.zooms);
    // Only an increase is required, since a zoom change may ask for more than one repaint.
    EXPECT_LT(repaints, host.GetRepaintRequests());
}

TEST_F(Zooming, SetZoomKeepsTheTopLeftCorner) {
    host.SetZoom(2.0f);
    EXPECT_EQ(100.0f, view.GetScrollX());
    EXPECT_EQ(50.0f, view.GetScrollY());
}

TEST_F(Zooming, ResizingTheAreaKeepsTheZoom) {
    host.SetZoom(2.0f);
    host.SetWindowSize(600, 100);
    EXPECT_EQ(2.0f, view.GetZoom());
    // The new area is divided by the kept zoom: 600 / 2 and 100 / 2.
    EXPECT_EQ(300, view.GetWidth());
    EXPECT_EQ(50, view.GetHeight());
}

TEST_F(Zooming, FitShowsTheRectangleWithItsMarginCentredAndLimitedOnBothSides) {
    struct Case {
        const char* name;
        float x1, y1, x2, y2, margin, maxZoom;
        float zoom;
    };
    const Case cases[] = {
        // 400 / 200 = 2 across, 300 / 100 = 3 down: across limits.
        {"wide: the width fills the area", 300, 100, 500, 200, 0, 8, 2.0f},
        // 400 / 100 = 4, 300 / 300 = 1.
        {"tall: the height fills the area", 0, 0, 100, 300, 0, 8, 1.0f},
        // (200 + 2·50) across: 400 / 300.
        {"the margin counts on both sides", 300, 100, 500, 200, 50, 8, 400.0f / 300.0f},
        {"a small rectangle stops at the most asked", 10, 10, 20, 20, 0, 2, 2.0f},
        {"the most asked is clamped itself", 10, 10, 11, 11, 0, 100, 8.0f},
        {"a huge rectangle stops at the least", 0, 0, 40000, 100, 0, 8, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The zoom is the smaller of the two ratios, then limited. With a margin of 50 they are
        // 400 / 300 across and 300 / 200 down, so 1.33 wins. The rectangle's middle (400, 150)
        // then goes under pixel (200, 150), which puts the scroll position at (250, 37.5).
        ASSERT_TRUE(view.FitRectangle(c.x1, c.y1, c.x2, c.y2, c.margin, c.maxZoom));
        EXPECT_FLOAT_EQ(c.zoom, view.GetZoom());
        // The rectangle's middle is under the area's middle pixel.
        EXPECT_NEAR((c.x1 + c.x2) / 2, CanvasX(200.0f), 1e-2f);
        EXPECT_NEAR((c.y1 + c.y2) / 2, CanvasY(150.0f), 1e-2f);
        // At the least zoom the rectangle may still be too big: 40000 units take 4000 pixels of a
        // 400 pixel area, so only its middle can be checked.
        if (c.zoom > 0.1f) {
            // In sight, margin included: its corners' pixels lie in the area.
            EXPECT_GE(view.WindowToPixel(c.x1 - c.margin - view.GetScrollX()), -1e-2f);
            EXPECT_GE(view.WindowToPixel(c.y1 - c.margin - view.GetScrollY()), -1e-2f);
            EXPECT_LE(view.WindowToPixel(c.x2 + c.margin - view.GetScrollX()), 400.0f + 1e-2f);
            EXPECT_LE(view.WindowToPixel(c.y2 + c.margin - view.GetScrollY()), 300.0f + 1e-2f);
        }
    }
}

TEST_F(Zooming, FitRefusesAnEmptyRectangleOrAreaAndChangesNothing) {
    host.SetZoom(1.5f);
    EXPECT_FALSE(view.FitRectangle(10, 10, 10, 50, 0));
    // The right edge is left of the left edge. Such a rectangle is refused and not turned round.
    EXPECT_FALSE(view.FitRectangle(50, 10, 10, 50, 0));
    // An area without width leaves nothing to fit into, so even a proper rectangle is refused.
    host.SetWindowSize(0, 300);
    EXPECT_FALSE(view.FitRectangle(10, 10, 100, 50, 0));
    EXPECT_EQ(1.5f, view.GetZoom());
    EXPECT_EQ(100.0f, view.GetScrollX());
    EXPECT_EQ(50.0f, view.GetScrollY());
}

TEST_F(Zooming, CentrePutsTheCanvasPointUnderTheAreasMiddleAtAnyZoom) {
    for (const float zoom : {1.0f, 2.0f, 0.5f, 3.0f}) {
        SCOPED_TRACE(zoom);
        host.SetZoom(zoom);
        // At zoom 1 this needs a vertical scroll position of 20 - 150 = -130, so centring does not
        // clamp to the canvas; clamping would move the point off the middle.
        view.CentreOn(700.0f, 20.0f);
        EXPECT_FLOAT_EQ(700.0f, CanvasX(200.0f));
        EXPECT_FLOAT_EQ(20.0f, CanvasY(150.0f));
        EXPECT_EQ(zoom, view.GetZoom());
    }
}

TEST_F(Zooming, TheHostFitsAndCentresWhatTheViewOffers) {
    // The base offers the whole canvas and its middle.
    ASSERT_TRUE(host.Fit(0.0f, 8.0f));
    // Down the ratio would be 300 / 500 = 0.6, so the width decides. The window is then 750 units
    // high over a canvas of 500, which is centred with empty space above and below.
    EXPECT_FLOAT_EQ(0.4f, view.GetZoom());  // 400 / 1000 across
    EXPECT_NEAR(500.0f, CanvasX(200.0f), 1e-2f);
    EXPECT_NEAR(250.0f, CanvasY(150.0f), 1e-2f);
    host.SetZoom(2.0f);
    host.SetScrollPosition(0.0f, 0.0f);
    // Centring keeps the zoom of 2, so the scroll position becomes 500 - 100 = 400 across and 250
    // - 75 = 175 down.
    ASSERT_TRUE(host.Centre());
    EXPECT_FLOAT_EQ(500.0f, CanvasX(200.0f));
    EXPECT_FLOAT_EQ(250.0f, CanvasY(150.0f));
    // With no width the canvas the view offers is an empty rectangle, which fitting refuses.
    view.SetVirtualWidth(0.0f);
    EXPECT_FALSE(host.Fit(0.0f, 8.0f));
}

}  // namespace
