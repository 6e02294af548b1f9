#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "layered/LayeredGraph.h"

// Straight lines are drawn from box to box, whatever the order of a long
// edge's dummies, so the crossings the ordering counts between dummies are
// only a guess at those of the drawing. Moving each dummy to where its line
// would cross its layer makes the guess close, and lets sifting place the
// boxes against the lines as drawn: positions stand for x. Before any
// drawing, each is the fraction of its layer's width at the node's centre
// (layers are drawn about as wide as each other's node counts make them,
// centred on one another's boxes, so the fraction tracks the drawing better
// than the index does). From a drawing (`fromDrawing`: phase 4's x, layers
// in the order it left), the i-th place of a layer stands for the x its i-th
// node had there: the drawing's own widths of the layers, centred as phase 4
// centred them, which on random DAGs of 1,000 boxes leaves 2% fewer line
// crossings after the same rounds (LAYERED_NOTES).
//
// One layer at a time, from where the lines' end boxes stand now: the
// ordering aligns each layer just before it sifts it, so every layer meets
// the lines as the boxes moved so far have bent them.
//
// Precondition: a proper layered graph with `position` matching `layers`,
// whose chains of dummies are those the aligner was made for; from a
// drawing, the layers' nodes in the order of their x.
// Postcondition of AlignLayer: the layer holds the same nodes, its boxes in
// the same order, `position` matching; its dummies are in the order of their
// lines' places there (ties keep their order), each before the first box
// whose place is above its own. No other layer changes.
namespace qor::layout {

class DummyAligner {
public:
    DummyAligner(const LayeredGraph& graph, bool fromDrawing);

    void AlignLayer(LayeredGraph& graph, std::size_t layerIndex);

private:
    struct Line {
        std::size_t top;  // the boxes the dummy's edge joins
        std::size_t bottom;
    };
    std::vector<Line> _Lines;                              // by node, for the dummies
    std::vector<std::vector<double>> _SlotX;               // by layer and place, from a drawing
    std::vector<std::pair<double, std::size_t>> _Boxes;    // place, node
    std::vector<std::pair<double, std::size_t>> _Dummies;  // place, node
};

}  // namespace qor::layout
