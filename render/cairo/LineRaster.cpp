#include "LineRaster.h"

#include "SegmentClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qor::raster {

void BlendLine(const Pixels& pixels, double x0, double y0, double x1, double y1, double width, const Ink& ink) {
    if (width <= 0.0 || pixels.clipX0 >= pixels.clipX1 || pixels.clipY0 >= pixels.clipY1) return;
    // Pixel centres at whole numbers from here on.
    x0 -= 0.5;
    y0 -= 0.5;
    x1 -= 0.5;
    y1 -= 0.5;
    const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    // Walk along the major axis: u major, v minor.
    double u0 = steep ? y0 : x0, v0 = steep ? x0 : y0;
    double u1 = steep ? y1 : x1, v1 = steep ? x1 : y1;
    if (u1 < u0) {
        std::swap(u0, u1);
        std::swap(v0, v1);
    }
    const int uMin = steep ? pixels.clipY0 : pixels.clipX0;
    const int uMax = steep ? pixels.clipY1 : pixels.clipX1;  // past the end
    const int vMin = steep ? pixels.clipX0 : pixels.clipY0;
    const int vMax = steep ? pixels.clipX1 : pixels.clipY1;
    const int first = static_cast<int>(std::lround(u0));
    const int last = static_cast<int>(std::lround(u1));
    const double du = u1 - u0;
    const double slope = du > 0.0 ? (v1 - v0) / du : 0.0;
    // Only the part of the line whose strip (below) reaches into the clip is
    // walked: a link across a wide canvas crosses the window in a few
    // hundred steps.
    const double reach = 0.5 * std::min(width, kMaxBlendWidth) * std::sqrt(1.0 + slope * slope) + 1.0;
    double t0 = 0.0, t1 = 1.0;
    if (du > 0.0 &&
        !qor::layout::ClipSegment(u0, v0, u1, v1, uMin - 1.0, vMin - reach, uMax, vMax + reach, false, t0, t1))
        return;
    const int from = std::max({first, uMin, static_cast<int>(std::floor(u0 + t0 * du))});
    const int to = std::min({last, uMax - 1, static_cast<int>(std::ceil(u0 + t1 * du))});
    // Each step along the major axis crosses a strip of the line as tall as
    // its width over the cosine of its angle; a pixel gets the part of the
    // strip it holds. Fixed point, 16 bits of fraction, from here on.
    constexpr double kOne = 65536.0;
    const auto strip =
        static_cast<std::int64_t>(std::min(width, kMaxBlendWidth) * std::sqrt(1.0 + slope * slope) * kOne);
    const auto step = static_cast<std::int64_t>(std::llround(slope * kOne));
    // The strip's low edge, with pixel k holding [k, k + 1), counted from
    // the line's first step whatever the clip: a line cut in two by the
    // clip (a strip of the window, a band of the window blended apart)
    // blends each pixel as the whole line does.
    std::int64_t low = std::llround((v0 + (first - u0) * slope + 0.5) * kOne) - strip / 2 + (from - first) * step;
    std::uint32_t* const data = pixels.data;
    const long across = steep ? 1 : pixels.stride;  // from one minor pixel to the next
    const long along = steep ? pixels.stride : 1;
    const auto blend = [&](int u, std::int64_t k, std::int64_t coverage) {
        if (k >= vMin && k < vMax) Blend(data[u * along + k * across], ink.At((coverage + 128) >> 8));
    };
    if (strip <= 65536) {
        // At most two pixels a step, as for most links: a fifth faster than
        // the walk below (bench_lines BM_HubFanOwnLines on one pinned core,
        // 5.5-5.7 ms against 6.6-6.9 ms with the walk below alone).
        for (int u = from; u <= to; ++u, low += step) {
            const std::int64_t k = low >> 16;
            const std::int64_t upper = std::min<std::int64_t>(((k + 1) << 16) - low, strip);
            blend(u, k, upper);
            if (upper < strip) blend(u, k + 1, strip - upper);
        }
        return;
    }
    for (int u = from; u <= to; ++u, low += step) {
        std::int64_t k = low >> 16;
        std::int64_t left = strip;
        std::int64_t coverage = std::min<std::int64_t>(((k + 1) << 16) - low, left);
        while (left > 0) {
            blend(u, k, coverage);
            left -= coverage;
            coverage = std::min<std::int64_t>(left, 65536);
            ++k;
        }
    }
}

}  // namespace qor::raster
