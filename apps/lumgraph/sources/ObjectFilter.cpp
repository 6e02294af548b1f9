/*
 * Tests one object against the filter, checking the spared number first so that it overrides the
 * other rules.
 */
#include "ObjectFilter.h"

#include "NamePattern.h"

namespace lumgraph {

bool ObjectFilter::Hides(std::size_t index, const SourceObject& object) const {
    if (spared == index) return false;
    return objects.count(index) > 0 || kinds.count(object.kind) > 0 ||
           (!pattern.empty() && MatchesNamePattern(pattern, object.lines.front()));
}

}  // namespace lumgraph
