#pragma once

#include <vector>

#include "force/StressTerms.h"

namespace qor::layout::force {

// Full stress: a term for every pair of the component, with its exact hops
// (one breadth-first search per box, so for small components only).
std::vector<Term> ExactTerms(const Component& c);

}  // namespace qor::layout::force
