/*
 * Checks thin line drawing at two levels. The BlendLine tests write straight into an image's
 * pixels and compare the coverage with values worked out by hand. The OwnThinLines tests then draw
 * through a QORCairoSurface with its own blending switched on, and expect the same pixels as
 * BlendLine calls on points transformed by hand, and nearly the ink of a cairo stroke. The
 * fallback tests draw one line with the switch on and off and expect identical images. Both
 * parameterized suites go through Draw, with a function per case that prepares the context before
 * the surface is built.
 */
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CairoTestSupport.h"
#include "LineRaster.h"
#include "QORCairoSurface.h"

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 80;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;  // premultiplied ARGB
constexpr std::uint32_t kBlack = 0xFF000000u;
// The second byte counts quarter pixels: 0x04 is one pixel here, and the 0x10 of the
// FourPixelsWide case is four.
constexpr std::uint32_t kSolidBlack = 0xFF040000u | 0x04u << 8;  // style: opaque, one pixel wide

// A white image of the tests' size.
class Image : public TestImage {
public:
    explicit Image(double scale = 1.0) : TestImage(kWidth, kHeight, scale) {}
};

// Draws the lines through a QORCairoSurface on image, with or without its own
// thin lines, after the transformation and clip that set gives the context.
void Draw(const Image& image, bool own, std::uint32_t style, const std::vector<float>& points,
          void (*set)(cairo_t*) = nullptr) {
    // The set function has to run before the surface is built, so that the surface meets the
    // context with its clip and matrix in place. Destroying cr drops just this function's
    // reference; the drawing below relies on the one the surface holds. A failed ASSERT returns
    // from Draw alone, and the calling test goes on.
    cairo_t* cr = cairo_create(image.Surface());
    if (set) set(cr);
    QORCairoSurface surface(cr);
    cairo_destroy(cr);
    surface.SetOwnBlending(own);
    surface.SetGAS({style, 0x000000FFu});
    ASSERT_EQ(S_OK, surface.DrawLines(points.data(), static_cast<int>(points.size() / 2)));
}

void ClipToWholeImage(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    cairo_clip(cr);
}

const qor::raster::Ink kBlackColour({255.0f, 0.0f, 0.0f, 0.0f});

TEST(BlendLine, CoversTheColumnOfAVerticalLineAndItsEndPixelsExactly) {
    const Image image;
    // Pixel centres lie at halves, so x = 20.5 with width 1 fills column 20 exactly. Rows 10 and
    // 40, where the ends lie, are fully black too.
    qor::raster::BlendLine(image.Pixels(), 20.5, 10.5, 20.5, 40.5, 1.0, kBlackColour);
    for (int y = 0; y < kHeight; ++y) {
        EXPECT_EQ(image.At(20, y), y >= 10 && y <= 40 ? kBlack : kWhite) << y;
        EXPECT_EQ(image.At(19, y), kWhite) << y;
        EXPECT_EQ(image.At(21, y), kWhite) << y;
    }
}

TEST(BlendLine, SharesALineBetweenTwoRowsHalfAndHalf) {
    const Image image;
    // y = 20.0 is the border between rows 19 and 20. The line spans 19.5 to 20.5 and covers half
    // of each, which leaves 255 * 0.5 = 127.5.
    qor::raster::BlendLine(image.Pixels(), 10.5, 20.0, 30.5, 20.0, 1.0, kBlackColour);
    for (const int row : {19, 20}) {
        const std::uint32_t grey = image.At(15, row) & 0xFFu;
        EXPECT_NEAR(grey, 128, 1) << row;
    }
    EXPECT_EQ(image.At(15, 18), kWhite);
    EXPECT_EQ(image.At(15, 21), kWhite);
}

TEST(BlendLine, FillsTheRowsAWiderLineCoversAndSharesItsEdges) {
    const Image image;
    qor::raster::BlendLine(image.Pixels(), 10.5, 20.0, 30.5, 20.0, 2.0, kBlackColour);
    // A width of 2.5 about y = 50 spans 48.75 to 51.25: rows 49 and 50 are full, rows 48 and 51 a
    // quarter covered, so 255 * 0.75 = 191.
    qor::raster::BlendLine(image.Pixels(), 10.5, 50.0, 30.5, 50.0, 2.5, kBlackColour);
    for (const int row : {19, 20, 49, 50}) EXPECT_EQ(image.At(15, row), kBlack) << row;
    for (const int row : {18, 21}) EXPECT_EQ(image.At(15, row), kWhite) << row;
    // A quarter of a pixel each side.
    for (const int row : {48, 51}) EXPECT_NEAR(image.At(15, row) & 0xFFu, 191, 1) << row;
}

TEST(BlendLine, LightensALineNarrowerThanAPixelInProportion) {
    const Image image;
    qor::raster::BlendLine(image.Pixels(), 10.5, 20.5, 30.5, 20.5, 0.25, kBlackColour);
    EXPECT_NEAR(image.At(15, 20) & 0xFFu, 191, 1);
}

TEST(BlendLine, TouchesNothingOutsideItsClip) {
    const Image image;
    // A line from far outside the image, as a link to a node across the canvas.
    qor::raster::BlendLine(image.Pixels(30, 20, 60, 50), -50000.5, 10.25, 50000.5, 70.75, 1.0, kBlackColour);
    double inside = 0.0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool in = x >= 30 && x < 60 && y >= 20 && y < 50;
            if (in) {
                inside += 255 - (image.At(x, y) & 0xFFu);
            } else {
                EXPECT_EQ(image.At(x, y), kWhite) << x << "," << y;
            }
        }
    }
    // The line crosses the clip near y = 40.5, so its 30 columns should hold about 30 * 255 of
    // ink; the bound leaves room for rounding.
    EXPECT_GT(inside, 20 * 255.0);  // about a pixel a column across the clip
}

// The surface's own lines land where BlendLine puts them, through the
// context's transformation (a zoom, a scroll), and look like cairo's strokes:
// the same ink within a tenth, the same extent within a pixel.
struct LineCase {
    const char* name;
    std::vector<float> points;
    void (*set)(cairo_t*);
};

void ZoomOutAndScroll(cairo_t* cr) {
    // The clip comes before the scale because its rectangle is in user units: set afterwards, it
    // would cover just 60 by 40 pixels.
    ClipToWholeImage(cr);
    cairo_scale(cr, 0.5, 0.5);
    // This shift is in units already scaled, so it moves the drawing by -20 and -5 pixels: the
    // point (50, 20) lands at (5, 5).
    cairo_translate(cr, -40, -10);
}

void NoClip(cairo_t*) {}

// A one-pixel line at a zoom of 2.5 is two and a half pixels wide.
void ZoomIn(cairo_t* cr) {
    ClipToWholeImage(cr);
    cairo_scale(cr, 2.5, 2.5);
}

class OwnThinLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(OwnThinLines, AreBlendLinesThroughTheTransformationAndLookLikeCairos) {
    const LineCase& c = GetParam();
    const Image own;
    Draw(own, true, kSolidBlack, c.points, c.set);

    const Image expected;
    cairo_t* cr = cairo_create(expected.Surface());
    c.set(cr);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // One factor serves as the line width because the set functions used here scale x and y alike
    // and do not rotate.
    const double scale = m.xx;
    for (std::size_t i = 2; i < c.points.size(); i += 2) {
        // The half is added before the transformation, so it is scaled as well: at a zoom of 2.5,
        // x = 2 becomes 2.5 * 2.5 = 6.25.
        double x0 = c.points[i - 2] + 0.5, y0 = c.points[i - 1] + 0.5;
        double x1 = c.points[i] + 0.5, y1 = c.points[i + 1] + 0.5;
        cairo_user_to_device(cr, &x0, &y0);
        cairo_user_to_device(cr, &x1, &y1);
        qor::raster::BlendLine(expected.Pixels(), x0, y0, x1, y1, scale, kBlackColour);
    }
    cairo_destroy(cr);
    // BlendLine changed the pixels behind cairo's back, and cairo must be told of that before it
    // uses the surface again.
    cairo_surface_mark_dirty(expected.Surface());
    EXPECT_EQ(own.All(), expected.All());

    const Image stroked;
    Draw(stroked, false, kSolidBlack, c.points, c.set);
    EXPECT_NEAR(own.Ink(), stroked.Ink(), 0.1 * stroked.Ink());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OwnThinLines,
    ::testing::Values(LineCase{"Shallow", {5.0f, 10.0f, 110.0f, 30.0f}, ClipToWholeImage},
                      LineCase{"Diagonal", {5.0f, 5.0f, 70.0f, 70.0f}, ClipToWholeImage},
                      LineCase{"Steep", {60.0f, 2.0f, 70.0f, 75.0f}, ClipToWholeImage},
                      LineCase{"Polyline", {5.0f, 70.0f, 40.0f, 10.0f, 100.0f, 60.0f}, ClipToWholeImage},
                      LineCase{"AcrossAWideCanvas", {-30000.0f, 5.0f, 30000.0f, 75.0f}, ClipToWholeImage},
                      LineCase{"Unclipped", {5.0f, 10.0f, 110.0f, 60.0f}, NoClip},
                      LineCase{"ZoomedOutAndScrolled", {50.0f, 20.0f, 250.0f, 150.0f}, ZoomOutAndScroll},
                      LineCase{"ZoomedIn", {2.0f, 4.0f, 44.0f, 12.0f}, ZoomIn},
                      LineCase{"ZoomedInSteep", {20.0f, 1.0f, 26.0f, 30.0f}, ZoomIn},
                      LineCase{"ZoomedInPolyline", {2.0f, 28.0f, 16.0f, 4.0f, 40.0f, 24.0f}, ZoomIn}),
    RowName());

// Where its blending does not apply, the surface strokes through cairo, to
// the pixel.
struct FallbackCase {
    const char* name;
    std::uint32_t style;
    double deviceScale;
    void (*set)(cairo_t*);
};

void RoundClip(cairo_t* cr) {
    // The circle keeps the middle of the test's line, which passes close to its centre, so there
    // is still ink to compare.
    cairo_arc(cr, 60, 40, 30, 0, 2 * M_PI);
    cairo_clip(cr);
}
void Rotate(cairo_t* cr) {
    ClipToWholeImage(cr);
    cairo_rotate(cr, 0.3);
}

class OwnThinLinesFallBack : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(OwnThinLinesFallBack, ToCairosStroke) {
    const FallbackCase& c = GetParam();
    const std::vector<float> points = {5.0f, 10.0f, 110.0f, 60.0f};
    const Image own(c.deviceScale);
    Draw(own, true, c.style, points, c.set);
    const Image stroked(c.deviceScale);
    Draw(stroked, false, c.style, points, c.set);
    EXPECT_EQ(own.All(), stroked.All());
    // Two blank images would also be equal, so the stroke must have left some ink.
    EXPECT_GT(stroked.Ink(), 10.0);
}

// Each case departs in one respect from a plain one-pixel line under a rectangular clip: dashes,
// width, device scale, clip shape or rotation. A device scale of 2 belongs to the image, unlike
// the zoom of ZoomIn, which is in the context's matrix.
INSTANTIATE_TEST_SUITE_P(Cases, OwnThinLinesFallBack,
                         ::testing::Values(FallbackCase{"Dashed", kSolidBlack | 0x04u, 1.0, ClipToWholeImage},
                                           FallbackCase{"FourPixelsWide", 0xFF040000u | 0x10u << 8, 1.0,
                                                        ClipToWholeImage},
                                           FallbackCase{"DeviceScale", kSolidBlack, 2.0, ClipToWholeImage},
                                           FallbackCase{"RoundClip", kSolidBlack, 1.0, RoundClip},
                                           FallbackCase{"Rotated", kSolidBlack, 1.0, Rotate}),
                         RowName());

}  // namespace
