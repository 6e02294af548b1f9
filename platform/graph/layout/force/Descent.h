#pragma once

#include <vector>

#include "force/StressTerms.h"

namespace qor::layout::force {

// Stochastic gradient descent on stress (Zheng, Pawar and Goodman): one pass
// moves the two ends of every term, in an order shuffled once by
// kShuffleSeed, each by mu = min(w * eta, 1) of half its error. The step eta
// falls geometrically from 1 / the smallest weight, which lets the first
// passes refold a component globally, to kFinalShare / the largest over
// kAnnealPasses passes (or all of them, when fewer); later passes keep the
// last step and stop once a pass moves the boxes by less than kSettledMove
// links on average, or after passes passes in all.
//
// xy: the slots' centres in units of U, x and y interleaved. Boxes marked
// kept are held, after every pass, within drift of their start. Only the
// moves go back into xy: a box that did not move keeps its start to the last
// bit. Reorders terms' pairs.
void Descend(Terms& terms, std::vector<double>& xy, const std::vector<bool>& kept, double drift, unsigned long passes);

}  // namespace qor::layout::force
