#include <gtest/gtest.h>

#include "tool/Direction.h"

using lumgraph::Direction;

TEST(Direction, ReadsTheFourNamesInAnyCaseAndNothingElse) {
    const std::pair<const char*, std::optional<Direction>> cases[] = {
        {"TB", Direction::TopToBottom},
        {"lr", Direction::LeftToRight},
        {"Bt", Direction::BottomToTop},
        {"rL", Direction::RightToLeft},
        {"", std::nullopt},
        {"T", std::nullopt},
        {"TBX", std::nullopt},
        {"UP", std::nullopt},
        {"tb ", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(expected, lumgraph::ParseDirection(text)) << text;
}

// The layers, one below the other in the layout, follow each other the way
// the direction names; a given point turned back and forth is itself.
TEST(Direction, TurnsTheNextLayerItsWayAndUnturnUndoesIt) {
    const struct {
        Direction direction;
        double x, y;  // where the point one layer down lands
    } cases[] = {
        {Direction::TopToBottom, 0, 1},
        {Direction::LeftToRight, 1, 0},
        {Direction::BottomToTop, 0, -1},
        {Direction::RightToLeft, -1, 0},
    };
    for (const auto& c : cases) {
        const lumgraph::Turned down = lumgraph::Turn(c.direction, 0.0, 1.0);
        EXPECT_DOUBLE_EQ(c.x, down.x);
        EXPECT_DOUBLE_EQ(c.y, down.y);
        const lumgraph::Turned back = lumgraph::Unturn(c.direction, 3.0, -7.0);
        const lumgraph::Turned again = lumgraph::Turn(c.direction, back.x, back.y);
        EXPECT_DOUBLE_EQ(3.0, again.x);
        EXPECT_DOUBLE_EQ(-7.0, again.y);
    }
}
