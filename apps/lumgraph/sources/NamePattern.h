#pragma once

#include <string_view>

namespace lumgraph {

// Whether the whole of name matches pattern, a glob: * stands for any run of
// characters (none included), ? for one character (a UTF-8 code point), any
// other character for itself, ASCII letters without regard to case.
bool MatchesNamePattern(std::string_view pattern, std::string_view name);

}  // namespace lumgraph
