#pragma once

#include <cstddef>
#include <vector>

#include "force/StressTerms.h"

namespace qor::layout::force {

// Sampled stress: the links, and every box against `partners` boxes drawn at
// random (seeded by kShuffleSeed) with their exact hops, found 64 sources at
// a time (HopBatch), so for components of small diameter only. Each drawn
// pair stands for (m - 1) / (2 partners) pairs, an unbiased estimate of full
// stress, damped by kSampledShare.
std::vector<Term> SampledTerms(const Component& c, std::size_t partners);

// The share of the unbiased weight that drawn pairs get: they are noisy, and
// at full weight they shake the links out of shape (bench/layout/FORCE_NOTES.md).
inline constexpr double kSampledShare = 0.1;

}  // namespace qor::layout::force
