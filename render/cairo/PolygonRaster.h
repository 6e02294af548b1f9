#pragma once

#include "Blending.h"

namespace qor::raster {

// The convex polygons PolygonCoverage takes: a window's arrowheads (three
// points, about 10 x 8 pixels at a zoom of 1) up to a zoom of 6, and any
// other small shape of up to eight points. Others are left to cairo.
constexpr int kMaxFillPoints = 8;
constexpr int kMaxFillSize = 64;  // device pixels, across and down

// The exact area of a small convex polygon within each pixel under it, so
// that a window's thousand arrowheads need not each go through cairo's
// general rasteriser. Worked out once and blended into each part of a clip.
// The smallest box holding count (x, y) points, count at least 1.
struct PointsBox {
    PointsBox(const double* points, int count);
    double left, top, right, bottom;
};

class PolygonCoverage {
public:
    // Works out the coverage of the polygon of count points, (x, y) pairs in
    // device coordinates (pixel (i, j) is the square [i, i + 1) x [j, j + 1)),
    // and true; false when it is not convex or not small (see above), with
    // nothing worked out. A polygon of no area is convex and covers nothing.
    bool Cover(const double* points, int count);
    // The colour over the pixels the polygon last covered, each at its share.
    void Blend(const Pixels& pixels, const Ink& ink) const;

private:
    // Within a row of the pixel grid, from (x0, y0) to (x1, y1) with y0 < y1
    // in the box's coordinates, a piece of an edge going down (winding 1) or
    // up (-1).
    void AddPiece(int row, double x0, double y0, double x1, double y1, float winding);

    // The box of pixels the polygon lies in.
    int _Left = 0, _Top = 0, _Width = 0, _Height = 0;
    // In each row of the box: how much more of each pixel than of the one before it the
    // polygon covers, with its winding's sign. A row's running sum is each
    // pixel's covered area.
    float _Steps[kMaxFillSize * kMaxFillSize];
    // In each row, the first cell and the one past the last that an edge
    // changed: a convex polygon covers nothing of the row outside them.
    int _From[kMaxFillSize], _To[kMaxFillSize];
};

}  // namespace qor::raster
