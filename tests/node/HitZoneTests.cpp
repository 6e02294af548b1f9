/*
 * Checks which points hit a node: those in its box, and those in a ten by ten square at the top or
 * bottom for a side that is not expanded. The tests set the neighbour counts of a probe and read
 * IncludeCoords, with asked showing which sides needed a count. The box is tried first, then the
 * incoming zone, then the outgoing one, and the first hit ends the search. Counts have to be set
 * before the first call that reaches the zones, because the expanded answers are cached.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ProbeNode.h"

namespace {

// The probe's box is (100, 100)-(200, 140): both zone centres lie at x = 151,
// the incoming one at y = 100, the outgoing one at y = 141.
constexpr double kCx = 151.0;
constexpr double kInY = 100.0;
constexpr double kOutY = 141.0;
constexpr int kNotExpanded = 99;  // a neighbour count no probe reaches

struct ZoneRow {
    const char* name;
    double x, y;
    int hit;
};

// Both sides not expanded, so both zones count.
class BothZones : public ::testing::TestWithParam<ZoneRow> {};

TEST_P(BothZones, HitsTheTenByTenSquaresBoundsIncluded) {
    ProbeGraph g;
    g.probe->counts[0] = kNotExpanded;
    g.probe->counts[1] = kNotExpanded;
    EXPECT_EQ(GetParam().hit, g.probe->IncludeCoords(GetParam().x, GetParam().y));
}

// Ordered comparisons with NaN are false, so a range test written with them has to end in a miss.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The incoming points lie above y = 100, since from there down the box would answer first. The
// limits are 5 either way from the centre: x = 156 still hits, 156.000001 does not. The outgoing
// centre at y = 141 is already one below the box.
INSTANTIATE_TEST_SUITE_P(Points, BothZones,
                         ::testing::Values(ZoneRow{"InCentreAbove", kCx, kInY - 3.0, 1},
                                           ZoneRow{"InCornerFarLeft", kCx - 5.0, kInY - 5.0, 1},
                                           ZoneRow{"InCornerFarRight", kCx + 5.0, kInY - 5.0, 1},
                                           ZoneRow{"InJustRight", kCx + 5.000001, kInY - 1.0, 0},
                                           ZoneRow{"InJustAbove", kCx, kInY - 5.000001, 0},
                                           ZoneRow{"OutCentre", kCx, kOutY, 1},
                                           ZoneRow{"OutCornerFarBottomRight", kCx + 5.0, kOutY + 5.0, 1},
                                           ZoneRow{"OutCornerBottomLeft", kCx - 5.0, kOutY + 5.0, 1},
                                           ZoneRow{"OutJustBelow", kCx, kOutY + 5.000001, 0},
                                           ZoneRow{"OutJustLeft", kCx - 5.000001, kOutY + 2.0, 0},
                                           ZoneRow{"BesideTheBox", 230.0, 120.0, 0}, ZoneRow{"NaNX", kNaN, kOutY, 0},
                                           ZoneRow{"NaNY", kCx, kNaN, 0}, ZoneRow{"NaNBoth", kNaN, kNaN, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

struct SidesRow {
    const char* name;
    int incomingCount, outgoingCount;  // kNotExpanded, or the default (0 links: expanded)
    int aboveHit, belowHit;
};

class ExpandedSides : public ::testing::TestWithParam<SidesRow> {};

TEST_P(ExpandedSides, OnlyTheZonesOfSidesNotExpandedCount) {
    const SidesRow& row = GetParam();
    ProbeGraph g;
    g.probe->counts[0] = row.incomingCount;
    g.probe->counts[1] = row.outgoingCount;
    // y = 96 here and 145 below are outside the box but within 5 of their zone centres, so a hit
    // can come only from the zone.
    EXPECT_EQ(row.aboveHit, g.probe->IncludeCoords(kCx, kInY - 4.0)) << "incoming zone";
    EXPECT_EQ(row.belowHit, g.probe->IncludeCoords(kCx, kOutY + 4.0)) << "outgoing zone";
}

constexpr int kExpanded = ProbeNode::kDefaultCount;

INSTANTIATE_TEST_SUITE_P(Sides, ExpandedSides,
                         ::testing::Values(SidesRow{"Neither", kNotExpanded, kNotExpanded, 1, 1},
                                           SidesRow{"IncomingOnly", kExpanded, kNotExpanded, 0, 1},
                                           SidesRow{"OutgoingOnly", kNotExpanded, kExpanded, 1, 0},
                                           SidesRow{"Both", kExpanded, kExpanded, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(HitZones, DefaultCountHitsOnlyInTheBox) {
    ProbeGraph g;
    g.AddLinks(2, 2);
    EXPECT_EQ(QORMdgInsideBox, g.probe->IncludeCoords(150, 120));
    EXPECT_EQ(0, g.probe->IncludeCoords(kCx, kInY - 4.0));
    EXPECT_EQ(0, g.probe->IncludeCoords(kCx, kOutY + 4.0));
    // The misses had to settle both sides, which leaves an answer in both cells.
    EXPECT_EQ(1, g.probe->Cell(0));
    EXPECT_EQ(1, g.probe->Cell(1));
}

// A border point in a zone gives the box test's own answer, not the zone's 1.
TEST(HitZones, PassesTheBoxTestsValueThrough) {
    ProbeGraph g;
    g.probe->counts[0] = kNotExpanded;
    // If the two values were equal, the test could not tell a box answer from a zone answer.
    ASSERT_NE(1, QORMdgOnBoxBorder);
    EXPECT_EQ(QORMdgOnBoxBorder, g.probe->IncludeCoords(kCx, kInY));
    EXPECT_EQ(QORMdgInsideBox, g.probe->IncludeCoords(kCx, kInY + 2.0));
    EXPECT_TRUE(g.probe->asked.empty()) << "a box hit asks nothing more";
}

TEST(HitZones, AsksForTheOutgoingSideOnlyWhenTheIncomingZoneMissed) {
    ProbeGraph g;
    g.probe->counts[0] = kNotExpanded;
    g.probe->counts[1] = kNotExpanded;
    EXPECT_EQ(1, g.probe->IncludeCoords(kCx, kInY - 4.0));
    EXPECT_EQ(std::vector<int>{0}, g.probe->asked);
    EXPECT_EQ(-1, g.probe->Cell(1));
    EXPECT_EQ(1, g.probe->IncludeCoords(kCx, kOutY + 4.0));
    // The incoming side is not requested a second time; the new entry is the outgoing one.
    EXPECT_EQ((std::vector<int>{0, 1}), g.probe->asked);
}

TEST(HitZones, NodeWithoutPointsIsNeverHitAndAsksNothing) {
    const auto probe = QORVar<ProbeNode>::Adopt(new ProbeNode);
    probe->counts[0] = kNotExpanded;
    EXPECT_EQ(0, probe->IncludeCoords(0.0, 0.0));
    // Guards against treating missing points as a box of zeros. By the rule that puts the centre
    // at x = 151 for a box from 100 to 200, such a box would have its incoming centre at (1, 0),
    // and this point would lie on the edge of that zone.
    EXPECT_EQ(0, probe->IncludeCoords(1.0, -5.0));
    EXPECT_TRUE(probe->asked.empty());
}

}  // namespace
