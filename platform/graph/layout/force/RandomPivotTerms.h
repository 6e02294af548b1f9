#pragma once

#include <cstddef>

#include "force/StressTerms.h"

namespace qor::layout::force {

// Stress against random pivots, for large components of small diameter:
// the links, and every box against pivotCount pivots drawn at random
// (seeded by kShuffleSeed). Each far term stands for (m - 1) / pivotCount of
// the box's pairs, damped by kSampledShare as in sampled stress. Sampled
// stress needs the hops from every box, which for 100,000 boxes takes a
// minute; this needs pivotCount breadth-first searches. Max-min pivots
// (SparseTerms) lie on the rim of such graphs, where the hops tell little
// of the middle: on random networks of 10,000 boxes random ones measured
// 0.174-0.180 normalised stress against 0.202-0.237, on 100,000 boxes 0.174
// and 0.177 against 0.263 and 0.289 (bench/layout/FORCE_NOTES.md).
Terms RandomPivotTerms(const Component& c, std::size_t pivotCount);

}  // namespace qor::layout::force
