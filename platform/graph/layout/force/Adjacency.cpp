/*
 * Builds everything in the constructor, each step feeding the next: the links are cleaned and
 * sorted, the neighbour rows are laid out from them, and the components are found by walking those
 * rows. The public methods only read the result.
 */
#include "force/Adjacency.h"

#include <algorithm>

namespace qor::layout::force {

Adjacency::Adjacency(const Graph& graph) {
    const std::size_t n = graph.boxes.size();
    _Links.reserve(graph.edges.size());
    for (const Edge& e : graph.edges) {
        if (e.from == e.to || e.from >= n || e.to >= n) continue;
        // Smaller end first, so that 2-5 and 5-2 become equal and the sort puts them side by side,
        // where unique can drop one.
        _Links.push_back({std::min(e.from, e.to), std::max(e.from, e.to)});
    }
    std::sort(_Links.begin(), _Links.end(),
              [](const Link& l, const Link& r) { return l.a != r.a ? l.a < r.a : l.b < r.b; });
    _Links.erase(std::unique(_Links.begin(), _Links.end(),
                             [](const Link& l, const Link& r) { return l.a == r.a && l.b == r.b; }),
                 _Links.end());

    // Row lengths are counted one place up, so the running sum turns them into row starts: links
    // 0-1 and 0-2 among three boxes count 0, 2, 1, 1 and sum to 0, 2, 3, 4.
    _Offsets.assign(n + 1, 0);
    for (const Link& l : _Links) {
        ++_Offsets[l.a + 1];
        ++_Offsets[l.b + 1];
    }
    for (std::size_t i = 0; i < n; ++i) _Offsets[i + 1] += _Offsets[i];
    _Neighbours.resize(_Offsets[n]);
    std::vector<std::size_t> fill(_Offsets.begin(), _Offsets.end() - 1);
    for (const Link& l : _Links) {
        _Neighbours[fill[l.a]++] = l.b;
        _Neighbours[fill[l.b]++] = l.a;
    }
    for (std::size_t i = 0; i < n; ++i)
        std::sort(_Neighbours.begin() + static_cast<std::ptrdiff_t>(_Offsets[i]),
                  _Neighbours.begin() + static_cast<std::ptrdiff_t>(_Offsets[i + 1]));

    constexpr std::size_t unseen = static_cast<std::size_t>(-1);
    _ComponentOf.assign(n, unseen);
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < n; ++start) {
        if (_ComponentOf[start] != unseen) continue;
        _ComponentOf[start] = _ComponentCount;
        stack.push_back(start);
        while (!stack.empty()) {
            const std::size_t u = stack.back();
            stack.pop_back();
            for (std::size_t v : Neighbours(u)) {
                if (_ComponentOf[v] != unseen) continue;
                // Numbered when pushed, not when popped, so no box enters the stack twice.
                _ComponentOf[v] = _ComponentCount;
                stack.push_back(v);
            }
        }
        ++_ComponentCount;
    }
}

}  // namespace qor::layout::force
