/*
 * Keeps the visited objects in one vector with a place in it, behind which Follow cuts and which
 * Step moves.
 */
#include "ViewHistory.h"

namespace lumgraph {

void ViewHistory::Follow(std::size_t active) {
    if (!_Visited.empty() && _Visited[_Place] == active) return;
    // With 5, 7, 9 visited and the place at 5, following 8 leaves 5, 8.
    _Visited.resize(_Visited.empty() ? 0 : _Place + 1);
    _Visited.push_back(active);
    _Place = _Visited.size() - 1;
}

std::optional<std::size_t> ViewHistory::Step(int step) {
    // Signed, so that a step back from place 0 gives -1 and not a huge index.
    const long place = static_cast<long>(_Place) + step;
    if (_Visited.empty() || place < 0 || place >= static_cast<long>(_Visited.size())) return std::nullopt;
    _Place = static_cast<std::size_t>(place);
    return _Visited[_Place];
}

void ViewHistory::Clear() {
    _Visited.clear();
    _Place = 0;
}

}  // namespace lumgraph
