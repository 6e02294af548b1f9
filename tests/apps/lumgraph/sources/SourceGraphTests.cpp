/*
 * Checks how SourceGraphBuilder numbers and refuses objects and links, and how the built graph
 * answers lookups. Objects get indexes in the order they are added, links refer to those indexes,
 * and so objects have to be added before their links. Most tests use SmallGraph, whose names clash
 * on purpose; the suggestion test uses the larger built-in sample.
 */
#include "sources/SourceGraph.h"
#include "sources/Sources.h"

#include <gtest/gtest.h>

#include <vector>

using lumgraph::SourceGraph;
using lumgraph::SourceGraphBuilder;
using lumgraph::SourceObject;

namespace {

// Two objects share the first line "Mixer", and one id ("m2") is also
// another object's first line, so that lookups must pick by their rules.
SourceGraph SmallGraph() {
    SourceGraphBuilder builder;
    builder.AddObject({"m1", {"Mixer", "Type A"}, "mixer", ""});
    builder.AddObject({"m2", {"Mixer", "Type B"}, "mixer", ""});
    builder.AddObject({"x", {"m2"}, "", ""});
    builder.AddObject({"tank", {}, "tank", ""});
    // The indexes are those of the objects above: m1 is 0, m2 is 1, x is 2 and tank is 3. x gets
    // no link, for the tests of empty lists.
    builder.AddLink(0, 1, "a");
    builder.AddLink(1, 3, "b");
    builder.AddLink(0, 3, "c");
    builder.AddLink(3, 0, "d");
    // Build is called on the moved builder, which is given up here and not used again.
    return std::move(builder).Build();
}

// Outgoing and Incoming give indexes of links, not of objects, so they are looked up with Link.
std::vector<std::string> Names(const SourceGraph& graph, std::span<const std::size_t> links) {
    std::vector<std::string> names;
    for (const std::size_t link : links) names.push_back(graph.Link(link).name);
    return names;
}

}  // namespace

TEST(SourceGraphBuilder, RefusesDuplicateIdsAndKeepsTheFirst) {
    SourceGraphBuilder builder;
    EXPECT_EQ(builder.AddObject({"a", {"First"}, "", ""}), 0u);
    EXPECT_EQ(builder.AddObject({"a", {"Second"}, "", ""}), std::nullopt);
    // The refused object used up no index: b gets 1, not 2.
    EXPECT_EQ(builder.AddObject({"b", {"Third"}, "", ""}), 1u);
    const SourceGraph graph = std::move(builder).Build();
    ASSERT_EQ(graph.Objects().size(), 2u);
    EXPECT_EQ(graph.Object(0).lines.front(), "First");
}

TEST(SourceGraphBuilder, GivesAnObjectWithoutLinesItsIdAsLine) {
    const SourceGraph graph = SmallGraph();
    EXPECT_EQ(graph.Object(3).lines, std::vector<std::string>{"tank"});
}

TEST(SourceGraphBuilder, RejectsALinkToAMissingObject) {
    SourceGraphBuilder builder;
    builder.AddObject({"a", {}, "", ""});
    // With one object, 1 is the first index past the end. The second call puts the bad index at
    // the other end, so both ends are checked.
    EXPECT_THROW(builder.AddLink(0, 1, ""), std::out_of_range);
    EXPECT_THROW(builder.AddLink(5, 0, ""), std::out_of_range);
}

TEST(SourceGraph, ListsEachObjectsLinksByDirectionInLinkOrder) {
    const SourceGraph graph = SmallGraph();
    // Link b was added between a and c but starts at m2, so it is skipped without disturbing the
    // order.
    EXPECT_EQ(Names(graph, graph.Outgoing(0)), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Names(graph, graph.Incoming(0)), (std::vector<std::string>{"d"}));
    EXPECT_EQ(Names(graph, graph.Incoming(3)), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(graph.Outgoing(2).empty());
    EXPECT_TRUE(graph.Incoming(2).empty());
}

TEST(SourceGraph, FindsByIdFirstThenByFirstLine) {
    const SourceGraph graph = SmallGraph();
    struct Case {
        const char* what;
        const char* name;
        std::optional<std::size_t> expected;
    };
    const Case cases[] = {
        {"an id", "tank", 3},
        {"a first line shared by two: the first of them", "Mixer", 0},
        {"an id that is also another object's first line: the id wins", "m2", 1},
        {"a second line is no name", "Type B", std::nullopt},
        {"names are exact, case included", "mixer", std::nullopt},
        {"nothing of the kind", "Pump 99", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(graph.FindByName(c.name), c.expected) << c.what;
    // The lookup by id doesn't go on to first lines, though FindByName finds this same name.
    EXPECT_EQ(graph.FindById("Mixer"), std::nullopt);
}

TEST(SourceGraph, SuggestsTheClosestNamesNearestFirst) {
    const SourceGraph sample = lumgraph::LoadBuiltInSample();
    // Only the first suggestion is fixed, the one with two letters swapped. The other two need
    // only be names that FindByName accepts, so the sample can change without breaking this.
    const std::vector<std::string> suggestions = sample.ClosestNames("Pmup 12", 3);
    ASSERT_EQ(suggestions.size(), 3u);
    EXPECT_EQ(suggestions[0], "Pump 12");
    for (const std::string& name : suggestions) EXPECT_TRUE(sample.FindByName(name)) << name;
    EXPECT_EQ(sample.ClosestNames("pump 13", 1), std::vector<std::string>{"Pump 13"});
    // Asking for more names than there are gives one for each object, not an error or padding.
    EXPECT_EQ(sample.ClosestNames("Pump 12", 1000).size(), sample.Objects().size());
    EXPECT_TRUE(sample.ClosestNames("Pump 12", 0).empty());
}

TEST(SourceGraph, SuggestsTheIdWhereTheFirstLineLeadsElsewhere) {
    const SourceGraph graph = SmallGraph();
    // "Mixer" would find m1, so m2 is offered by its id.
    EXPECT_EQ(graph.ClosestNames("Mixer", 2), (std::vector<std::string>{"Mixer", "m2"}));
}
