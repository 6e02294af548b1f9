#pragma once

#include <algorithm>
#include <vector>

namespace lumgraph {

// The geometry of a drawn link, apart from any drawing surface, so that the
// view draws it and the checks measure it from one definition.
//
// Units are window pixels, y downward.
struct Point {
    double x = 0.0;
    double y = 0.0;
};

struct Rect {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;

    double CentreX() const { return (x1 + x2) / 2.0; }
    double CentreY() const { return (y1 + y2) / 2.0; }
    // Grows the rectangle to hold p.
    void Include(const Point& p) {
        x1 = std::min(x1, p.x);
        y1 = std::min(y1, p.y);
        x2 = std::max(x2, p.x);
        y2 = std::max(y2, p.y);
    }
    // Whether the two share a point, edges included.
    bool Meets(const Rect& other) const { return x2 >= other.x1 && x1 <= other.x2 && y2 >= other.y1 && y1 <= other.y2; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A polyline from the tail to the tip, and the filled arrowhead at the tip.
struct LinkShape {
    std::vector<Point> line;
    Point head[3];  // tip, then the two corners of the base
};

// The box holding the link's line, its arrowhead and its label (empty when
// the label's box is).
Rect ShapeBox(const LinkShape& shape, const Rect& label);

// The arrowhead's base lies this far back from the tip, and reaches half its
// width to each side of the line.
constexpr double kHeadLength = 10.0;
constexpr double kHeadHalfWidth = 4.0;

// A link's label box: its text with this much room on each side.
constexpr double kLabelPadX = 3.0;
constexpr double kLabelPadY = 1.0;

// A curve through a layered route (tail on one box's border, the points the
// layout passed, tip on the other box's border): straight pieces whose
// corners are rounded within a short distance of each point, so the curve
// stays in the corridor the layout kept free. The arrowhead follows the
// last piece.
LinkShape RoutedLink(const std::vector<Point>& route);

// The same curve as the control points of a cubic Bezier spline, as
// Graphviz writes an edge: 3k + 1 points from the route's first point to its
// last. A straight piece has its controls on it, at a third and two thirds;
// a rounded corner is its quadratic raised to a cubic. Fewer than two route
// points give none.
std::vector<Point> RouteBezier(const std::vector<Point>& route);

// A straight link between the centres of two boxes, clipped at both
// borders; offset moves it sideways (to the left of its direction), so that
// links in both directions between two boxes lie apart.
LinkShape StraightLink(const Rect& from, const Rect& to, double offset);

// A loop on the right side of the box, back into it with its arrowhead.
LinkShape SelfLoop(const Rect& box);

// The pieces of a polyline inside the box (its border included), in order:
// a piece ends where the line leaves the box, the next starts where the
// line comes back. A drawing gives the surface only what the window shows
// of links that run far beyond it.
std::vector<std::vector<Point>> ClipToBox(const std::vector<Point>& line, const Rect& box);

// The point a share (0 to 1) of the way along a polyline, by length.
Point PointAlong(const std::vector<Point>& line, double share);

// Where the ray from inside the box towards `towards` leaves it.
Point BorderPoint(const Rect& box, const Point& inside, const Point& towards);

// x on a horizontal box edge moved off a button centred there: the edge's
// two sides of the button, kept `margin` from the corners, take the points
// of the edge in order, so ends that were apart stay apart.
double AvoidButton(double x, double edgeLeft, double edgeRight, double buttonLeft, double buttonRight, double margin);

// True when the segment a-b passes through the inside of the box (touching
// its border does not count).
bool SegmentCrossesBox(const Point& a, const Point& b, const Rect& box);

}  // namespace lumgraph
