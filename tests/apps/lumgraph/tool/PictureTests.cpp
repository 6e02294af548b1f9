// Picture files of a canvas: the size each format takes, at scale 1.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "QORDrawSurface.h"
#include "TempFiles.h"
#include "tool/Picture.h"
#include "tool/ToolSupport.h"

namespace {

using lumgraph::WriteCanvasPicture;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool IsEmptyDirectory(const std::string& path) {
    return std::filesystem::directory_iterator(path) == std::filesystem::directory_iterator();
}

struct TooLargeCase {
    const char* name;
    int width, height;
    const char* size;  // as the message gives it
};

class TooLargePng : public ::testing::TestWithParam<TooLargeCase> {};

// Shrunk to fit, text would be two pixels high: the user is told the size
// and what to do instead, and nothing is drawn or written.
TEST_P(TooLargePng, IsRefusedWithItsSizeAndNothingIsWritten) {
    const TooLargeCase& c = GetParam();
    TempFiles files;
    const std::string path = files.PathOf("big.png");
    int painted = 0;
    try {
        WriteCanvasPicture(path, c.width, c.height, 0xFFFFFFFFu, [&](QORDrawSurface&) { ++painted; });
        FAIL() << "a " << c.size << " PNG was written";
    } catch (const lumgraph::UsageError& e) {
        const std::string message = e.what();
        EXPECT_NE(std::string::npos, message.find(path)) << message;
        EXPECT_NE(std::string::npos, message.find(std::string(c.size) + " pixels")) << message;
        for (const char* hint : {"SVG", "PDF", "--limit", "--depth"}) {
            EXPECT_NE(std::string::npos, message.find(hint)) << message;
        }
    }
    EXPECT_EQ(0, painted);
    EXPECT_TRUE(IsEmptyDirectory(files.PathOf(""))) << "no picture and no temporary file";
}

INSTANTIATE_TEST_SUITE_P(Sizes, TooLargePng,
                         ::testing::Values(TooLargeCase{"Wide", 40000, 300, "40000 x 300"},
                                           TooLargeCase{"Tall", 200, 32768, "200 x 32768"},
                                           TooLargeCase{"TooManyPixels", 20000, 20000, "20000 x 20000"}),
                         [](const auto& row) { return std::string(row.param.name); });

// The largest side Cairo takes, drawn to its last pixel at scale 1.
TEST(CanvasPicture, APngUpToTheLimitIsDrawnAtScaleOne) {
    TempFiles files;
    const std::string path = files.PathOf("long.png");
    WriteCanvasPicture(path, 32767, 3, 0xFFFFFFFFu, [](QORDrawSurface& surface) {
        surface.SetGAS({0xFF040400u, 0xFF0000FFu});
        surface.FillRect(32766.0f, 2.0f, 1.0f, 1.0f);
    });
    // Read with Cairo itself: QORLoadPngImage gives a transparent image at
    // this width (it converts an opaque PNG by painting it).
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(png));
    EXPECT_EQ(32767, cairo_image_surface_get_width(png));
    EXPECT_EQ(3, cairo_image_surface_get_height(png));
    const auto rgb = [&](int x, int y) {
        std::uint32_t word;
        std::memcpy(&word, cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png) + 4 * x, 4);
        return word & 0xFFFFFFu;
    };
    EXPECT_EQ(0xFF0000u, rgb(32766, 2));
    EXPECT_EQ(0xFFFFFFu, rgb(32765, 2));
    EXPECT_EQ(0xFFFFFFu, rgb(0, 0));
    cairo_surface_destroy(png);
}

// What is too large for a PNG is no size for a vector picture.
TEST(CanvasPicture, AnSvgTakesACanvasTooLargeForAPng) {
    TempFiles files;
    const std::string path = files.PathOf("big.svg");
    WriteCanvasPicture(path, 40000, 300, 0xFFFFFFFFu, [](QORDrawSurface& surface) {
        surface.SetGAS({0xFF040400u, 0x000000FFu});
        surface.DrawTextW(39900.0f, 290.0f, "Pump 12", 0.0f);
    });
    const std::string svg = ReadFile(path);
    EXPECT_NE(std::string::npos, svg.find("width=\"40000\" height=\"300\"")) << svg.substr(0, 400);
    EXPECT_NE(std::string::npos, svg.find(">Pump 12</text>"));
}

}  // namespace
