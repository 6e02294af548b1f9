#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumgraph {

// The variants of a folded text (FoldedName) are the texts that fold to it:
// each ASCII letter in either case, every other byte as it is. Byte by byte,
// the least variant has its letters in upper case.

// The least variant of folded that is not below from, byte by byte; nullopt
// when every variant is below it. A store walks the variants that its names
// start with in their order by this, one index probe each.
std::optional<std::string> LeastVariantFrom(std::string_view folded, std::string_view from);

}  // namespace lumgraph
