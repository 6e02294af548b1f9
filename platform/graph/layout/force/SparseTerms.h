#pragma once

#include <cstddef>
#include <vector>

#include "force/StressTerms.h"

namespace qor::layout::force {

// Sparse stress (Ortmann, Klimenta and Brandes): the links, and every box
// against up to pivotCount pivots chosen by max-min distance from slot 0. A
// pivot's term for box i stands for the boxes of the pivot's region (boxes
// nearer to it than to any other pivot) up to the pivot's distance to i, not
// only those within half that distance: that weighs the global shape more.
std::vector<Term> SparseTerms(const Component& c, std::size_t pivotCount);

}  // namespace qor::layout::force
