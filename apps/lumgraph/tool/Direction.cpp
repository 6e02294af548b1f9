#include "Direction.h"

#include <array>
#include <cctype>
#include <utility>

namespace lumgraph {

std::optional<Direction> ParseDirection(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, Direction>, 4> kNames{{
        {"TB", Direction::TopToBottom},
        {"LR", Direction::LeftToRight},
        {"BT", Direction::BottomToTop},
        {"RL", Direction::RightToLeft},
    }};
    if (text.size() != 2) return std::nullopt;
    for (const auto& [name, direction] : kNames) {
        if (std::toupper(static_cast<unsigned char>(text[0])) == name[0] &&
            std::toupper(static_cast<unsigned char>(text[1])) == name[1])
            return direction;
    }
    return std::nullopt;
}

Turned Turn(Direction direction, double x, double y) {
    switch (direction) {
        case Direction::TopToBottom: return {x, y};
        case Direction::LeftToRight: return {y, x};
        case Direction::BottomToTop: return {x, -y};
        case Direction::RightToLeft: return {-y, x};
    }
    return {x, y};
}

Turned Unturn(Direction direction, double x, double y) {
    switch (direction) {
        case Direction::TopToBottom: return {x, y};
        case Direction::LeftToRight: return {y, x};
        case Direction::BottomToTop: return {x, -y};
        case Direction::RightToLeft: return {y, -x};
    }
    return {x, y};
}

}  // namespace lumgraph
