#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace lumgraph {

// The active objects the user visited, and where in that list they stand:
// a new active object drops the ones ahead of that place, as a browser's
// history does.
class ViewHistory {
public:
    // Notes the object that is active now; nothing changes when it is the
    // one the user stands at (a step back or forward made it active).
    void Follow(std::size_t active);
    // The object step places away (-1 back, 1 forward), standing there from
    // now on; none past either end.
    std::optional<std::size_t> Step(int step);
    bool CanGoBack() const { return _Place > 0; }
    bool CanGoForward() const { return _Place + 1 < _Visited.size(); }
    void Clear();

private:
    std::vector<std::size_t> _Visited;
    std::size_t _Place = 0;
};

}  // namespace lumgraph
