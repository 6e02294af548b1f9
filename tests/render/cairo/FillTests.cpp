#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CairoTestSupport.h"
#include "PolygonRaster.h"
#include "QORCairoSurface.h"

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 80;
constexpr std::uint32_t kOpaque = 0xFF000000u;  // style: full opacity

struct Point {
    double x, y;
};

// The area of the polygon within the square [x, x + 1) x [y, y + 1), by
// cutting the polygon with each side of the square in turn.
double AreaInPixel(std::vector<Point> polygon, int x, int y) {
    const auto cut = [&polygon](auto inside, auto crossing) {
        std::vector<Point> kept;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if (inside(a)) kept.push_back(a);
            if (inside(a) != inside(b)) kept.push_back(crossing(a, b));
        }
        polygon = kept;
    };
    const auto atX = [](double edge) {
        return [edge](Point a, Point b) { return Point{edge, a.y + (edge - a.x) / (b.x - a.x) * (b.y - a.y)}; };
    };
    const auto atY = [](double edge) {
        return [edge](Point a, Point b) { return Point{a.x + (edge - a.y) / (b.y - a.y) * (b.x - a.x), edge}; };
    };
    cut([x](Point p) { return p.x >= x; }, atX(x));
    cut([x](Point p) { return p.x <= x + 1; }, atX(x + 1));
    cut([y](Point p) { return p.y >= y; }, atY(y));
    cut([y](Point p) { return p.y <= y + 1; }, atY(y + 1));
    double twice = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2.0;
}

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFFu); }

// A polygon as FillPolygon takes it, drawn through a context zoomed by
// scale (mirrored when negative across), scrolled by shift (in units), and
// clipped to the rectangles of clip (device pixels; none: no clip).
struct FillCase {
    const char* name;
    std::vector<float> points;
    double scale = 1.0;
    bool mirrored = false;
    Point shift = {0.0, 0.0};
    std::vector<cairo_rectangle_int_t> clip = {{0, 0, kWidth, kHeight}};
};

void Set(cairo_t* cr, const FillCase& c) {
    for (const cairo_rectangle_int_t& r : c.clip) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    if (!c.clip.empty()) cairo_clip(cr);
    if (c.mirrored) {
        cairo_translate(cr, kWidth, 0);
        cairo_scale(cr, -c.scale, c.scale);
    } else {
        cairo_scale(cr, c.scale, c.scale);
    }
    cairo_translate(cr, c.shift.x, c.shift.y);
}

// FillPolygon through a QORCairoSurface on image, with or without its own
// blending, in colour (0xRRGGBBAA).
void Fill(const TestImage& image, bool own, std::uint32_t colour, const FillCase& c) {
    cairo_t* cr = cairo_create(image.Surface());
    Set(cr, c);
    QORCairoSurface surface(cr);
    cairo_destroy(cr);
    surface.SetOwnBlending(own);
    surface.SetGAS({kOpaque, colour});
    ASSERT_EQ(S_OK, surface.FillPolygon(c.points.data(), static_cast<int>(c.points.size() / 2)));
}

// The polygon in device pixels, as the case's context puts it.
std::vector<Point> DevicePolygon(const FillCase& c) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(image);
    Set(cr, c);
    std::vector<Point> polygon;
    for (std::size_t i = 0; i + 1 < c.points.size(); i += 2) {
        Point p{c.points[i] + 0.5, c.points[i + 1] + 0.5};  // a point names a pixel's centre
        cairo_user_to_device(cr, &p.x, &p.y);
        polygon.push_back(p);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    return polygon;
}

// Whether the polygon is one the surface's own fill takes, as the cases
// above must be and the shapes below must not.
bool Coverable(const std::vector<Point>& polygon) {
    std::vector<double> points;
    for (const Point& p : polygon) points.insert(points.end(), {p.x, p.y});
    auto coverage = std::make_unique<qor::raster::PolygonCoverage>();
    return coverage->Cover(points.data(), static_cast<int>(polygon.size()));
}

bool InClip(const FillCase& c, int x, int y) {
    return c.clip.empty() || std::any_of(c.clip.begin(), c.clip.end(), [x, y](const cairo_rectangle_int_t& r) {
               return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
           });
}

// Cairo counts a pixel's coverage on 15 rows of it, exact across: where an
// edge crosses a pixel, its share can be off the area by up to one row,
// 255 / 15 = 17 levels, and a level more for the rounding of each fill.
constexpr int kCairoTolerance = 18;

class OwnFill : public ::testing::TestWithParam<FillCase> {};

// The blend's rounding, in levels of 255: coverage goes in 256ths (half a
// level either way), and the fixed point keeps up to a level more of the
// pixel under it.
constexpr double kRounding = 1.5;

// Black on white, the surface's own fill gives each pixel the exact area the
// polygon covers of it, within the rounding, and touches nothing outside the
// clip.
TEST_P(OwnFill, CoversEachPixelByItsExactArea) {
    const FillCase& c = GetParam();
    const std::vector<Point> polygon = DevicePolygon(c);
    ASSERT_TRUE(Coverable(polygon)) << "a case for cairo";
    const TestImage own(kWidth, kHeight);
    Fill(own, true, 0x000000FFu, c);
    double covered = 0.0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double area = InClip(c, x, y) ? AreaInPixel(polygon, x, y) : 0.0;
            covered += area;
            const std::uint32_t pixel = own.At(x, y);
            ASSERT_NEAR(Channel(pixel, 0), 255.0 * (1.0 - area), kRounding) << x << "," << y;
            ASSERT_EQ(Channel(pixel, 8), Channel(pixel, 0)) << x << "," << y;
            ASSERT_EQ(Channel(pixel, 16), Channel(pixel, 0)) << x << "," << y;
        }
    }
    EXPECT_NEAR(own.Ink(), covered, 0.01 * covered + 0.5);
}

// Black over a coloured image and a translucent colour over white: every
// channel of every pixel as cairo's fill gives it, within what cairo's
// sampling costs it.
TEST_P(OwnFill, LooksLikeCairosFill) {
    const FillCase& c = GetParam();
    struct Ink {
        std::uint32_t colour;
        double red, green, blue;  // of the image under it
    };
    for (const Ink ink : {Ink{0x000000FFu, 0.9, 0.85, 0.6}, Ink{0x455A64CCu, 1.0, 1.0, 1.0}}) {
        const TestImage own(kWidth, kHeight, 1.0, ink.red, ink.green, ink.blue);
        Fill(own, true, ink.colour, c);
        const TestImage filled(kWidth, kHeight, 1.0, ink.red, ink.green, ink.blue);
        Fill(filled, false, ink.colour, c);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t ours = own.At(x, y), cairos = filled.At(x, y);
                for (const int shift : {0, 8, 16, 24})
                    ASSERT_NEAR(Channel(ours, shift), Channel(cairos, shift), kCairoTolerance)
                        << x << "," << y << " in " << std::hex << ink.colour;
            }
        }
    }
}

const FillCase kFillCases[] = {
    // An arrowhead at the end of a link going right, as the view draws it.
    {"Arrowhead", {60.0f, 30.0f, 50.0f, 26.0f, 50.0f, 34.0f}},
    {"ArrowheadOffTheGrid", {60.3f, 30.6f, 50.7f, 25.9f, 50.2f, 34.45f}},
    {"ArrowheadAtAnAngle", {52.0f, 41.0f, 47.2f, 31.4f, 41.6f, 37.7f}},
    {"ArrowheadGoingUpLeft", {31.1f, 12.3f, 40.9f, 14.6f, 36.2f, 22.8f}},
    {"Tiny", {20.2f, 20.7f, 21.4f, 20.1f, 20.9f, 21.8f}},
    {"LongAndShallow", {8.3f, 60.2f, 68.6f, 63.1f, 8.8f, 62.4f}},
    {"Steep", {100.2f, 8.5f, 102.9f, 66.3f, 101.1f, 67.0f}},
    {"OnWholePixels", {10.5f, 10.5f, 20.5f, 10.5f, 10.5f, 20.5f}},
    {"Quadrilateral", {80.2f, 20.1f, 95.7f, 24.8f, 92.3f, 40.6f, 78.9f, 33.3f}},
    {"Octagon",
     {90.0f, 50.0f, 97.0f, 53.0f, 100.0f, 60.0f, 97.0f, 67.0f, 90.0f, 70.0f, 83.0f, 67.0f, 80.0f, 60.0f, 83.0f, 53.0f}},
    {"Clockwise", {50.0f, 26.0f, 60.0f, 30.0f, 50.0f, 34.0f}},
    {"RepeatedPoint", {60.3f, 30.6f, 60.3f, 30.6f, 50.7f, 25.9f, 50.2f, 34.45f}},
    {"ZoomedIn", {20.0f, 10.0f, 16.0f, 8.4f, 16.0f, 11.6f}, 2.5},
    {"ZoomedOutAndScrolled", {160.0f, 80.0f, 140.0f, 72.0f, 140.0f, 88.0f}, 0.5, false, {-40.3, -20.7}},
    {"Mirrored", {60.3f, 30.6f, 50.7f, 25.9f, 50.2f, 34.45f}, 1.0, true},
    {"CutByTwoRectangles",
     {60.3f, 30.6f, 40.7f, 20.9f, 40.2f, 44.45f},
     1.0,
     false,
     {0.0, 0.0},
     {{0, 0, 48, 29}, {52, 33, 30, 20}}},
    {"Unclipped", {60.3f, 30.6f, 50.7f, 25.9f, 50.2f, 34.45f}, 1.0, false, {0.0, 0.0}, {}},
    {"PastTheTopLeftCorner", {3.4f, 2.2f, -6.1f, -2.7f, -5.3f, 7.9f}},
    {"PastTheBottomRightCorner", {124.6f, 83.1f, 115.2f, 77.7f, 114.8f, 86.4f}},
    {"WhollyOutside", {-30.6f, 30.6f, -40.7f, 25.9f, -40.2f, 34.45f}},
    {"InALine", {10.2f, 50.3f, 20.4f, 55.3f, 30.6f, 60.3f}},
};

INSTANTIATE_TEST_SUITE_P(Polygons, OwnFill, ::testing::ValuesIn(kFillCases), RowName());

// Where its own fill does not apply, the surface fills through cairo, to the
// pixel.
struct FallbackCase {
    const char* name;
    std::vector<float> points;
    double deviceScale;
    void (*set)(cairo_t*);
    bool shape;  // whether the shape is what leaves it to cairo, not the context
};

void WholeImage(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    cairo_clip(cr);
}
void RoundClip(cairo_t* cr) {
    cairo_arc(cr, 55, 30, 6, 0, 2 * M_PI);
    cairo_clip(cr);
}
void HalfPixelClip(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 55.5, kHeight);
    cairo_clip(cr);
}
void Rotate(cairo_t* cr) {
    WholeImage(cr);
    cairo_rotate(cr, 0.3);
}
void Stretch(cairo_t* cr) {
    WholeImage(cr);
    cairo_scale(cr, 2.0, 1.0);
}
void Subtract(cairo_t* cr) {
    WholeImage(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_XOR);
}

const std::vector<float> kArrowhead = {60.3f, 30.6f, 50.7f, 25.9f, 50.2f, 34.45f};

class OwnFillFallsBack : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(OwnFillFallsBack, ToCairosFill) {
    const FallbackCase& c = GetParam();
    std::vector<Point> polygon;
    for (std::size_t i = 0; i + 1 < c.points.size(); i += 2)
        polygon.push_back({c.points[i] + 0.5, c.points[i + 1] + 0.5});
    EXPECT_EQ(Coverable(polygon), !c.shape);
    const auto fill = [&](const TestImage& image, bool own) {
        cairo_t* cr = cairo_create(image.Surface());
        c.set(cr);
        QORCairoSurface surface(cr);
        cairo_destroy(cr);
        surface.SetOwnBlending(own);
        surface.SetGAS({kOpaque, 0x455A64CCu});
        ASSERT_EQ(S_OK, surface.FillPolygon(c.points.data(), static_cast<int>(c.points.size() / 2)));
    };
    const TestImage own(kWidth, kHeight, c.deviceScale);
    fill(own, true);
    const TestImage filled(kWidth, kHeight, c.deviceScale);
    fill(filled, false);
    EXPECT_EQ(own.All(), filled.All());
    EXPECT_GT(filled.Ink(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnFillFallsBack,
    ::testing::Values(
        FallbackCase{"NotConvex", {60.3f, 30.6f, 40.7f, 20.9f, 48.0f, 30.0f, 40.2f, 40.45f}, 1.0, WholeImage, true},
        FallbackCase{"Crossed", {40.3f, 20.6f, 60.7f, 40.9f, 60.0f, 20.0f, 40.2f, 40.45f}, 1.0, WholeImage, true},
        FallbackCase{
            "Pentagram", {50.0f, 10.0f, 61.8f, 46.2f, 31.0f, 23.8f, 69.0f, 23.8f, 38.2f, 46.2f}, 1.0, WholeImage, true},
        FallbackCase{"NinePoints",
                     {60.0f, 30.0f, 57.7f, 36.4f, 51.7f, 39.8f, 45.0f, 38.7f, 40.6f, 33.4f, 40.6f, 26.6f, 45.0f, 21.3f,
                      51.7f, 20.2f, 57.7f, 23.6f},
                     1.0,
                     WholeImage,
                     true},
        FallbackCase{"TooLarge", {100.3f, 70.6f, 10.7f, 5.9f, 15.2f, 75.45f}, 1.0, WholeImage, true},
        FallbackCase{"DeviceScale", kArrowhead, 2.0, WholeImage, false},
        FallbackCase{"RoundClip", kArrowhead, 1.0, RoundClip, false},
        FallbackCase{"ClipOffThePixels", kArrowhead, 1.0, HalfPixelClip, false},
        FallbackCase{"Rotated", kArrowhead, 1.0, Rotate, false},
        FallbackCase{"Stretched", kArrowhead, 1.0, Stretch, false},
        FallbackCase{"AnotherOperator", kArrowhead, 1.0, Subtract, false}),
    RowName());

}  // namespace
