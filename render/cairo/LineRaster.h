#pragma once

#include <cstdint>

namespace qor::raster {

// Pixels of a premultiplied 32-bit image (cairo's ARGB32 or RGB24, native
// endian), to blend thin lines into without going through cairo's general
// rasteriser, which spends most of a window frame on a fan of long
// one-pixel links.
struct Pixels {
    std::uint32_t* data;
    int stride;  // in pixels
    // Only pixels in [clipX0, clipX1) x [clipY0, clipY1) are touched.
    int clipX0, clipY0, clipX1, clipY1;
};

// Premultiplied colour, each channel 0 to 255.
struct Colour {
    float alpha, red, green, blue;
};

// A colour made ready for blending at every coverage; worth keeping while
// the colour stays, as for a drawing's links.
class Ink {
public:
    explicit Ink(Colour colour);

    // At coverage 0 to 256: the colour's red and blue, its alpha and green,
    // each pair in one word, and what it leaves of the pixel under it.
    struct Scaled {
        std::uint32_t rb, ag, keep;
    };
    const Scaled& At(std::uint32_t coverage) const { return _Scaled[coverage]; }
    const Colour& Of() const { return _Colour; }

private:
    Colour _Colour;
    Scaled _Scaled[257];
};

// The widest line BlendLine draws, in pixels: a window's one-pixel links
// up to a zoom of 3. Wider ones are left to cairo, whose joins then show.
constexpr double kMaxBlendWidth = 3.0;

// Blends a line of width at most kMaxBlendWidth from (x0, y0) to (x1, y1) in
// device coordinates (pixel (i, j) is the square [i, i + 1) x [j, j + 1)),
// antialiased across its width and covering the pixels its ends lie in, as a
// stroke with square caps does. A width below one pixel lightens the line in
// proportion.
void BlendLine(const Pixels& pixels, double x0, double y0, double x1, double y1, double width, const Ink& ink);

}  // namespace qor::raster
