#pragma once

#include <string_view>

namespace lumgraph {

// Names in the order people read them: runs of digits compare by their
// value ("n2" before "n10"), everything else byte by byte; names equal so
// far compare by their bytes, so the order is total.
bool NaturalLess(std::string_view a, std::string_view b);

}  // namespace lumgraph
