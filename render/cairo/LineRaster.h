#pragma once

#include "Blending.h"

namespace qor::raster {

// The widest line BlendLine draws, in pixels: a window's one-pixel links
// up to a zoom of 3. Wider ones are left to cairo, whose joins then show.
constexpr double kMaxBlendWidth = 3.0;

// Blends a line of width at most kMaxBlendWidth from (x0, y0) to (x1, y1) in
// device coordinates (pixel (i, j) is the square [i, i + 1) x [j, j + 1)),
// antialiased across its width and covering the pixels its ends lie in, as a
// stroke with square caps does. A width below one pixel lightens the line in
// proportion.
void BlendLine(const Pixels& pixels, double x0, double y0, double x1, double y1, double width, const Ink& ink);

}  // namespace qor::raster
