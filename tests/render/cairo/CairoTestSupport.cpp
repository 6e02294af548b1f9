/*
 * Sets up cairo image surfaces and scratch directories for the render tests and reads the results
 * back. Both image helpers flush the surface before they read its memory, but their pixel layouts
 * differ: the canvas fixture turns cairo's ARGB into RGBA, while the plain image returns the word
 * as cairo stores it. The box and count checks of the fixture go through its single-pixel reader,
 * so they share that RGBA layout.
 */
#include "CairoTestSupport.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>

TestImage::TestImage(int width, int height, double scale, double red, double green, double blue)
    : _Width(width), _Height(height), _Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    // The scale changes drawing coordinates only; width, height and the pixel readers go on
    // counting device pixels.
    cairo_surface_set_device_scale(_Surface, scale, scale);
    cairo_t* cr = cairo_create(_Surface);
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_paint(cr);
    cairo_destroy(cr);
}

TestImage::~TestImage() { cairo_surface_destroy(_Surface); }

std::uint32_t TestImage::At(int x, int y) const {
    cairo_surface_flush(_Surface);
    std::uint32_t pixel;
    std::memcpy(&pixel, cairo_image_surface_get_data(_Surface) + y * cairo_image_surface_get_stride(_Surface) + 4 * x,
                4);
    return pixel;
}

std::vector<std::uint32_t> TestImage::All() const {
    std::vector<std::uint32_t> all;
    for (int y = 0; y < _Height; ++y)
        for (int x = 0; x < _Width; ++x) all.push_back(At(x, y));
    return all;
}

double TestImage::Ink() const {
    double ink = 0.0;
    for (const std::uint32_t p : All()) ink += (255.0 - static_cast<double>(p & 0xFFu)) / 255.0;
    return ink;
}

qor::raster::Pixels TestImage::Pixels(int x0, int y0, int x1, int y1) const {
    // Hands over the address of the surface's own memory, so the view must not outlive this image.
    // The stride becomes a count of 32-bit pixels instead of bytes.
    return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(_Surface)),
            cairo_image_surface_get_stride(_Surface) / 4,
            x0,
            y0,
            x1,
            y1};
}

void CairoCanvas::SetUp() {
    _Image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(_Image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // The tests draw through this object after the local context reference is dropped below, so it
    // has to hold its own.
    _Surface = std::make_unique<QORCairoSurface>(cr);
    cairo_destroy(cr);
}

void CairoCanvas::TearDown() {
    _Surface.reset();
    cairo_surface_destroy(_Image);
}

std::uint32_t CairoCanvas::Pixel(int x, int y) const {
    cairo_surface_flush(_Image);
    const unsigned char* row = cairo_image_surface_get_data(_Image) + y * cairo_image_surface_get_stride(_Image);
    std::uint32_t argb;
    std::memcpy(&argb, row + 4 * x, 4);
    // Rotates alpha from the top byte to the bottom: opaque red 0xFFFF0000 becomes 0xFF0000FF.
    return (argb << 8) | (argb >> 24);
}

bool CairoCanvas::InkBox(int& left, int& top, int& right, int& bottom, std::uint32_t below) const {
    // The box starts inside out, so the first match sets all four edges, which are inclusive.
    // Without a match right stays -1 and the result is false.
    left = kWidth, top = kHeight, right = -1, bottom = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t p = Pixel(x, y);
            if ((p >> 24) >= below && ((p >> 16) & 0xFFu) >= below && ((p >> 8) & 0xFFu) >= below) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    return right >= 0;
}

int CairoCanvas::CountInRow(int y, int from, int to, std::uint32_t rgba) const {
    int count = 0;
    for (int x = from; x < to; ++x) count += Pixel(x, y) == rgba ? 1 : 0;
    return count;
}

int CairoCanvas::CountInColumn(int x, int from, int to, std::uint32_t rgba) const {
    int count = 0;
    for (int y = from; y < to; ++y) count += Pixel(x, y) == rgba ? 1 : 0;
    return count;
}

ScratchDirectory::ScratchDirectory() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::random_device random;
    // Parameterised test names hold a slash.
    std::string name = info ? info->name() : "test";
    std::replace(name.begin(), name.end(), '/', '_');
    // The random number keeps repeated or parallel runs of one test apart.
    _Path = std::filesystem::temp_directory_path() / ("qor-cairo-" + name + "-" + std::to_string(random()));
    std::filesystem::create_directories(_Path);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(_Path, ignored);
}

std::string FileStart(const std::string& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    // Cuts the buffer to what was read; a file that cannot be opened gives an empty string.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}
