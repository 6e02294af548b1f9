#pragma once

namespace qor::layout {

// Distances of the layered layout, in canvas units.
struct LayeredOptions {
    double layerGap = 162.0;  // from the bottom of a layer's tallest box to the top of the next layer
    double nodeGap = 60.0;    // least horizontal gap between neighbours in a layer, boxes and dummy points alike
    // In a later layout, whether the dummies of links between two anchored
    // boxes may take no room (P4Coordinates.h): the boxes then hold still,
    // but such a link's route may pass a box. LayoutLayered turns it off for
    // drawings with given layers or channels, whose routes must stay clear.
    bool looseAnchoredLinks = true;
    // Whether phase 4 may keep room at the corners so that straight lines
    // from box centres miss the neighbours' corners (P4Coordinates.h).
    // LayoutLayered turns it off for drawings with given layers or channels:
    // their routes run only vertically inside a band, so they pass no corner,
    // and lines into a channel just below are so flat that the room they ask
    // for, which spreads their far ends and flattens them further, has no end.
    bool cornerRoom = true;
    // Whether phase 4 also starts from the drawing pulled together, and a
    // larger graph is ordered by lines again after phase 4 (P4Coordinates.h,
    // LayeredLayout.cpp): both aim at compact drawings of straight lines.
    // LayoutLayered turns it off for drawings with given layers or channels,
    // a view's bands, whose routes run vertically inside a band: there they
    // made a layout up to 3.6 times slower (bench_layered's
    // BM_LayoutLayeredBands/1000: 35 to 127 ms) for a drawing the view
    // barely shows.
    bool drawTogether = true;
    // The given layer (Box::layer) of the box a view is about, or -1. Flat
    // edges of the layers above it turn in the channel above their layer,
    // not below: below lies the channel every link from those layers down
    // to the focus runs through, and turns there would bundle with them and
    // pull the focus aside. The focus layer and those below it keep turning
    // below. Without channels (RoutePlan.h) it changes nothing.
    int focusLayer = -1;
};

}  // namespace qor::layout
