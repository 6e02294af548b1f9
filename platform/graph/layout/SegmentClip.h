#pragma once

#include <algorithm>

namespace qor::layout {

// Whether segment a-b has a stretch of positive length inside the open
// rectangle (x1, y1)-(x2, y2) (Liang-Barsky clipping): a segment along the
// border, or ending on it from outside, does not enter.
inline bool SegmentEntersBox(double ax, double ay, double bx, double by, double x1, double y1, double x2, double y2) {
    if (x1 >= x2 || y1 >= y2) return false;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-(bx - ax), bx - ax, -(by - ay), by - ay};
    const double q[4] = {ax - x1, x2 - ax, ay - y1, y2 - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] <= 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    return t0 < t1;
}

}  // namespace qor::layout
