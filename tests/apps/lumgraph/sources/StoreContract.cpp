/*
 * Builds one small graph from JSON text, has the running suite's maker turn it into a store, and
 * checks the store's answers. SetUp does this afresh for each test, so the tests share no state.
 * They compare answers with lists written by hand as object numbers, or with what the in-memory
 * graph itself answers. An object's number is its place among the nodes of the JSON, so adding or
 * moving a node shifts the enum and the expected lists with it.
 */
#include "StoreContract.h"

#include <utility>
#include <vector>

#include "sources/Sources.h"

namespace lumgraph::test {

namespace {

// A hub with duplicate links, a self link, two objects sharing a first line,
// names that sort differently as bytes and as numbers, and objects without a
// kind.
constexpr const char* kGraph = R"({
  "nodes": [
    {"id": "hub", "lines": ["Hub"], "kind": "pump"},
    {"id": "n10", "lines": ["Node 10", "second line"], "kind": "valve", "tooltip": "ten\tnow"},
    {"id": "n2", "lines": ["Node 2"], "kind": "valve"},
    {"id": "n3", "lines": ["node 3"], "kind": "tank"},
    {"id": "twin-a", "lines": ["Twin"], "kind": ""},
    {"id": "twin-b", "lines": ["Twin"]},
    {"id": "far", "lines": ["Far away"], "kind": "tank", "shape": "ellipse"},
    {"id": "lone"}
  ],
  "links": [
    {"from": "hub", "to": "n10", "name": "feeds"},
    {"from": "hub", "to": "n2"},
    {"from": "hub", "to": "n3"},
    {"from": "hub", "to": "twin-a"},
    {"from": "hub", "to": "twin-b"},
    {"from": "hub", "to": "n2", "name": "again"},
    {"from": "n3", "to": "hub"},
    {"from": "n3", "to": "far"},
    {"from": "far", "to": "n3"},
    {"from": "n2", "to": "n2", "name": "self"},
    {"from": "twin-a", "to": "far"}
  ]
})";

// Object numbers of kGraph.
enum : std::size_t { kHub, kN10, kN2, kN3, kTwinA, kTwinB, kFar, kLone };

TEST_P(StoreContract, GivesEachObjectAsItsSourceGaveIt) {
    ASSERT_EQ(_Store->ObjectCount(), _Graph.Objects().size());
    for (std::size_t i = 0; i < _Graph.Objects().size(); ++i) EXPECT_EQ(_Store->Object(i), _Graph.Object(i)) << i;
    // The object count is the first number out of range: 8 here, as the numbers run from 0 to 7. A
    // store must throw this standard exception for it.
    EXPECT_THROW(_Store->Object(_Graph.Objects().size()), std::out_of_range);
}

// A neighbour is listed once however many links lead to it. Objects with more links, counted over
// both directions, come first; n2 and n3 tie at four and go by name, as n10 and twin-b do at one.
TEST_P(StoreContract, OrdersNeighboursByLinksThenNaturalNameThenNumber) {
    const ObjectFilter none;
    struct Case {
        std::size_t object;
        int side;
        // Neighbours to skip in the ordered list. Hub has five outgoing ones, so offset 4 with
        // count 5 gives the last alone, and offset 9 gives an empty list rather than an error.
        std::size_t offset;
        // Zero sets no limit.
        std::size_t count;
        std::vector<std::size_t> expected;
    };
    // Links: hub 7, n2 4 (the self link counts twice), n3 4, far 3,
    // twin-a 2, n10 1, twin-b 1; "Node 2" comes before "node 3" by its bytes.
    const Case cases[] = {
        {kHub, 1, 0, 0, {kN2, kN3, kTwinA, kN10, kTwinB}},
        {kHub, 1, 1, 2, {kN3, kTwinA}},
        {kHub, 1, 4, 5, {kTwinB}},
        {kHub, 1, 9, 2, {}},
        {kHub, 0, 0, 0, {kN3}},
        {kN2, 0, 0, 0, {kHub, kN2}},
        {kN2, 1, 0, 0, {kN2}},
        {kFar, 0, 0, 0, {kN3, kTwinA}},
        {kN3, 7, 0, 0, {kHub, kFar}},  // any side but 0 is outgoing
        {kLone, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_Store->Neighbours(c.object, c.side, none, c.offset, c.count), c.expected)
            << c.object << " side " << c.side << " from " << c.offset;
        // The count is of neighbours, not of links: six links leave hub, but two of them reach n2,
        // so it is five.
        EXPECT_EQ(_Store->NeighbourCount(c.object, c.side, none),
                  _Store->Neighbours(c.object, c.side, none, 0, 0).size());
    }
}

TEST_P(StoreContract, FiltersLeaveOutKindsPatternsAndSingleObjectsButSpareOne) {
    struct Case {
        const char* what;
        // In order: the kinds to leave out, a pattern, single objects to leave out, and the one
        // object that stays whatever the other three say. Patterns are held against first lines:
        // NODE* hides n10, n2 and n3, whose ids do not start so.
        ObjectFilter filter;
        std::vector<std::size_t> hubOutgoing;
        // Counted over the whole graph, not over hub's neighbours: the last case hides seven of
        // the eight objects, while hub has five outgoing neighbours.
        std::size_t hidden;
    };
    const Case cases[] = {
        {"valves", {{"valve"}, "", {}, std::nullopt}, {kN3, kTwinA, kTwinB}, 2},
        {"the empty kind", {{""}, "", {}, std::nullopt}, {kN2, kN3, kN10}, 3},
        {"a pattern without case", {{}, "NODE*", {}, std::nullopt}, {kTwinA, kTwinB}, 3},
        {"a pattern of one character", {{}, "t?in", {}, std::nullopt}, {kN2, kN3, kN10}, 2},
        {"one object", {{}, "", {kN2}, std::nullopt}, {kN3, kTwinA, kN10, kTwinB}, 1},
        {"all but the spared", {{"valve", "tank"}, "*", {kN2}, kN2}, {kN2}, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_Store->Neighbours(kHub, 1, c.filter, 0, 0), c.hubOutgoing) << c.what;
        EXPECT_EQ(_Store->NeighbourCount(kHub, 1, c.filter), c.hubOutgoing.size()) << c.what;
        EXPECT_EQ(_Store->HiddenCount(c.filter), c.hidden) << c.what;
    }
}

// A link counts when both its ends are in the list, so twin-a's link to far is left out. Seven of
// the eleven links remain, in the order of the JSON, duplicates and the self link included.
TEST_P(StoreContract, GivesTheLinksAmongObjectsInLinkOrder) {
    const std::vector<std::size_t> shown = {kHub, kN2, kN3, kFar};
    const std::vector<SourceLink> links = _Store->LinksAmong(shown);
    const std::vector<SourceLink> expected = {
        {kHub, kN2, ""}, {kHub, kN3, ""}, {kHub, kN2, "again"}, {kN3, kHub, ""},
        {kN3, kFar, ""}, {kFar, kN3, ""}, {kN2, kN2, "self"},
    };
    EXPECT_EQ(links, expected);
    // Neither an object without links nor an empty selection is an error.
    EXPECT_TRUE(_Store->LinksAmong(std::vector<std::size_t>{kLone}).empty());
    EXPECT_TRUE(_Store->LinksAmong(std::vector<std::size_t>{}).empty());
}

TEST_P(StoreContract, FindsObjectsByIdAndFirstLine) {
    EXPECT_EQ(_Store->FindById("n3"), kN3);
    EXPECT_EQ(_Store->FindById("Node 2"), std::nullopt);
    // Both twins have this first line; the lower number is the answer. Case counts here, unlike in
    // the searches by prefix and substring.
    EXPECT_EQ(_Store->FindByFirstLine("Twin"), kTwinA);
    EXPECT_EQ(_Store->FindByFirstLine("twin"), std::nullopt);
    // FindByName takes an id or a first line, but a whole one: "n1" merely starts the id n10 and
    // finds nothing.
    EXPECT_EQ(_Store->FindByName("lone"), kLone);
    EXPECT_EQ(_Store->FindByName("Node 10"), kN10);
    EXPECT_EQ(_Store->FindByName("n1"), std::nullopt);
}

// Matching ignores case, but the order does not: "Node 10" comes before "node 3" because N is the
// lower byte, and after "Node 2" because 2 is less than 10. A name that two objects share is given
// once, and a limit of 0 means no limit.
TEST_P(StoreContract, SearchesNamesByPrefixAndSubstringInNaturalOrder) {
    EXPECT_EQ(_Store->NamesStartingWith("node", 0), (std::vector<std::string>{"Node 2", "Node 10", "node 3"}));
    EXPECT_EQ(_Store->NamesStartingWith("NODE", 2), (std::vector<std::string>{"Node 2", "Node 10"}));
    EXPECT_EQ(_Store->NamesStartingWith("tw", 0), (std::vector<std::string>{"Twin"}));
    EXPECT_EQ(_Store->NamesStartingWith("x", 0), (std::vector<std::string>{}));
    EXPECT_EQ(_Store->NamesStartingWith("", 3), (std::vector<std::string>{"Far away", "Hub", "Node 2"}));
    EXPECT_EQ(_Store->NamesContaining("A", 0), (std::vector<std::string>{"Far away"}));
    EXPECT_EQ(_Store->NamesContaining("e 1", 0), (std::vector<std::string>{"Node 10"}));
    // Percent and underscore are wildcards in SQL's LIKE. Here they must stand for themselves, and
    // as no name holds either, a store that passed them on unescaped would wrongly return names.
    EXPECT_EQ(_Store->NamesContaining("%", 0), (std::vector<std::string>{}));
    EXPECT_EQ(_Store->NamesContaining("_", 0), (std::vector<std::string>{}));
}

TEST_P(StoreContract, SuggestsTheClosestNamesAndListsKinds) {
    EXPECT_EQ(_Store->ClosestNames("Nod 2", 2), _Graph.ClosestNames("Nod 2", 2));
    // twin-b's first line finds twin-a, so it is suggested by its id.
    EXPECT_EQ(_Store->ClosestNames("twin-c", 2), (std::vector<std::string>{"Twin", "twin-b"}));
    // Each kind is listed once, though valve and tank have two objects each.
    EXPECT_EQ(_Store->Kinds(), (std::vector<std::string>{"", "pump", "tank", "valve"}));
}

}  // namespace

void StoreContract::SetUp() {
    _Graph = LoadJsonText(kGraph, "contract.json");
    _Store = GetParam().make(_Graph);
    // A fatal failure in SetUp makes googletest skip the test's body, which is why the tests use
    // _Store without checking it.
    ASSERT_NE(_Store, nullptr);
}

}  // namespace lumgraph::test
