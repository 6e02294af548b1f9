#pragma once

#include <cmath>

namespace qor::layout::force {

// Distance from the centre of a box of half-sizes (hx, hy) to its border along
// the unit direction (ux, uy). Summing it for two boxes turns a centre distance
// into a border gap, exact for axis-aligned boxes.
inline double BorderExtent(double hx, double hy, double ux, double uy) {
    const double ax = std::fabs(ux);
    const double ay = std::fabs(uy);
    if (hx * ay <= hy * ax) return ax > 0.0 ? hx / ax : 0.0;  // leaves by a vertical side
    return hy / ay;
}

// A direction for two boxes at the same centre, from their indices only, so
// that coincident boxes separate the same way on every run. Writes a unit
// vector; the pair (a, b) gets the opposite of the pair (b, a).
inline void TieBreakDirection(unsigned long long a, unsigned long long b, double& ux, double& uy) {
    const bool swap = a > b;
    unsigned long long h = (swap ? b : a) * 0x9E3779B97F4A7C15ULL ^ (swap ? a : b) * 0xC2B2AE3D27D4EB4FULL;
    h ^= h >> 29;
    const double angle = static_cast<double>(h % 1000003ULL) * (6.283185307179586 / 1000003.0);
    ux = std::cos(angle) * (swap ? -1.0 : 1.0);
    uy = std::sin(angle) * (swap ? -1.0 : 1.0);
}

}  // namespace qor::layout::force
