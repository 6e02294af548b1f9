#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lumgraph {

class AppModel;

// The shown nodes as lines of text, for screen readers and copying: one per
// shown node, from the farthest incoming band down to the farthest outgoing
// one, by name within a band. A node reads "NAME (KIND): active",
// "NAME (KIND): incoming, 1 step" or "...: outgoing, 2 steps" (no
// parentheses without a kind); a summary "+N more: incoming of OWNER".
struct NeighbourhoodLine {
    std::optional<std::size_t> object;  // none for a summary
    std::string text;
};
std::vector<NeighbourhoodLine> NeighbourhoodLines(AppModel& model);

}  // namespace lumgraph
