#pragma once

#include <algorithm>

namespace qor::layout {

// The stretch t0..t1 (0 at a, 1 at b) of segment a-b inside the rectangle
// (x1, y1)-(x2, y2), by Liang-Barsky clipping; false when there is none. An
// open rectangle leaves out its border: a segment along it, or ending on it
// from outside, is not inside.
inline bool ClipSegment(double ax, double ay, double bx, double by, double x1, double y1, double x2, double y2,
                        bool open, double& t0, double& t1) {
    t0 = 0.0;
    t1 = 1.0;
    const double p[4] = {-(bx - ax), bx - ax, -(by - ay), by - ay};
    const double q[4] = {ax - x1, x2 - ax, ay - y1, y2 - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (open ? q[i] <= 0.0 : q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    return open ? t0 < t1 : t0 <= t1;
}

// Whether segment a-b has a stretch of positive length inside the open
// rectangle (x1, y1)-(x2, y2).
inline bool SegmentEntersBox(double ax, double ay, double bx, double by, double x1, double y1, double x2, double y2) {
    double t0 = 0.0;
    double t1 = 0.0;
    return x1 < x2 && y1 < y2 && ClipSegment(ax, ay, bx, by, x1, y1, x2, y2, true, t0, t1);
}

}  // namespace qor::layout
