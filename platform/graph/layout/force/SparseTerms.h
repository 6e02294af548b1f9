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
// The far terms are PivotTerms, none when distantWeight is 0.
Terms SparseTerms(const Component& c, std::size_t pivotCount);

// Turns terms' pivot terms into pair terms, a pair of pivots into one term
// that moves both: 20 bytes a term instead of 2, but shuffled with the
// others they converge a little better (square grids of 1,000 boxes 0.999
// flat instead of 0.996-0.997, bench/layout/FORCE_NOTES.md), so for
// components where the list fits.
void ListPivotTerms(const Component& c, Terms& terms);

}  // namespace qor::layout::force
