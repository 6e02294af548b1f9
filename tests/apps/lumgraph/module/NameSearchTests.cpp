// What a name typed in the window's search finds: an inline completion's
// trailing space, a unique prefix or part, several candidates in reading
// order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/NameSearch.h"
#include "sources/MemoryStore.h"

namespace {

using lumgraph::MatchTypedName;

// Tanks in the order a source lists them: 1, 4, 3, 10.
std::shared_ptr<lumgraph::MemoryStore> Plant() {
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
    return std::make_shared<lumgraph::MemoryStore>(
        std::make_shared<const lumgraph::SourceGraph>(std::move(builder).Build()), "plant");
}

TEST(MatchTypedName, TakesTheTrimmedNameThenAUniquePrefixElseNamesTheCandidates) {
    const auto store = Plant();
    struct Case {
        std::string typed;
        std::string found;                    // first line; empty: none
        std::vector<std::string> candidates;  // when none is found
        bool containing = false;
    } cases[] = {
        {"Tank 3", "Tank 3", {}},
        {"Tank 3 ", "Tank 3", {}},  // an inline completion's space
        {"  Reactor 1\t", "Reactor 1", {}},
        {"t10", "Tank 10", {}},     // an id
        {"reac", "Reactor 1", {}},  // the only line that starts so, case ignored
        {"Tank ", "Tank", {}},      // a whole line beats the lines it starts
        {"Tank 1", "Tank 1", {}},   // likewise over Tank 10
        {"Tan", "", {"Tank", "Tank 1", "Tank 3", "Tank 4", "Tank 10"}},
        {"eactor", "Reactor 1", {}},  // the only line that holds it
        {"ANK 1", "", {"Tank 1", "Tank 10"}, true},
        {"Valve", "", {}},
        {"", "", {}},
        {"   ", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.typed + "\"");
        const lumgraph::NameMatch match = MatchTypedName(*store, c.typed);
        EXPECT_EQ(c.found, match.object ? store->Object(*match.object).lines.front() : "");
        EXPECT_EQ(c.candidates, match.candidates);
        EXPECT_EQ(c.containing, match.containing);
        EXPECT_FALSE(match.more);
    }
}

TEST(MatchTypedName, KeepsAtMostTheCandidateLimitAndSaysThereAreMore) {
    lumgraph::SourceGraphBuilder builder;
    for (std::size_t i = 0; i <= lumgraph::kCandidateLimit; ++i)
        builder.AddObject({"n" + std::to_string(i), {}, "", {}});
    lumgraph::MemoryStore store(std::make_shared<const lumgraph::SourceGraph>(std::move(builder).Build()), "many");
    const lumgraph::NameMatch match = MatchTypedName(store, "n");
    EXPECT_FALSE(match.object);
    ASSERT_EQ(lumgraph::kCandidateLimit, match.candidates.size());
    EXPECT_EQ("n0", match.candidates.front());
    EXPECT_EQ("n99", match.candidates.back());
    EXPECT_TRUE(match.more);
}

}  // namespace
