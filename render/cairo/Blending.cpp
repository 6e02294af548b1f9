/*
 * Tabulates an ink's share at every coverage, so that blending scales only the pixel underneath.
 */
#include "Blending.h"

#include <algorithm>
#include <cmath>

namespace qor::raster {

Ink::Ink(Colour colour) : _Colour(colour) {
    const auto pack = [](float c) { return static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0f, 255.0f))); };
    const std::uint32_t argb = pack(colour.alpha) << 24 | pack(colour.red) << 16 | pack(colour.green) << 8 |
                               pack(colour.blue);
    // Full coverage comes out as the colour itself.
    for (std::uint32_t c = 0; c <= 256; ++c) {
        const std::uint32_t rb = (((argb & 0x00FF00FFu) * c) >> 8) & 0x00FF00FFu;
        const std::uint32_t ag = ((((argb >> 8) & 0x00FF00FFu) * c) >> 8) & 0x00FF00FFu;
        // An opaque ink at coverage 256 keeps 1, and 255 * 1 >> 8 is 0, so the old pixel vanishes;
        // coverage 0 keeps 256, leaving it unchanged.
        _Scaled[c] = {rb, ag, 256 - (ag >> 16)};
    }
}

}  // namespace qor::raster
