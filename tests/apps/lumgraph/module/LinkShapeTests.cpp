// The drawn shapes of links: exact points for the plain cases, and the
// properties that keep a picture readable for the rest.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "module/LinkShape.h"

namespace {

using lumgraph::Point;
using lumgraph::Rect;

// The tolerance absorbs the rounding that divisions and square roots leave. Both checks are
// EXPECT, so a wrong x does not hide a wrong y.
void ExpectPoint(const Point& actual, double x, double y) {
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
}

TEST(RoutedLink, AStraightRouteEndsAtTheHeadsBaseWithTheHeadAlongIt) {
    // The route is 100 long and runs down. The head takes its last 10, so the line stops at 90 and
    // the base reaches 4 to either side of it.
    const lumgraph::LinkShape shape = lumgraph::RoutedLink({{0, 0}, {0, 100}});
    ASSERT_EQ(shape.line.size(), 2u);
    ExpectPoint(shape.line[0], 0, 0);
    ExpectPoint(shape.line[1], 0, 90);
    ExpectPoint(shape.head[0], 0, 100);
    ExpectPoint(shape.head[1], -4, 90);
    ExpectPoint(shape.head[2], 4, 90);
}

TEST(RoutedLink, ACornerIsRoundedNearItsPointAndTheHeadFollowsTheLastPiece) {
    const lumgraph::LinkShape shape = lumgraph::RoutedLink({{0, 0}, {0, 100}, {100, 100}});
    ExpectPoint(shape.line.front(), 0, 0);
    ExpectPoint(shape.head[0], 100, 100);
    // The base corners keep their order relative to the direction (dx, dy): head[1] is the base
    // plus 4 * (-dy, dx). Running right this gives y = 104, where running down gave x = -4.
    ExpectPoint(shape.head[1], 90, 104);
    ExpectPoint(shape.head[2], 90, 96);
    // The curve leaves the corridor of the straight route by no more than the
    // rounding: every point lies in the corner's square of 24 or on a leg.
    bool cutsTheCorner = false;
    // A line through the sharp corner (0, 100) would pass the per-point check, as that point is on
    // both legs. Hence at least one point must also lie off the legs and inside the square.
    for (const Point& p : shape.line) {
        const bool onLeg = std::abs(p.x) < 1e-9 || std::abs(p.y - 100) < 1e-9;
        const bool nearCorner = p.x >= 0 && p.x <= 24 + 1e-9 && p.y >= 76 - 1e-9 && p.y <= 100;
        EXPECT_TRUE(onLeg || nearCorner) << p.x << "," << p.y;
        cutsTheCorner = cutsTheCorner || (!onLeg && nearCorner);
    }
    EXPECT_TRUE(cutsTheCorner);
}

TEST(StraightLink, RunsBorderToBorderAndAnOffsetMovesItToItsLeft) {
    const Rect a{0, 0, 20, 10};
    const Rect b{100, 0, 120, 10};
    const lumgraph::LinkShape plain = lumgraph::StraightLink(a, b, 0.0);
    ExpectPoint(plain.line.front(), 20, 5);
    ExpectPoint(plain.head[0], 100, 5);
    // The same positive offset serves both directions because the side turns with the link. The
    // centres' height is 5, so one link runs at 5 - 3 = 2 and the other at 5 + 3 = 8.
    const lumgraph::LinkShape there = lumgraph::StraightLink(a, b, 3.0);
    const lumgraph::LinkShape back = lumgraph::StraightLink(b, a, 3.0);
    // To the right, the left side is up; coming back it is down: apart.
    ExpectPoint(there.line.front(), 20, 2);
    ExpectPoint(there.head[0], 100, 2);
    ExpectPoint(back.line.front(), 100, 8);
    ExpectPoint(back.head[0], 20, 8);
}

TEST(BorderPoint, LeavesThroughTheSideTheRayMeetsFirst) {
    const Rect box{0, 0, 40, 20};
    // From the centre (20, 10) the borders are 20 away across and 10 away down; the smaller share
    // of the ray wins. Towards (-20, 0) the shares are 20/40 and 10/10, so half the ray gives (0,
    // 5). Towards (60, 30) both are 0.5, which is the corner.
    struct Case {
        Point towards;
        Point expected;
    } cases[] = {
        {{20, 100}, {20, 20}},  // straight down: bottom edge
        {{100, 10}, {40, 10}},  // right
        {{60, 30}, {40, 20}},   // through the corner
        {{-20, 0}, {0, 5}},     // left and a little up
        {{20, 10}, {20, 10}},   // no direction: stays
    };
    for (const Case& c : cases) {
        const Point p = lumgraph::BorderPoint(box, {20, 10}, c.towards);
        EXPECT_NEAR(p.x, c.expected.x, 1e-9) << c.towards.x << "," << c.towards.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-9) << c.towards.x << "," << c.towards.y;
    }
}

TEST(PointAlong, MeasuresByLengthAcrossPieces) {
    const std::vector<Point> line{{0, 0}, {0, 10}, {30, 10}};
    // The pieces measure 10 and 30, 40 in all. A share of 0.25 falls exactly on the joint, 0.5
    // lies 10 into the second piece, and a share above 1 stays at the last point.
    struct Case {
        double share, x, y;
    } cases[] = {{0, 0, 0}, {0.25, 0, 10}, {0.5, 10, 10}, {1, 30, 10}, {2, 30, 10}};
    for (const Case& c : cases) ExpectPoint(lumgraph::PointAlong(line, c.share), c.x, c.y);
}

TEST(ClipToBox, KeepsWhatLiesInTheBoxAsPiecesInOrder) {
    // The box (0, 0)-(100, 50).
    using Line = std::vector<Point>;
    // Cuts add points on the border, and each return into the box starts a new piece. From (50,
    // 200) to (60, 10) y falls by 190 and meets 50 after 150, hence x = 50 + 10 * 150 / 190.
    struct Case {
        const char* name;
        Line line;
        std::vector<Line> pieces;
    } cases[] = {
        {"inside: unchanged", {{10, 10}, {50, 20}, {90, 40}}, {{{10, 10}, {50, 20}, {90, 40}}}},
        {"across, both ends outside", {{-100, 25}, {200, 25}}, {{{0, 25}, {100, 25}}}},
        {"out and back in: two pieces",
         {{50, 10}, {50, 200}, {60, 10}},
         {{{50, 10}, {50, 50}}, {{50 + 10.0 * 150 / 190, 50}, {60, 10}}}},
        {"beside the box: nothing", {{-50, -50}, {200, -10}}, {}},
        {"a corner of the path inside, ends outside", {{-10, 25}, {50, 25}, {50, 80}}, {{{0, 25}, {50, 25}, {50, 50}}}},
        {"on the border counts", {{0, -10}, {0, 60}}, {{{0, 0}, {0, 50}}}},
        {"one point inside", {{5, 5}}, {{{5, 5}}}},
        {"one point outside", {{500, 5}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pieces = lumgraph::ClipToBox(c.line, Rect{0, 0, 100, 50});
        // The sizes are asserted before indexing, since a missing piece or point would otherwise
        // be read past the end.
        ASSERT_EQ(c.pieces.size(), pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            ASSERT_EQ(c.pieces[i].size(), pieces[i].size()) << "piece " << i;
            for (std::size_t k = 0; k < pieces[i].size(); ++k) {
                ExpectPoint(pieces[i][k], c.pieces[i][k].x, c.pieces[i][k].y);
            }
        }
    }
}

TEST(AvoidButton, EndsMoveOffTheButtonInOrderAndKeepClearOfTheCorners) {
    // Each half of the side 0 to 100 is squeezed into the room on its side of the button: 0 to 50
    // into 4 to 45, the rest into 56 to 96. So 25 gives 4 + 25 * 41/50 = 24.5, and 75 gives 56 +
    // 25 * 40/50 = 76.
    struct Case {
        double x, expected;
    } cases[] = {{0, 4}, {25, 24.5}, {50, 45}, {50.5, 56.4}, {75, 76}, {100, 96}};
    double last = -1;
    for (const Case& c : cases) {
        const double x = lumgraph::AvoidButton(c.x, 0, 100, 45, 56, 4);
        EXPECT_NEAR(x, c.expected, 1e-9) << c.x;
        EXPECT_TRUE(x <= 45 || x >= 56) << c.x;
        // Strictly greater: two ends may neither swap nor fall together, even across the button.
        EXPECT_GT(x, last);
        last = x;
    }
    // No room on both sides: the end stays where it was.
    EXPECT_EQ(lumgraph::AvoidButton(7, 0, 14, 1, 12, 4), 7);
}

TEST(SegmentCrossesBox, OnlyThroughTheInsideCounts) {
    const Rect box{10, 10, 20, 20};
    // The line from (0, 25) to (25, 0) is inside between (10, 15) and (15, 10), though both its
    // ends are outside. Touching the border alone does not count.
    struct Case {
        Point a, b;
        bool crosses;
    } cases[] = {
        {{0, 15}, {30, 15}, true},   // straight through
        {{15, 15}, {16, 16}, true},  // wholly inside
        {{0, 10}, {30, 10}, false},  // along the top edge
        {{15, 0}, {15, 10}, false},  // ends on the border
        {{0, 0}, {30, 5}, false},    // passes above
        {{0, 25}, {25, 0}, true},    // cuts a corner
        {{0, 30}, {30, 30}, false},  // below
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lumgraph::SegmentCrossesBox(c.a, c.b, box), c.crosses)
            << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
    }
}

TEST(SelfLoop, LeavesAndReentersTheRightSideWithinTheGapBesideIt) {
    const Rect box{0, 0, 60, 30};
    const lumgraph::LinkShape loop = lumgraph::SelfLoop(box);
    // The two ends stand 6 above and 6 below the middle of the right side, which is at 15.
    ExpectPoint(loop.line.front(), 60, 9);
    ExpectPoint(loop.head[0], 60, 21);
    for (const Point& p : loop.line) {
        EXPECT_GE(p.x, 60 - 1e-9);
        EXPECT_LE(p.x, 60 + 20 + 1e-9);
    }
    // The head points back into the box.
    EXPECT_GT((loop.head[1].x + loop.head[2].x) / 2, 60);
}

}  // namespace
