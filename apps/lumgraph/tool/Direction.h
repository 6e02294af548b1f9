#pragma once

#include <optional>
#include <string>

#include "QORMdgDirection.h"

namespace lumgraph {

// A --direction value: nullopt when empty (not given), else TB, LR, BT or RL
// in any case; a UsageError naming --direction and the value otherwise.
std::optional<QORMdgDirection> DirectionOption(const std::string& option);

// The direction a layered drawing runs in: option (a --direction value, TB,
// LR, BT or RL in any case) when given, else rankdir (the graph's own, as
// SourceGraph::Direction), else top to bottom. A bad option is a UsageError
// naming --direction and the value, a bad rankdir a SourceError on graph.
QORMdgDirection ChosenDirection(const std::string& option, const std::string& rankdir, const std::string& graph);

}  // namespace lumgraph
