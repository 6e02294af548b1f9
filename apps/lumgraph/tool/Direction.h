#pragma once

#include <optional>
#include <string_view>

namespace lumgraph {

// Which way a layered drawing runs from a link's tail to its head, as DOT's
// rankdir names it: TB (top to bottom, the layout's own), LR, BT and RL.
enum class Direction { TopToBottom, LeftToRight, BottomToTop, RightToLeft };

// "TB", "LR", "BT" or "RL" in any case; nullopt for anything else.
std::optional<Direction> ParseDirection(std::string_view text);

// Whether the layers run along x, so that a box's width and height trade
// places while the top-to-bottom layout runs.
inline bool Sideways(Direction direction) {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
}

// A point of the top-to-bottom drawing (y downward) turned to run in
// direction: the layers' axis becomes x for LR and RL, reversed for BT and RL.
struct Turned {
    double x;
    double y;
};
Turned Turn(Direction direction, double x, double y);
// The point of the top-to-bottom drawing that Turn takes to (x, y).
Turned Unturn(Direction direction, double x, double y);

}  // namespace lumgraph
