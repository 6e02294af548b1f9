#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "LayoutGraph.h"

// What phases 3 and 4 lay out for one component once its boxes have layers:
// the component's boxes, and, when the drawing has channels, one box more per
// flat edge and per label.
//
// Channels: with any flat edge (both ends in one layer) or any label, every
// gap between two layers gets a layer of its own, a channel, between them:
// box layer r becomes layer 2r, and channel 2r+1 holds only the dummies of
// the edges that pass it, the flat edges' turning points and the labels. The
// layout then halves the layer gap, so a channel takes the place of the gap
// and the drawing grows only by the labels' height.
// - A flat edge u-v in layer 2r becomes u -> p and v -> p, p a point (a box of
//   size 0) in channel 2r+1: its route goes down into the channel and back.
//   Above the focus (ChannelLayout::focus), p sits in channel 2r-1 instead
//   and the route goes up; a channel above the top layer, when asked for
//   (ChannelLayout::top), shifts every layer down by one so that it is
//   layer 0 (box layer r becomes 2r+1).
// - A labelled edge gets a box of the label's size plus kLabelMargin in width
//   on the channel nearest its middle (the upper one on a tie), joined to
//   both ends: its route runs down the box's left edge, the label kLabelMargin
//   to the right of it, so that a label overlaps no box and no other label.
//   A labelled flat edge's turning point is its label box.
//
// Precondition: one layer per box, none negative.
// Postcondition: every non-self-loop edge of the component has its stops and
// its oriented edges (upper end first) in `oriented`; layers of `graph`'s
// boxes in `layer`.
namespace qor::layout {

inline constexpr double kLabelMargin = 4.0;

struct RoutePlan {
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    Graph graph;                     // the component's boxes, then the points and label boxes
    std::vector<Edge> oriented;      // from the upper box to the lower one
    std::vector<std::size_t> layer;  // by box of `graph`
    // By edge of the component: the boxes of `graph` its route visits, from
    // its from box to its to box (empty for a self-loop), and its label box
    // or kNone.
    std::vector<std::vector<std::size_t>> stops;
    std::vector<std::size_t> label;
};

// Whether a drawing of these layers needs channels: some edge is flat or
// labelled.
bool NeedsChannels(const Graph& component, const std::vector<long>& layer);

// Where flat edges turn, shared by every component so that layer k stays one
// band across them.
struct ChannelLayout {
    // Less than every layer, so that none turns above.
    static constexpr long kNoFocus = std::numeric_limits<long>::min();

    // Flat edges in layers (as given to PlanRoutes) less than this turn above.
    long focus = kNoFocus;
    bool top = false;  // a channel above layer 0

    bool TurnsAbove(long layer) const { return layer < focus; }
};

// Whether a flat edge of these layers turns above layer 0, so that the
// drawing needs a channel there.
bool NeedsTopChannel(const Graph& component, const std::vector<long>& layer, long focus);

RoutePlan PlanRoutes(const Graph& component, const std::vector<long>& layer, bool channels,
                     const ChannelLayout& turns = ChannelLayout{});

}  // namespace qor::layout
