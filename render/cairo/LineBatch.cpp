/*
 * Collects lines that share clip parts and an ink, then blends them in vertical bands, one per
 * thread. Add flushes by itself only when the parts or the ink change, so the last lines wait
 * until the caller flushes.
 */
#include "LineBatch.h"

#include <algorithm>
#include <climits>
#include <thread>

#include "LineRaster.h"

namespace qor::raster {

namespace {

// Below this many lines a band's thread costs more than it saves; a hub's
// fan has thousands.
constexpr std::size_t kLinesForBands = 256;
// Blending is bound by memory beyond a few threads.
constexpr unsigned kMostBands = 4;

bool SameParts(const std::vector<Pixels>& a, const std::vector<Pixels>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Pixels& p, const Pixels& q) {
        return p.data == q.data && p.stride == q.stride && p.clipX0 == q.clipX0 && p.clipY0 == q.clipY0 &&
               p.clipX1 == q.clipX1 && p.clipY1 == q.clipY1;
    });
}

}  // namespace

void LineBatch::Add(const std::vector<Pixels>& parts, const Ink& ink, double x0, double y0, double x1, double y1,
                    double width) {
    // Inks are compared by address, not by colour, so equal colours in two Ink objects still split
    // the batch.
    if (!_Lines.empty() && (&ink != _Ink || !SameParts(parts, _Parts))) Flush();
    if (_Lines.empty()) {
        _Parts = parts;
        _Ink = &ink;
    }
    _Lines.push_back({x0, y0, x1, y1, width});
}

void LineBatch::Flush() {
    if (_Lines.empty()) return;
    int left = INT_MAX;
    int right = INT_MIN;
    for (const Pixels& part : _Parts) {
        left = std::min(left, part.clipX0);
        right = std::max(right, part.clipX1);
    }
    // An unknown thread count is reported as 0 and becomes one band.
    const unsigned bands =
        _Lines.size() < kLinesForBands ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, kMostBands);
    const auto blendBand = [&](unsigned band) {
        // Neighbouring bands share a bound, so no column is missed or written by two threads: 10
        // columns in 4 bands split at 0, 2, 5, 7 and 10.
        const int from = left + static_cast<int>(static_cast<long>(right - left) * band / bands);
        const int to = left + static_cast<int>(static_cast<long>(right - left) * (band + 1) / bands);
        for (Pixels part : _Parts) {
            part.clipX0 = std::max(part.clipX0, from);
            part.clipX1 = std::min(part.clipX1, to);
            if (part.clipX0 >= part.clipX1) continue;
            for (const Line& line : _Lines) BlendLine(part, line.x0, line.y0, line.x1, line.y1, line.width, *_Ink);
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned band = 1; band < bands; ++band) helpers.emplace_back(blendBand, band);
    // The calling thread blends band 0 itself. The joins must come before the clear, as the
    // helpers read _Lines.
    blendBand(0);
    for (std::thread& helper : helpers) helper.join();
    _Lines.clear();
}

}  // namespace qor::raster
