#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/GraphStore.h"

namespace lumgraph {

// What a typed name finds in a store. The text is taken without the white
// space around it (an inline completion leaves a space after "Tank"); an id
// or a first line equal to it finds that object, else the one first line
// that starts with it, else the one first line that contains it, ASCII
// letters without regard to case. Several such lines find none and are the
// candidates, in natural order, at most kCandidateLimit of them (then
// `more` says there are others); `containing` says they contain the text
// rather than start with it.
struct NameMatch {
    std::optional<std::size_t> object;
    std::vector<std::string> candidates;
    bool more = false;
    bool containing = false;
};
constexpr std::size_t kCandidateLimit = 100;
NameMatch MatchTypedName(GraphStore& store, std::string_view typed);

// Whether name starts with prefix, ignoring ASCII case.
bool StartsWithIgnoringCase(std::string_view name, std::string_view prefix);

// text without the white space at either end.
std::string_view Trimmed(std::string_view text);

}  // namespace lumgraph
