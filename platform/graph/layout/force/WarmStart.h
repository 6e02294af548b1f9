#pragma once

#include <vector>

#include "force/StressTerms.h"

namespace qor::layout::force {

// What a component's start is to the descent: an earlier layout (maybe
// edited since), to refine in its own scale and keep in place, or points to
// refine freely.
struct StartJudgement {
    bool earlier = false;
    // xy / scale fits the target distances best (weighted least squares);
    // 1 when not an earlier layout.
    double scale = 1.0;
    // Per slot: the box sits where its links put it. Boxes added since, at a
    // point of no meaning (on their parent, all at the origin, on a diagonal
    // seeding), do not, and are neither held nor counted in judging.
    std::vector<bool> fits;
};

// xy: the slots' centres in units of U, x and y interleaved. A start that was
// kept (warm) counts as an earlier layout when at least half its boxes fit
// their links and their normalised weighted stress after the best scaling is
// at most kFairStress (in WarmStart.cpp), which points scattered at random do
// not reach. A box fits unless another box shares its point, one of its links
// is almost of no length, or its links are far too long or short on average.
// A cold start is not an earlier layout and all its boxes fit.
StartJudgement JudgeStart(const Component& c, const Terms& terms, const std::vector<double>& xy, bool warm);

}  // namespace qor::layout::force
