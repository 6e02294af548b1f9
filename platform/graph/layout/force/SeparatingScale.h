#pragma once

#include <vector>

namespace qor::layout::force {

// The factor by which to scale a drawing about any point so that boxes stop
// overlapping: each overlapping pair (closer than gap on both axes) is
// separated by some scale s_ij > 1 along one axis or the other, and the
// result is the given quantile of these s_ij, at most most. Scaling does not
// change a drawing's stress after the best uniform scaling, so it is the
// cheapest way to make room; the remaining pairs are left to overlap removal.
// 1 when nothing overlaps. cx, cy: centres; hx, hy: half sizes. CloseBoxes
// finds the pairs.
double SeparatingScale(const std::vector<double>& cx, const std::vector<double>& cy, const std::vector<double>& hx,
                       const std::vector<double>& hy, double gap, double quantile, double most);

}  // namespace qor::layout::force
