#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/SourceGraph.h"

namespace lumgraph {

// What a typed name finds in a graph. The text is taken without the white
// space around it (an inline completion leaves a space after "Tank"); an id
// or a first line equal to it finds that object, else the one first line
// that starts with it, ignoring ASCII case. Several such lines find none
// and are the candidates, in natural order.
struct NameMatch {
    std::optional<std::size_t> object;
    std::vector<std::string> candidates;
};
NameMatch MatchTypedName(const SourceGraph& graph, std::string_view typed);

// The first lines of the graph that start with prefix, ignoring ASCII case,
// in natural order (NaturalOrder.h); every first line for an empty prefix.
std::vector<std::string> NamesStartingWith(const SourceGraph& graph, std::string_view prefix);

// Whether name starts with prefix, ignoring ASCII case.
bool StartsWithIgnoringCase(std::string_view name, std::string_view prefix);

// text without the white space at either end.
std::string_view Trimmed(std::string_view text);

}  // namespace lumgraph
