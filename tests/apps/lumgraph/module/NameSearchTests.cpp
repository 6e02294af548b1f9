// What a name typed in the window's search finds: an inline completion's
// trailing space, a unique prefix, several candidates in reading order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/NameSearch.h"

namespace {

using lumgraph::MatchTypedName;

// Tanks in the order a source lists them: 1, 4, 3, 10.
lumgraph::SourceGraph Plant() {
    lumgraph::SourceGraphBuilder builder;
    for (const auto& [id, line] : std::vector<std::pair<std::string, std::string>>{{"t1", "Tank 1"},
                                                                                   {"t4", "Tank 4"},
                                                                                   {"t3", "Tank 3"},
                                                                                   {"t10", "Tank 10"},
                                                                                   {"r1", "Reactor 1"},
                                                                                   {"tank", "Tank"},
                                                                                   {"p", "Pump"}}) {
        builder.AddObject({id, {line}, "", {}});
    }
    return std::move(builder).Build();
}

TEST(MatchTypedName, TakesTheTrimmedNameThenAUniquePrefixElseNamesTheCandidates) {
    const lumgraph::SourceGraph graph = Plant();
    struct Case {
        std::string typed;
        std::string found;                    // first line; empty: none
        std::vector<std::string> candidates;  // when none is found
    } cases[] = {
        {"Tank 3", "Tank 3", {}},
        {"Tank 3 ", "Tank 3", {}},  // an inline completion's space
        {"  Reactor 1\t", "Reactor 1", {}},
        {"t10", "Tank 10", {}},     // an id
        {"reac", "Reactor 1", {}},  // the only line that starts so, case ignored
        {"Tank ", "Tank", {}},      // a whole line beats the lines it starts
        {"Tank 1", "Tank 1", {}},   // likewise over Tank 10
        {"Tan", "", {"Tank", "Tank 1", "Tank 3", "Tank 4", "Tank 10"}},
        {"Valve", "", {}},
        {"", "", {}},
        {"   ", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.typed + "\"");
        const lumgraph::NameMatch match = MatchTypedName(graph, c.typed);
        EXPECT_EQ(c.found, match.object ? graph.Object(*match.object).lines.front() : "");
        EXPECT_EQ(c.candidates, match.candidates);
    }
}

TEST(NamesStartingWith, ListsInNaturalOrderIgnoringCase) {
    const lumgraph::SourceGraph graph = Plant();
    EXPECT_EQ((std::vector<std::string>{"Tank", "Tank 1", "Tank 3", "Tank 4", "Tank 10"}),
              lumgraph::NamesStartingWith(graph, "tank"));
    EXPECT_EQ((std::vector<std::string>{"Pump"}), lumgraph::NamesStartingWith(graph, "PU"));
    EXPECT_EQ(7u, lumgraph::NamesStartingWith(graph, "").size());
    EXPECT_TRUE(lumgraph::NamesStartingWith(graph, "Tanks").empty());
}

}  // namespace
