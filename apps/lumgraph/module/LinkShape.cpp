#include "LinkShape.h"

#include "SegmentClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumgraph {

namespace {

// A route's corners are rounded at most this far from their point.
constexpr double kCornerRadius = 24.0;
constexpr int kCornerSteps = 6;
// How far a self-loop reaches out of its box: well inside the least gap
// between boxes the tool lays out.
constexpr double kLoopReach = 20.0;
constexpr int kLoopSteps = 12;

Point Along(const Point& from, const Point& to, double distance) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (length == 0.0) return from;
    return {from.x + dx / length * distance, from.y + dy / length * distance};
}

double Distance(const Point& a, const Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The arrowhead at tip for a line arriving from before; the line ends at
// the middle of the head's base, so a wide line does not show past the tip.
LinkShape WithHead(std::vector<Point> line) {
    LinkShape shape;
    const Point tip = line.back();
    // The last point far enough from the tip to give a direction.
    Point before = tip;
    for (std::size_t i = line.size() - 1; i-- > 0;) {
        before = line[i];
        if (Distance(before, tip) >= 1.0) break;
    }
    double ux = tip.x - before.x;
    double uy = tip.y - before.y;
    const double length = std::hypot(ux, uy);
    if (length == 0.0) {
        ux = 0.0;  // a link of no length points down
        uy = 1.0;
    } else {
        ux /= length;
        uy /= length;
    }
    const Point base{tip.x - kHeadLength * ux, tip.y - kHeadLength * uy};
    shape.head[0] = tip;
    shape.head[1] = {base.x - kHeadHalfWidth * uy, base.y + kHeadHalfWidth * ux};
    shape.head[2] = {base.x + kHeadHalfWidth * uy, base.y - kHeadHalfWidth * ux};
    if (Distance(line.front(), tip) > kHeadLength) line.back() = base;
    shape.line = std::move(line);
    return shape;
}

// A route's rounded corner: a quadratic piece from start to end with the
// route's point as its control, so it stays inside the triangle of the three.
struct Corner {
    Point start;
    Point control;
    Point end;
};

std::vector<Corner> Corners(const std::vector<Point>& route) {
    std::vector<Corner> corners;
    for (std::size_t i = 1; i + 1 < route.size(); ++i) {
        const Point& a = route[i - 1];
        const Point& p = route[i];
        const Point& b = route[i + 1];
        const double r = std::min({kCornerRadius, 0.45 * Distance(a, p), 0.45 * Distance(p, b)});
        corners.push_back({Along(p, a, r), p, Along(p, b, r)});
    }
    return corners;
}

Point Mix(const Point& a, const Point& b, double share) {
    return {a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share};
}

}  // namespace

Rect ShapeBox(const LinkShape& shape, const Rect& label) {
    Rect box{shape.head[0].x, shape.head[0].y, shape.head[0].x, shape.head[0].y};
    for (const Point& p : shape.line) box.Include(p);
    for (const Point& p : shape.head) box.Include(p);
    if (label.x2 > label.x1) {
        box.Include({label.x1, label.y1});
        box.Include({label.x2, label.y2});
    }
    return box;
}

LinkShape RoutedLink(const std::vector<Point>& route) {
    if (route.empty()) return WithHead({Point{}, Point{}});
    if (route.size() == 1) return WithHead({route[0], route[0]});
    std::vector<Point> line{route.front()};
    for (const Corner& c : Corners(route)) {
        for (int s = 0; s <= kCornerSteps; ++s) {
            const double t = static_cast<double>(s) / kCornerSteps;
            const double u = 1.0 - t;
            line.push_back({u * u * c.start.x + 2 * u * t * c.control.x + t * t * c.end.x,
                            u * u * c.start.y + 2 * u * t * c.control.y + t * t * c.end.y});
        }
    }
    line.push_back(route.back());
    return WithHead(std::move(line));
}

std::vector<Point> RouteBezier(const std::vector<Point>& route) {
    if (route.size() < 2) return {};
    std::vector<Point> controls{route.front()};
    const auto straightTo = [&controls](const Point& to) {
        const Point from = controls.back();
        controls.push_back(Mix(from, to, 1.0 / 3.0));
        controls.push_back(Mix(from, to, 2.0 / 3.0));
        controls.push_back(to);
    };
    for (const Corner& c : Corners(route)) {
        straightTo(c.start);
        controls.push_back(Mix(c.start, c.control, 2.0 / 3.0));
        controls.push_back(Mix(c.end, c.control, 2.0 / 3.0));
        controls.push_back(c.end);
    }
    straightTo(route.back());
    return controls;
}

LinkShape StraightLink(const Rect& from, const Rect& to, double offset) {
    Point a{from.CentreX(), from.CentreY()};
    Point b{to.CentreX(), to.CentreY()};
    const double length = Distance(a, b);
    if (length > 0.0 && offset != 0.0) {
        // Left of the direction a -> b, on a canvas whose y grows downward.
        const double nx = (b.y - a.y) / length * offset;
        const double ny = -(b.x - a.x) / length * offset;
        a = {a.x + nx, a.y + ny};
        b = {b.x + nx, b.y + ny};
    }
    return WithHead({BorderPoint(from, a, b), BorderPoint(to, b, a)});
}

LinkShape SelfLoop(const Rect& box) {
    const double height = box.y2 - box.y1;
    const Point start{box.x2, box.y1 + 0.3 * height};
    const Point end{box.x2, box.y1 + 0.7 * height};
    // Controls this far out give a loop whose widest point is 3/4 of it.
    const double out = kLoopReach / 0.75;
    const Point c1{box.x2 + out, start.y - 0.25 * height};
    const Point c2{box.x2 + out, end.y + 0.25 * height};
    std::vector<Point> line;
    for (int s = 0; s <= kLoopSteps; ++s) {
        const double t = static_cast<double>(s) / kLoopSteps;
        const double u = 1.0 - t;
        const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        line.push_back(
            {w0 * start.x + w1 * c1.x + w2 * c2.x + w3 * end.x, w0 * start.y + w1 * c1.y + w2 * c2.y + w3 * end.y});
    }
    return WithHead(std::move(line));
}

std::vector<std::vector<Point>> ClipToBox(const std::vector<Point>& line, const Rect& box) {
    const auto inside = [&box](const Point& p) {
        return p.x >= box.x1 && p.x <= box.x2 && p.y >= box.y1 && p.y <= box.y2;
    };
    std::vector<std::vector<Point>> pieces;
    if (line.size() == 1 && inside(line.front())) pieces.push_back(line);
    bool open = false;  // whether the last piece goes on with the next segment
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Point& a = line[i - 1];
        const Point& b = line[i];
        // The segment's part a + t (b - a), t in [enter, leave], inside the
        // box: each edge cuts t from one side.
        double enter = 0.0;
        double leave = 1.0;
        const auto cut = [&](double p, double q) {
            if (p == 0.0) return q >= 0.0;
            const double t = q / p;
            if (p < 0.0) {
                enter = std::max(enter, t);
            } else {
                leave = std::min(leave, t);
            }
            return enter <= leave;
        };
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        if (!(cut(-dx, a.x - box.x1) && cut(dx, box.x2 - a.x) && cut(-dy, a.y - box.y1) && cut(dy, box.y2 - a.y))) {
            open = false;
            continue;
        }
        if (!open || enter > 0.0) pieces.push_back({{a.x + enter * dx, a.y + enter * dy}});
        pieces.back().push_back({a.x + leave * dx, a.y + leave * dy});
        open = leave == 1.0;
    }
    return pieces;
}

Point PointAlong(const std::vector<Point>& line, double share) {
    if (line.empty()) return {};
    double total = 0.0;
    for (std::size_t i = 1; i < line.size(); ++i) total += Distance(line[i - 1], line[i]);
    double left = total * std::clamp(share, 0.0, 1.0);
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double piece = Distance(line[i - 1], line[i]);
        if (left <= piece) return Along(line[i - 1], line[i], left);
        left -= piece;
    }
    return line.back();
}

Point BorderPoint(const Rect& box, const Point& inside, const Point& towards) {
    const double dx = towards.x - inside.x;
    const double dy = towards.y - inside.y;
    constexpr double kNever = std::numeric_limits<double>::infinity();
    const double tx = dx > 0.0 ? (box.x2 - inside.x) / dx : dx < 0.0 ? (box.x1 - inside.x) / dx : kNever;
    const double ty = dy > 0.0 ? (box.y2 - inside.y) / dy : dy < 0.0 ? (box.y1 - inside.y) / dy : kNever;
    const double t = std::min(tx, ty);
    if (t == kNever) return inside;
    return {inside.x + t * dx, inside.y + t * dy};
}

double AvoidButton(double x, double edgeLeft, double edgeRight, double buttonLeft, double buttonRight, double margin) {
    const double left = edgeLeft + margin;
    const double right = edgeRight - margin;
    // A box too narrow for room on both sides keeps its ends.
    if (buttonLeft < left || buttonRight > right) return x;
    const double middle = (edgeLeft + edgeRight) / 2.0;
    if (x <= middle) {
        const double share = middle > edgeLeft ? (std::max(x, edgeLeft) - edgeLeft) / (middle - edgeLeft) : 0.0;
        return left + share * (buttonLeft - left);
    }
    const double share = (std::min(x, edgeRight) - middle) / (edgeRight - middle);
    return buttonRight + share * (right - buttonRight);
}

bool SegmentCrossesBox(const Point& a, const Point& b, const Rect& box) {
    // Against the box shrunk by a hair, so that a segment along or ending on
    // the border does not count.
    constexpr double kHair = 0.5;
    return qor::layout::SegmentEntersBox(a.x, a.y, b.x, b.y, box.x1 + kHair, box.y1 + kHair, box.x2 - kHair,
                                         box.y2 - kHair);
}

}  // namespace lumgraph
