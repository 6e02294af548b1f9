/*
 * Resolves a name to an object, an id match beating any first-line match.
 */
#include "GraphStore.h"

namespace lumgraph {

std::optional<std::size_t> GraphStore::FindByName(std::string_view name) {
    if (const auto byId = FindById(name)) return byId;
    return FindByFirstLine(name);
}

}  // namespace lumgraph
