/*
 * Draws rectangles, lines, polygons and images on a small white canvas and compares single pixels
 * with what the geometry demands. A test usually sets the style and colour words first, makes one
 * or more drawing calls and then reads pixels, counts them in a row or asks for the box of all
 * ink. Coordinates chosen on pixel edges or centres let most checks demand exact colours; blending
 * and antialiasing get a small tolerance. Image tests share a fixture whose pixels all differ, so
 * a shifted or swapped pixel shows.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "CairoTestSupport.h"
#include "QORPixelImage.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000FFu;
constexpr std::uint32_t kBlack = 0x000000FFu;

// Style words with the given line width in quarter pixels, solid.
std::uint32_t LineStyle(std::uint32_t quarters) { return 0xFF040000u | quarters << 8; }

struct RectCase {
    const char* name;
    friend void PrintTo(const RectCase& row, std::ostream* out) { *out << row.name; }
    float x, y, width, height;
};

// Every case covers the pixels [10, 18) x [5, 11).
const RectCase kRects[] = {
    {"WholePixels", 10.0f, 5.0f, 8.0f, 6.0f},
    {"FractionalEdgesGoToTheNearestPixel", 9.6f, 4.6f, 8.0f, 6.2f},
    {"NegativeSizeGoesBackFromTheCorner", 18.0f, 11.0f, -8.0f, -6.0f},
};

// The canvas already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class FillRectCovers : public CairoCanvas, public ::testing::WithParamInterface<RectCase> {};

TEST_P(FillRectCovers, ExactlyItsPixels) {
    const RectCase& c = GetParam();
    // The first word holds opacity in the top byte, line width in quarter pixels in bits 8 to 15
    // and dash length in the low byte. The second is the colour as RGBA. So 0xFF040400 is opaque,
    // one pixel wide and solid.
    _Surface->SetGAS({0xFF040400u, kRed});
    // In the fractional case the edges 9.6 and 17.6 go to 10 and 18, and 4.6 and 10.8 go to 5 and
    // 11. The negative size runs from 18 back to 10 and from 11 back to 5.
    ASSERT_EQ(S_OK, _Surface->FillRect(c.x, c.y, c.width, c.height));
    // The scan reaches past the rectangle on all sides, so colour spilling over an edge fails too.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool inside = x >= 10 && x < 18 && y >= 5 && y < 11;
            ASSERT_EQ(inside ? kRed : kWhite, Pixel(x, y)) << "pixel " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rects, FillRectCovers, ::testing::ValuesIn(kRects), RowName());

struct FrameCase {
    const char* name;
    friend void PrintTo(const FrameCase& row, std::ostream* out) { *out << row.name; }
    // Line width as the style word holds it: 0x0C is twelve quarters, which makes a thickness of
    // 3.
    std::uint32_t quarters;
    int thickness;
};

class DrawRectFrame : public CairoCanvas, public ::testing::WithParamInterface<FrameCase> {};

// The frame covers the outermost `thickness` rows and columns of the
// rectangle's pixels in the full colour: nothing is smeared over a
// neighbouring pixel, inside or outside.
TEST_P(DrawRectFrame, IsCrispInsideTheRectanglesPixels) {
    const FrameCase& c = GetParam();
    _Surface->SetGAS({LineStyle(c.quarters), kBlack});
    ASSERT_EQ(S_OK, _Surface->DrawRect(10.0f, 5.0f, 20.0f, 12.0f));
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 5 && y < 17;
            // With thickness 3 the frame takes columns 10 to 12 and 27 to 29, and rows 5 to 7 and
            // 14 to 16.
            const bool edge = inside && (x < 10 + c.thickness || x >= 30 - c.thickness || y < 5 + c.thickness ||
                                         y >= 17 - c.thickness);
            ASSERT_EQ(edge ? kBlack : kWhite, Pixel(x, y)) << "pixel " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, DrawRectFrame,
                         ::testing::Values(FrameCase{"OnePixel", 0x04u, 1}, FrameCase{"ThreePixels", 0x0Cu, 3}),
                         RowName());

TEST_F(CairoCanvas, DrawRectNarrowerThanTwoFramesIsFilled) {
    _Surface->SetGAS({LineStyle(0x0Cu), kBlack});
    ASSERT_EQ(S_OK, _Surface->DrawRect(10.0f, 5.0f, 5.0f, 20.0f));
    // Two sides of 3 pixels need 6 but the rectangle has 5, so they meet. Row 12 lies well below
    // the top edge and above the bottom one, so the sides alone must fill it.
    for (int x = 9; x <= 15; ++x) EXPECT_EQ(x >= 10 && x < 15 ? kBlack : kWhite, Pixel(x, 12)) << x;
}

class LineWidth : public CairoCanvas, public ::testing::WithParamInterface<FrameCase> {};

// A vertical line from pixel (20, 10) to pixel (20, 40) is centred on column
// 20 and, with its square ends, covers its end pixels.
TEST_P(LineWidth, ComesFromTheWordInQuarterPixels) {
    const FrameCase& c = GetParam();
    _Surface->SetGAS({LineStyle(c.quarters), kBlack});
    const float points[] = {20.0f, 10.0f, 20.0f, 40.0f};
    ASSERT_EQ(S_OK, _Surface->DrawLines(points, 2));
    // Pixels on either side of the centre one, which holds for odd thicknesses: 3 gives 1, so the
    // line covers columns 19 to 21 and rows 9 to 41.
    const int half = (c.thickness - 1) / 2;
    // Width zero is valid: the call above still returns S_OK but leaves no ink.
    if (c.thickness == 0) {
        int left, top, right, bottom;
        EXPECT_FALSE(InkBox(left, top, right, bottom));
        return;
    }
    EXPECT_EQ(c.thickness, CountInRow(25, 0, kWidth, kBlack));
    // The same count over the whole row and over the centred span means that the black pixels are
    // exactly that span.
    EXPECT_EQ(c.thickness, CountInRow(25, 20 - half, 21 + half, kBlack));
    EXPECT_EQ(kBlack, Pixel(20, 10 - half));
    EXPECT_EQ(kWhite, Pixel(20, 9 - half));
    EXPECT_EQ(kBlack, Pixel(20, 40 + half));
    EXPECT_EQ(kWhite, Pixel(20, 41 + half));
}

INSTANTIATE_TEST_SUITE_P(Widths, LineWidth,
                         ::testing::Values(FrameCase{"None", 0x00u, 0}, FrameCase{"OnePixel", 0x04u, 1},
                                           FrameCase{"ThreePixels", 0x0Cu, 3}, FrameCase{"FivePixels", 0x14u, 5}),
                         RowName());

class Dash : public CairoCanvas, public ::testing::WithParamInterface<int> {};

// Dashes and gaps are both the dash length, from the first point on: pixel
// x lies wholly in a dash when (x mod 2d) is in [1, d - 1] and wholly in a
// gap when it is in [d + 1, 2d - 1].
TEST_P(Dash, AlternatesDashesAndGapsOfTheDashLength) {
    const int dash = GetParam();
    _Surface->SetGAS({0xFF040400u | static_cast<std::uint32_t>(dash), kBlack});
    const float points[] = {0.0f, 10.0f, 150.0f, 10.0f};
    ASSERT_EQ(S_OK, _Surface->DrawLines(points, 2));
    for (int x = 1; x < 140; ++x) {
        const int m = x % (2 * dash);
        // Points are pixel centres, so a dash begins and ends halfway through a pixel. Those
        // half-covered pixels, at m equal to 0 and to the dash length, go unchecked: for length 3,
        // 1 and 2 must be black, 4 and 5 white.
        if (m >= 1 && m <= dash - 1) {
            EXPECT_EQ(kBlack, Pixel(x, 10)) << x;
        } else if (m >= dash + 1) {
            EXPECT_EQ(kWhite, Pixel(x, 10)) << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, Dash, ::testing::Values(3, 4, 9));

TEST_F(CairoCanvas, SolidLineHasNoGaps) {
    _Surface->SetGAS({0xFF040400u, kBlack});
    const float points[] = {0.0f, 10.0f, 150.0f, 10.0f};
    ASSERT_EQ(S_OK, _Surface->DrawLines(points, 2));
    // Both end pixels are covered, so 0 to 150 makes 151.
    EXPECT_EQ(151, CountInRow(10, 0, kWidth, kBlack));
}

struct AlphaCase {
    const char* name;
    friend void PrintTo(const AlphaCase& row, std::ostream* out) { *out << row.name; }
    std::uint32_t opacity;
    std::uint32_t alpha;
};

class Opacity : public CairoCanvas, public ::testing::WithParamInterface<AlphaCase> {};

// Black over white at alpha a: every channel ends up at 255 (1 - a).
TEST_P(Opacity, ScalesTheColoursAlpha) {
    const AlphaCase& c = GetParam();
    _Surface->SetGAS({c.opacity << 24 | 0x040400u, 0x00000000u | c.alpha});
    ASSERT_EQ(S_OK, _Surface->FillRect(0.0f, 0.0f, 10.0f, 10.0f));
    // Opacity and alpha multiply: 0x80 for both leaves about 0.252 of the black, so the channel
    // ends near 190.7. The tolerance of 1 below takes up rounding in the blend.
    const double expected = 255.0 * (1.0 - c.alpha / 255.0 * c.opacity / 255.0);
    const std::uint32_t pixel = Pixel(5, 5);
    EXPECT_NEAR(expected, static_cast<double>(pixel >> 24), 1.0);
    EXPECT_EQ(pixel >> 24, (pixel >> 8) & 0xFFu);
    // Blending onto an opaque canvas must leave it opaque.
    EXPECT_EQ(0xFFu, pixel & 0xFFu);
}

INSTANTIATE_TEST_SUITE_P(Words, Opacity,
                         ::testing::Values(AlphaCase{"Opaque", 0xFF, 0xFF}, AlphaCase{"HalfOpacity", 0x80, 0xFF},
                                           AlphaCase{"HalfAlpha", 0xFF, 0x80}, AlphaCase{"HalfOfHalf", 0x80, 0x80},
                                           AlphaCase{"ZeroOpacity", 0x00, 0xFF}),
                         RowName());

TEST_F(CairoCanvas, FillPolygonFillsInsideItsCorners) {
    _Surface->SetGAS({0xFF040400u, kBlack});
    // The slanted side runs along x + y = 60, so (25, 25) with sum 50 is inside and (35, 35) with
    // sum 70 is outside. The last two probes lie just beyond the left and top sides.
    const float triangle[] = {10.0f, 10.0f, 50.0f, 10.0f, 10.0f, 50.0f};
    ASSERT_EQ(S_OK, _Surface->FillPolygon(triangle, 3));
    EXPECT_EQ(kBlack, Pixel(12, 12));
    EXPECT_EQ(kBlack, Pixel(25, 25));
    EXPECT_EQ(kWhite, Pixel(35, 35));
    EXPECT_EQ(kWhite, Pixel(8, 30));
    EXPECT_EQ(kWhite, Pixel(30, 8));
}

// An arrowhead drawn with its tip on a line's end point sits on the line:
// both take points as pixel centres.
TEST_F(CairoCanvas, ArrowheadIsCentredOnItsLine) {
    _Surface->SetGAS({0xFF040400u, kBlack});
    const float line[] = {30.0f, 5.0f, 30.0f, 40.0f};
    // The head is 8 wide at y 30 and narrows to its tip at y 40. At row 32 it reaches 3.2 to each
    // side, so the pixels at distance 3 are partly covered and would show a shift of half a pixel.
    const float head[] = {30.0f, 40.0f, 26.0f, 30.0f, 34.0f, 30.0f};
    ASSERT_EQ(S_OK, _Surface->DrawLines(line, 2));
    ASSERT_EQ(S_OK, _Surface->FillPolygon(head, 3));
    // Mirror pixels match to antialiasing's rounding.
    for (int d = 1; d <= 3; ++d) {
        EXPECT_NEAR(static_cast<double>(Pixel(30 - d, 32) >> 24), static_cast<double>(Pixel(30 + d, 32) >> 24), 2.0)
            << d;
    }
    EXPECT_EQ(kBlack, Pixel(30, 38));
}

TEST_F(CairoCanvas, TooFewPointsDrawNothing) {
    _Surface->SetGAS({0xFF040400u, kBlack});
    const float points[] = {10.0f, 10.0f, 40.0f, 10.0f};
    EXPECT_EQ(S_OK, _Surface->DrawLines(points, 1));
    EXPECT_EQ(S_OK, _Surface->FillPolygon(points, 2));
    // A null array is accepted when the count is zero; with a count of 2 it is refused, as the
    // next test shows.
    EXPECT_EQ(S_OK, _Surface->DrawLines(nullptr, 0));
    int left, top, right, bottom;
    EXPECT_FALSE(InkBox(left, top, right, bottom));
}

TEST_F(CairoCanvas, BadArgumentsAreRefusedAndDrawNothing) {
    _Surface->SetGAS({0xFF040400u, kBlack});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Only the second point is broken. The points before and after it are finite, so a call that
    // drew as it went would leave ink.
    const float bad[] = {10.0f, 10.0f, nan, 30.0f, 40.0f, 40.0f};
    // The calls run in order while this array is being filled, so all of them are done before the
    // single check for ink at the end.
    const struct {
        const char* what;
        HRESULT rc;
    } calls[] = {
        {"lines without points", _Surface->DrawLines(nullptr, 2)},
        {"lines with a negative count", _Surface->DrawLines(bad, -1)},
        {"lines through NaN", _Surface->DrawLines(bad, 3)},
        {"polygon through NaN", _Surface->FillPolygon(bad, 3)},
        {"fill at infinity", _Surface->FillRect(inf, 0.0f, 10.0f, 10.0f)},
        {"frame of NaN width", _Surface->DrawRect(0.0f, 0.0f, nan, 10.0f)},
        {"text at NaN", _Surface->DrawTextW(nan, 0.0f, "Pump", 0.0f)},
    };
    for (const auto& call : calls) EXPECT_EQ(E_INVALIDARG, call.rc) << call.what;
    int left, top, right, bottom;
    EXPECT_FALSE(InkBox(left, top, right, bottom));
}

class ImageDrawing : public CairoCanvas {
protected:
    void SetUp() override {
        CairoCanvas::SetUp();
        // The creator owns one reference and gives it back with Release, here in TearDown.
        _Image4x3 = new QORPixelImage(4, 3);
        // Every pixel opaque and different: red from the column, green from the row.
        for (std::uint32_t y = 0; y < 3; ++y) {
            for (std::uint32_t x = 0; x < 4; ++x) {
                // Pixel (3, 2) becomes 0xB4C840FF. The constant blue of 0x40 keeps the pixels from
                // being white, so the ink box sees the whole image.
                const std::uint32_t rgba = (x * 60) << 24 | (y * 100) << 16 | 0x40FFu;
                _Image4x3->SetPixel(static_cast<int>(x), static_cast<int>(y), rgba);
            }
        }
    }
    void TearDown() override {
        _Image4x3->Release();
        CairoCanvas::TearDown();
    }
    QORPixelImage* _Image4x3 = nullptr;
};

TEST_F(ImageDrawing, DrawsAtItsOwnSizeAtTheNearestPixel) {
    // The position rounds to (10, 6). The last argument is an alpha cut-off, which these opaque
    // pixels pass.
    ASSERT_EQ(S_OK, _Surface->DrawImage(10.4f, 5.6f, _Image4x3, 0.5f));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(_Image4x3->GetPixel(x, y), Pixel(10 + x, 6 + y)) << x << ", " << y;
    }
    int left, top, right, bottom;
    ASSERT_TRUE(InkBox(left, top, right, bottom));
    EXPECT_EQ(10, left);
    EXPECT_EQ(6, top);
    // The box edges are inclusive: four columns from 10 end at 13 and three rows from 6 end at 8.
    EXPECT_EQ(13, right);
    EXPECT_EQ(8, bottom);
}

TEST_F(ImageDrawing, AtAWholeDeviceScaleEachPixelBecomesASquareOfItsOwnColour) {
    // A window at scale 2 (GDK_SCALE=2): a blur across the pixels' borders
    // would soften every box drawn from an image.
    cairo_surface_set_device_scale(_Image, 2.0, 2.0);
    cairo_t* cr = cairo_create(_Image);
    // Replaces the surface from SetUp with one made after the scale was set.
    _Surface = std::make_unique<QORCairoSurface>(cr);
    cairo_destroy(cr);
    ASSERT_EQ(S_OK, _Surface->DrawImage(10.0f, 6.0f, _Image4x3, 0.5f));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Position (10, 6) lands on device pixel (20, 12) and the image covers 8 x 6 device
            // pixels. Halving x and y with integer division finds the source pixel of each 2 x 2
            // square.
            EXPECT_EQ(_Image4x3->GetPixel(x / 2, y / 2), Pixel(20 + x, 12 + y)) << x << ", " << y;
        }
    }
}

TEST_F(ImageDrawing, FactorIsAnAlphaCutOff) {
    QORPixelImage* image = new QORPixelImage(3, 1);
    image->SetPixel(0, 0, 0x0000007Fu);  // just below one half
    image->SetPixel(1, 0, 0x00000080u);  // just above
    image->SetPixel(2, 0, 0x000000FFu);
    // The cut-off decides only whether a pixel is drawn. One that passes keeps its own alpha: 0x80
    // is 128/255, just over one half, and black at that alpha turns white into 127.
    ASSERT_EQ(S_OK, _Surface->DrawImage(0.0f, 0.0f, image, 0.5f));
    EXPECT_EQ(kWhite, Pixel(0, 0));
    EXPECT_NEAR(127.0, static_cast<double>(Pixel(1, 0) >> 24), 1.0);
    EXPECT_EQ(kBlack, Pixel(2, 0));
    // With a cut-off of zero the pixel left out before is drawn too, at alpha 127, which leaves
    // 128.
    ASSERT_EQ(S_OK, _Surface->DrawImage(0.0f, 2.0f, image, 0.0f));
    EXPECT_NEAR(128.0, static_cast<double>(Pixel(0, 2) >> 24), 1.0);
    image->Release();
}

TEST_F(ImageDrawing, OpacityOfTheAttributesApplies) {
    QORPixelImage* image = new QORPixelImage(2, 2);
    image->FillRect(0, 0, 2, 2, kBlack);
    _Surface->SetGAS({0x80040400u, 0xFF0000FFu});
    ASSERT_EQ(S_OK, _Surface->DrawImage(0.0f, 0.0f, image, 0.5f));
    // The colour of the attributes plays no part: the pixel is grey.
    EXPECT_NEAR(127.0, static_cast<double>(Pixel(1, 1) >> 24), 1.0);
    // A tint with the red of the attributes would leave red at 255 and lower only the other
    // channels, so equal red and blue rule it out.
    EXPECT_EQ(Pixel(1, 1) >> 24, (Pixel(1, 1) >> 8) & 0xFFu);
    image->Release();
}

TEST_F(ImageDrawing, AnImageDrawnAgainShowsItsPixelsAsTheyAreThen) {
    ASSERT_EQ(S_OK, _Surface->DrawImage(0.0f, 0.0f, _Image4x3, 0.5f));
    const std::uint32_t before = _Image4x3->GetPixel(1, 1);
    // Changes the image between two draws; pixels kept from the first draw must not be used for
    // the second.
    _Image4x3->SetPixel(1, 1, 0x0000FFFFu);
    _Image4x3->FillRect(3, 0, 1, 3, 0x00000000u);  // under the cut-off: left out
    ASSERT_EQ(S_OK, _Surface->DrawImage(0.0f, 4.0f, _Image4x3, 0.5f));
    // The first copy on the canvas keeps the old colour. The second starts at row 4, so image
    // pixel (1, 1) shows at (1, 5).
    EXPECT_EQ(before, Pixel(1, 1));
    EXPECT_EQ(0x0000FFFFu, Pixel(1, 5));
    EXPECT_EQ(_Image4x3->GetPixel(0, 2), Pixel(0, 6));
    EXPECT_EQ(kWhite, Pixel(3, 5));
}

TEST_F(ImageDrawing, ImagesReleasedRightAfterTheirDrawEachShowTheirOwnPixels) {
    // A new image may take the address of one released before: each must
    // still be drawn with its own pixels.
    for (std::uint32_t i = 0; i < 200; ++i) {
        auto* image = new QORPixelImage(1, 1);
        // Red and blue both follow from i, so no two images share a colour. Number 45 is
        // 0x2D00D2FF and goes to column 5, row 2.
        image->SetPixel(0, 0, i << 24 | (255 - i) << 8 | 0xFFu);
        ASSERT_EQ(S_OK, _Surface->DrawImage(static_cast<float>(i % 20), static_cast<float>(i / 20), image, 0.5f));
        image->Release();
    }
    // The check waits until all 200 are drawn and released, so a draw that still needed its
    // image's memory would show up as well.
    for (std::uint32_t i = 0; i < 200; ++i) {
        EXPECT_EQ(i << 24 | (255 - i) << 8 | 0xFFu, Pixel(static_cast<int>(i % 20), static_cast<int>(i / 20))) << i;
    }
}

// A missing image has its own code, E_POINTER, apart from the E_INVALIDARG of bad coordinates.
TEST_F(ImageDrawing, NullImageIsRefused) { EXPECT_EQ(E_POINTER, _Surface->DrawImage(0.0f, 0.0f, nullptr, 0.5f)); }

TEST_F(CairoCanvas, DarkBackgroundIsTheOwnersFlag) {
    EXPECT_EQ(0, _Surface->IsDarkBackground());
    // The canvas stays white while the flag changes, so the answer is the value set and not worked
    // out from the pixels.
    _Surface->SetDarkBackground(1);
    EXPECT_NE(0, _Surface->IsDarkBackground());
}

}  // namespace
