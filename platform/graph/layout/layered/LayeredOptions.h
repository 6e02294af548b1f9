#pragma once

namespace qor::layout {

// Distances of the layered layout, in canvas units.
struct LayeredOptions {
    double layerGap = 162.0;  // from the bottom of a layer's tallest box to the top of the next layer
    double nodeGap = 60.0;    // least horizontal gap between neighbours in a layer, boxes and dummy points alike
};

}  // namespace qor::layout
