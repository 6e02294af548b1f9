/*
 * Settles the direction of a drawing from the option first, then the graph's rankdir, then top to
 * bottom.
 */
#include "Direction.h"

#include <optional>

#include "ToolSupport.h"
#include "sources/SourceGraph.h"

namespace lumgraph {

std::optional<QORMdgDirection> DirectionOption(const std::string& option) {
    if (option.empty()) return std::nullopt;
    if (const std::optional<QORMdgDirection> chosen = QORMdgParseDirection(option)) return chosen;
    throw UsageError("--direction must be TB, LR, BT or RL, not \"" + option + "\"");
}

QORMdgDirection ChosenDirection(const std::string& option, const std::string& rankdir, const std::string& graph) {
    // A bad option throws here even if rankdir is good, and a good one returns before rankdir is
    // read, so a bad rankdir then goes unreported.
    if (const std::optional<QORMdgDirection> chosen = DirectionOption(option)) return *chosen;
    if (rankdir.empty()) return QORMdgDirection::TopToBottom;
    if (const std::optional<QORMdgDirection> given = QORMdgParseDirection(rankdir)) return *given;
    throw SourceError(graph, "rankdir must be TB, LR, BT or RL, not \"" + rankdir + "\"");
}

}  // namespace lumgraph
