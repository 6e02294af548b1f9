#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>

#include "SourceGraph.h"

namespace lumgraph {

// What the user chose to leave out of a neighbourhood: objects of some kinds,
// objects whose first line matches a glob (NamePattern.h), single objects by
// number. One object, the active one, is spared whatever the rest says.
struct ObjectFilter {
    std::set<std::string> kinds;
    std::string pattern;  // empty: no pattern
    std::set<std::size_t> objects;
    std::optional<std::size_t> spared;

    bool HidesNothing() const { return kinds.empty() && pattern.empty() && objects.empty(); }
    // Whether the filter hides the object numbered index, which is object.
    bool Hides(std::size_t index, const SourceObject& object) const;
};

}  // namespace lumgraph
