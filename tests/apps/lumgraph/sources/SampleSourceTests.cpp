/*
 * Checks the built-in sample plant against what it is meant to offer: its size and kinds, unique
 * names, a known pump, and links that leave no object alone. All tests read the one graph held by
 * Sample(), which is loaded on first use and never changed.
 */
#include "sources/Sources.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const lumgraph::SourceGraph& Sample() {
    static const lumgraph::SourceGraph sample = lumgraph::LoadBuiltInSample();
    return sample;
}

}  // namespace

TEST(BuiltInSample, IsAPlantOfAboutFortyObjectsOfTheUsualKinds) {
    EXPECT_GE(Sample().Objects().size(), 35u);
    EXPECT_LE(Sample().Objects().size(), 45u);
    std::set<std::string> kinds;
    for (const lumgraph::SourceObject& object : Sample().Objects()) {
        kinds.insert(object.kind);
        // FindByName returns the first match, so getting the same id back shows that no other
        // object answers to this name.
        EXPECT_EQ(Sample().Object(*Sample().FindByName(object.lines[0])).id, object.id) << "names are unique";
        EXPECT_EQ(object.lines.size(), 2u) << object.id;
        EXPECT_TRUE(object.lines[1].starts_with("Type ")) << object.id;
        EXPECT_NE(object.tooltip.find('\t'), std::string::npos) << object.id;
    }
    // Comparing whole sets fails on a missing kind as well as on a new one.
    EXPECT_EQ(kinds,
              (std::set<std::string>{"pump", "valve", "tank", "sensor", "heat exchanger", "controller", "pipe"}));
}

TEST(BuiltInSample, HasPump12OfTypeBWithATabInItsTooltip) {
    const auto pump = Sample().FindByName("Pump 12");
    ASSERT_TRUE(pump);
    const lumgraph::SourceObject& object = Sample().Object(*pump);
    EXPECT_EQ(object.lines, (std::vector<std::string>{"Pump 12", "Type B"}));
    EXPECT_EQ(object.kind, "pump");
    EXPECT_TRUE(object.tooltip.starts_with("Pump 12\t")) << object.tooltip;
    // Fed from the suction header, feeding its check valve, tripped by the tank level.
    EXPECT_FALSE(Sample().Incoming(*pump).empty());
    EXPECT_FALSE(Sample().Outgoing(*pump).empty());
}

TEST(BuiltInSample, LinksJoinDistinctValidObjectsAndLeaveNoneAlone) {
    const lumgraph::SourceGraph& sample = Sample();
    std::set<std::size_t> linked;
    std::set<std::tuple<std::size_t, std::size_t, std::string>> seen;
    for (const lumgraph::SourceLink& link : sample.Links()) {
        ASSERT_LT(link.from, sample.Objects().size());
        ASSERT_LT(link.to, sample.Objects().size());
        EXPECT_NE(link.from, link.to);
        EXPECT_FALSE(link.name.empty());
        // Two links may join the same pair if their names differ; second is false only when ends
        // and name all repeat.
        EXPECT_TRUE(seen.emplace(link.from, link.to, link.name).second)
            << sample.Object(link.from).id << " -> " << sample.Object(link.to).id;
        linked.insert(link.from);
        linked.insert(link.to);
    }
    // The checks in the loop keep each index below the object count, so an equal size means that
    // every object has a link.
    EXPECT_EQ(linked.size(), sample.Objects().size());
}
