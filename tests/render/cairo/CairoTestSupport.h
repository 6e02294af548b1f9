#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Blending.h"
#include "QORCairoSurface.h"

// An opaque white image surface with a QORCairoSurface on it, and its pixels
// read back as 0xRRGGBBAA (exact, since the picture stays opaque).
class CairoCanvas : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 64;
    static constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

    void SetUp() override;
    void TearDown() override;

    std::uint32_t Pixel(int x, int y) const;
    // The smallest box holding every pixel with a red, green or blue value
    // below `below` (by default: every pixel that is not white); false when
    // there is none.
    bool InkBox(int& left, int& top, int& right, int& bottom, std::uint32_t below = 255) const;
    // Pixels of the row (or column) from..to-1 that are exactly rgba.
    int CountInRow(int y, int from, int to, std::uint32_t rgba) const;
    int CountInColumn(int x, int from, int to, std::uint32_t rgba) const;

    cairo_surface_t* _Image = nullptr;
    std::unique_ptr<QORCairoSurface> _Surface;
};

// An image of one colour, opaque, and its pixels as cairo keeps them
// (premultiplied ARGB, native endian), for tests of the surface's own
// blending against cairo's drawing.
class TestImage {
public:
    TestImage(int width, int height, double scale = 1.0, double red = 1.0, double green = 1.0, double blue = 1.0);
    ~TestImage();
    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;

    cairo_surface_t* Surface() const { return _Surface; }
    int Width() const { return _Width; }
    int Height() const { return _Height; }
    std::uint32_t At(int x, int y) const;
    // Row by row.
    std::vector<std::uint32_t> All() const;
    // How much darker than white the image's blue is, summed over its
    // pixels, in units of one black pixel.
    double Ink() const;
    // The image to blend into, only [x0, x1) x [y0, y1) of it.
    qor::raster::Pixels Pixels(int x0, int y0, int x1, int y1) const;
    qor::raster::Pixels Pixels() const { return Pixels(0, 0, _Width, _Height); }

private:
    int _Width, _Height;
    cairo_surface_t* _Surface;
};

// A fresh directory for one test's files, removed with everything in it.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    std::string File(const std::string& name) const { return (_Path / name).string(); }

private:
    std::filesystem::path _Path;
};

// Names parameterised cases by the name field of their row.
struct RowName {
    template <class Info>
    std::string operator()(const Info& row) const {
        return row.param.name;
    }
};

// The first bytes of a file (fewer when it is shorter).
std::string FileStart(const std::string& path, std::size_t count);
