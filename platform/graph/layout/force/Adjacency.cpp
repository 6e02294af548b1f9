#include "force/Adjacency.h"

#include <algorithm>

namespace qor::layout::force {

Adjacency::Adjacency(const Graph& graph) {
    const std::size_t n = graph.boxes.size();
    links_.reserve(graph.edges.size());
    for (const Edge& e : graph.edges) {
        if (e.from == e.to || e.from >= n || e.to >= n) continue;
        links_.push_back({std::min(e.from, e.to), std::max(e.from, e.to)});
    }
    std::sort(links_.begin(), links_.end(),
              [](const Link& l, const Link& r) { return l.a != r.a ? l.a < r.a : l.b < r.b; });
    links_.erase(std::unique(links_.begin(), links_.end(),
                             [](const Link& l, const Link& r) { return l.a == r.a && l.b == r.b; }),
                 links_.end());

    offsets_.assign(n + 1, 0);
    for (const Link& l : links_) {
        ++offsets_[l.a + 1];
        ++offsets_[l.b + 1];
    }
    for (std::size_t i = 0; i < n; ++i) offsets_[i + 1] += offsets_[i];
    neighbours_.resize(offsets_[n]);
    std::vector<std::size_t> fill(offsets_.begin(), offsets_.end() - 1);
    for (const Link& l : links_) {
        neighbours_[fill[l.a]++] = l.b;
        neighbours_[fill[l.b]++] = l.a;
    }
    for (std::size_t i = 0; i < n; ++i)
        std::sort(neighbours_.begin() + static_cast<std::ptrdiff_t>(offsets_[i]),
                  neighbours_.begin() + static_cast<std::ptrdiff_t>(offsets_[i + 1]));

    constexpr std::size_t unseen = static_cast<std::size_t>(-1);
    componentOf_.assign(n, unseen);
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < n; ++start) {
        if (componentOf_[start] != unseen) continue;
        componentOf_[start] = componentCount_;
        stack.push_back(start);
        while (!stack.empty()) {
            const std::size_t u = stack.back();
            stack.pop_back();
            for (std::size_t v : Neighbours(u)) {
                if (componentOf_[v] != unseen) continue;
                componentOf_[v] = componentCount_;
                stack.push_back(v);
            }
        }
        ++componentCount_;
    }
}

}  // namespace qor::layout::force
