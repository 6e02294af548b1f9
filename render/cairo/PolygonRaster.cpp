#include "PolygonRaster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qor::raster {

namespace {

// Beyond it a polygon is left to cairo, whose own coordinates end sooner.
constexpr double kFarthest = 1 << 30;

// Whether the closed polygon turns one way only and goes round once: its
// edges' horizontal direction changes twice at most.
bool Convex(const double* points, int count) {
    int turn = 0;
    int changes = 0;
    double lastDx = 0.0;
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count, k = (i + 2) % count;
        const double dx = points[2 * j] - points[2 * i], dy = points[2 * j + 1] - points[2 * i + 1];
        const double ex = points[2 * k] - points[2 * j], ey = points[2 * k + 1] - points[2 * j + 1];
        const double cross = dx * ey - dy * ex;
        const int sign = (cross > 0.0) - (cross < 0.0);
        if (sign != 0) {
            if (turn != 0 && sign != turn) return false;
            turn = sign;
        }
        if (dx != 0.0) {
            if (lastDx != 0.0 && (dx > 0.0) != (lastDx > 0.0)) ++changes;
            lastDx = dx;
        }
    }
    // The loop above did not compare the first edge going right or left
    // with the last.
    for (int i = 0; i < count; ++i) {
        const double dx = points[2 * ((i + 1) % count)] - points[2 * i];
        if (dx != 0.0) {
            if ((dx > 0.0) != (lastDx > 0.0)) ++changes;
            break;
        }
    }
    return changes <= 2;
}

}  // namespace

PointsBox::PointsBox(const double* points, int count)
    : left(points[0]), top(points[1]), right(points[0]), bottom(points[1]) {
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[2 * i]);
        right = std::max(right, points[2 * i]);
        top = std::min(top, points[2 * i + 1]);
        bottom = std::max(bottom, points[2 * i + 1]);
    }
}

bool PolygonCoverage::Cover(const double* points, int count) {
    if (count < 3 || count > kMaxFillPoints || !Convex(points, count)) return false;
    const auto [left, top, right, bottom] = PointsBox(points, count);
    if (!(left > -kFarthest && right < kFarthest && top > -kFarthest && bottom < kFarthest)) return false;
    const double x0 = std::floor(left), y0 = std::floor(top);
    const double width = std::ceil(right) - x0, height = std::ceil(bottom) - y0;
    if (width > kMaxFillSize || height > kMaxFillSize) return false;
    _Left = static_cast<int>(x0);
    _Top = static_cast<int>(y0);
    _Width = static_cast<int>(width);
    _Height = static_cast<int>(height);
    for (int row = 0; row < _Height; ++row) {
        std::fill_n(_Steps + row * kMaxFillSize, _Width, 0.0f);
        _From[row] = _Width;
        _To[row] = 0;
    }
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        double xa = points[2 * i] - x0, ya = points[2 * i + 1] - y0;
        double xb = points[2 * j] - x0, yb = points[2 * j + 1] - y0;
        if (ya == yb) continue;  // a level edge adds no area
        const float winding = yb > ya ? 1.0f : -1.0f;
        if (ya > yb) {
            std::swap(xa, xb);
            std::swap(ya, yb);
        }
        const double slope = (xb - xa) / (yb - ya);
        const int first = static_cast<int>(ya), last = std::min(_Height, static_cast<int>(std::ceil(yb))) - 1;
        for (int row = first; row <= last; ++row) {
            // The edge's piece within the row, its ends where it has them.
            const double high = std::max(ya, static_cast<double>(row));
            const double low = std::min(yb, row + 1.0);
            const double from = high == ya ? xa : xa + (high - ya) * slope;
            const double to = low == yb ? xb : xa + (low - ya) * slope;
            AddPiece(row, from, high, to, low, winding);
        }
    }
    return true;
}

void PolygonCoverage::AddPiece(int row, double x0, double y0, double x1, double y1, float winding) {
    float* const steps = _Steps + row * kMaxFillSize;
    const double low = std::min(x0, x1), high = std::max(x0, x1);
    const double span = high - low;
    const int first = std::max(0, static_cast<int>(low));
    const int last = std::max(first, static_cast<int>(std::ceil(high)) - 1);
    _From[row] = std::min(_From[row], first);
    _To[row] = std::max(_To[row], std::min(_Width, last + 2));
    // Within column i, a piece dy high whose middle is at x covers the part
    // of the pixel right of it, dy (i + 1 - x), and every pixel further
    // right wholly, dy.
    for (int i = first; i <= last && i < _Width; ++i) {
        const double a = std::max(low, static_cast<double>(i)), b = std::min(high, i + 1.0);
        const double dy = span > 0.0 ? (b - a) / span * (y1 - y0) : y1 - y0;
        const double middle = (a + b) / 2.0;
        steps[i] += winding * static_cast<float>(dy * (i + 1 - middle));
        if (i + 1 < _Width) steps[i + 1] += winding * static_cast<float>(dy * (middle - i));
    }
}

void PolygonCoverage::Blend(const Pixels& pixels, const Ink& ink) const {
    const int x0 = std::max(_Left, pixels.clipX0), x1 = std::min(_Left + _Width, pixels.clipX1);
    const int y0 = std::max(_Top, pixels.clipY0), y1 = std::min(_Top + _Height, pixels.clipY1);
    if (x0 >= x1) return;  // a part of the clip beside the polygon
    for (int y = y0; y < y1; ++y) {
        const int from = _From[y - _Top], to = _To[y - _Top];
        const float* const steps = _Steps + (y - _Top) * kMaxFillSize;
        float covered = 0.0f;
        for (int i = from; i < x0 - _Left; ++i) covered += steps[i];
        std::uint32_t* const row = pixels.data + static_cast<long>(y) * pixels.stride;
        const int end = std::min(x1, _Left + to);
        for (int x = std::max(x0, _Left + from); x < end; ++x) {
            covered += steps[x - _Left];
            const auto coverage = static_cast<std::uint32_t>(std::min(std::abs(covered), 1.0f) * 256.0f + 0.5f);
            if (coverage > 0) raster::Blend(row[x], ink.At(coverage));
        }
    }
}

}  // namespace qor::raster
