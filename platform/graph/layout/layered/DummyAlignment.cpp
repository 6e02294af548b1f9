/*
 * Moves the dummies of long edges within a layer to where straight lines between the edges' end
 * boxes would cross it. The constructor walks each chain once to note its end boxes; AlignLayer
 * then interpolates between the places those boxes hold now and merges the dummies back among the
 * layer's boxes.
 */
#include "layered/DummyAlignment.h"

#include <algorithm>

namespace qor::layout {

DummyAligner::DummyAligner(const LayeredGraph& g, bool fromDrawing) : _Lines(g.nodes.size()) {
    if (fromDrawing) {
        _SlotX.resize(g.layers.size());
        for (std::size_t k = 0; k < g.layers.size(); ++k) {
            for (std::size_t v : g.layers[k]) _SlotX[k].push_back(g.nodes[v].x);
        }
    }
    for (std::size_t top = 0; top < g.nodes.size(); ++top) {
        if (g.nodes[top].IsDummy()) continue;
        for (const Arc& first : g.down[top]) {
            const std::size_t bottom = g.LineEnd(first.node);
            for (std::size_t d = first.node; d != bottom; d = g.Next(d)) _Lines[d] = Line{top, bottom};
        }
    }
}

void DummyAligner::AlignLayer(LayeredGraph& g, std::size_t k) {
    const auto fraction = [&g, this](std::size_t v) {
        const std::size_t layer = g.nodes[v].layer;
        if (!_SlotX.empty()) return _SlotX[layer][g.position[v]];
        // The third of four nodes stands at (2 + 0.5) / 4 = 0.625.
        return (static_cast<double>(g.position[v]) + 0.5) / static_cast<double>(g.layers[layer].size());
    };
    std::vector<std::size_t>& layer = g.layers[k];
    _Boxes.clear();
    _Dummies.clear();
    for (std::size_t v : layer) {
        if (!g.nodes[v].IsDummy()) {
            _Boxes.emplace_back(fraction(v), v);
            continue;
        }
        const Line& line = _Lines[v];
        const double top = fraction(line.top);
        // A dummy lies strictly between its line's ends, so the divisor is at least 2. In layer 3
        // of a line from layer 2 to 6, t is 0.25, and ends at 0.2 and 0.6 put the dummy at 0.3.
        const double t = static_cast<double>(k - g.nodes[line.top].layer) /
                         static_cast<double>(g.nodes[line.bottom].layer - g.nodes[line.top].layer);
        _Dummies.emplace_back(top + t * (fraction(line.bottom) - top), v);
    }
    if (_Dummies.empty()) return;
    std::stable_sort(_Dummies.begin(), _Dummies.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t i = 0;
    std::size_t j = 0;
    for (std::size_t& slot : layer) {
        // On equal places the box goes first.
        const bool takeBox = j == _Dummies.size() || (i < _Boxes.size() && _Boxes[i].first <= _Dummies[j].first);
        slot = takeBox ? _Boxes[i++].second : _Dummies[j++].second;
    }
    g.Renumber(k);
}

}  // namespace qor::layout
