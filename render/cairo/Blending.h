#pragma once

#include <cstdint>

namespace qor::raster {

// Pixels of a premultiplied 32-bit image (cairo's ARGB32 or RGB24, native
// endian), to blend thin lines and small fills into without going through
// cairo's general rasteriser, which spends most of a window frame on a fan
// of long one-pixel links and their arrowheads.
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

// The colour over the pixel, premultiplied: two channels a multiply.
inline void Blend(std::uint32_t& pixel, const Ink::Scaled& colour) {
    const std::uint32_t d = pixel;
    const std::uint32_t drb = (((d & 0x00FF00FFu) * colour.keep) >> 8) & 0x00FF00FFu;
    const std::uint32_t dag = ((((d >> 8) & 0x00FF00FFu) * colour.keep) >> 8) & 0x00FF00FFu;
    pixel = (colour.rb + drb) | ((colour.ag + dag) << 8);
}

}  // namespace qor::raster
