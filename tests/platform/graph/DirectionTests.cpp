#include <gtest/gtest.h>

#include "QORMdgDirection.h"

TEST(Direction, ReadsTheFourNamesInAnyCaseAndNothingElse) {
    const std::pair<const char*, std::optional<QORMdgDirection>> cases[] = {
        {"TB", QORMdgDirection::TopToBottom},
        {"lr", QORMdgDirection::LeftToRight},
        {"Bt", QORMdgDirection::BottomToTop},
        {"rL", QORMdgDirection::RightToLeft},
        {"", std::nullopt},
        {"T", std::nullopt},
        {"TBX", std::nullopt},
        {"UP", std::nullopt},
        {"tb ", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(expected, QORMdgParseDirection(text)) << text;
    for (const auto direction : {QORMdgDirection::TopToBottom, QORMdgDirection::LeftToRight,
                                 QORMdgDirection::BottomToTop, QORMdgDirection::RightToLeft}) {
        EXPECT_EQ(direction, QORMdgParseDirection(QORMdgDirectionName(direction)));
    }
}

// The layers, one below the other in the layout, follow each other the way
// the direction names; a point turned back and forth is itself, and a box
// turns to a box of the same size, its sides traded when sideways.
TEST(Direction, TurnsTheNextLayerItsWayAndUnturnUndoesIt) {
    const struct {
        QORMdgDirection direction;
        double x, y;  // where the point one layer down lands
    } cases[] = {
        {QORMdgDirection::TopToBottom, 0, 1},
        {QORMdgDirection::LeftToRight, 1, 0},
        {QORMdgDirection::BottomToTop, 0, -1},
        {QORMdgDirection::RightToLeft, -1, 0},
    };
    for (const auto& c : cases) {
        const QORMathPoint2D down = QORMdgTurn(c.direction, QORMathPoint2D(0.0, 1.0));
        EXPECT_DOUBLE_EQ(c.x, down.x);
        EXPECT_DOUBLE_EQ(c.y, down.y);
        const QORMathPoint2D again = QORMdgTurn(c.direction, QORMdgUnturn(c.direction, QORMathPoint2D(3.0, -7.0)));
        EXPECT_DOUBLE_EQ(3.0, again.x);
        EXPECT_DOUBLE_EQ(-7.0, again.y);
        QORMathPoint2D topLeft(10.0, 20.0);
        QORMathPoint2D bottomRight(40.0, 30.0);
        QORMdgTurnBox(c.direction, topLeft, bottomRight);
        const bool sideways = QORMdgSideways(c.direction);
        EXPECT_DOUBLE_EQ(sideways ? 10.0 : 30.0, bottomRight.x - topLeft.x);
        EXPECT_DOUBLE_EQ(sideways ? 30.0 : 10.0, bottomRight.y - topLeft.y);
        QORMdgUnturnBox(c.direction, topLeft, bottomRight);
        EXPECT_EQ(QORMathPoint2D(10.0, 20.0), topLeft);
        EXPECT_EQ(QORMathPoint2D(40.0, 30.0), bottomRight);
    }
}
