#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumgraph {

// Levenshtein distance over bytes, ASCII letters compared without case.
std::size_t NameDistance(std::string_view a, std::string_view b);

// The one of candidates a user most likely meant by name: the nearest (the
// first of equals) when it is at most a third of name's length away (one
// edit for a name of up to five letters); none when nothing is that near.
std::optional<std::string> LikelyMeant(std::string_view name, const std::vector<std::string>& candidates);

}  // namespace lumgraph
