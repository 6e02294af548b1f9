#pragma once

#include <cstddef>
#include <vector>

#include "force/StressTerms.h"

namespace qor::layout::force {

// The terms of one component: every pair up to kExactStressLimit boxes
// (ExactTerms); when slot 0 is at most kSampledReach hops from every box
// (small diameter, where hops from every box come cheap), sampled stress up
// to kSampledStressLimit boxes and random pivots above; sparse stress for
// the rest (long chains, large grids), listed as pair terms up to
// kSampledStressLimit boxes. farTerms: far terms per box for the
// last three, at most the component's size; the work per pass is
// O(boxes * farTerms).
Terms TermsOf(const Component& c, double farTerms);

inline constexpr std::size_t kExactStressLimit = 800;
inline constexpr std::size_t kSampledStressLimit = 20000;
inline constexpr int kSampledReach = 60;

}  // namespace qor::layout::force
