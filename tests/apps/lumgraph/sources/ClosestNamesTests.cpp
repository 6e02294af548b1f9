// The name a user most likely meant, for "did you mean" messages, and the
// sources' names that a slip leads to.

#include "sources/ClosestNames.h"
#include "sources/Sources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The cases fix where a slip ends: two edits in six letters still count, two in four do not. An
// empty word gets no suggestion, nor does an empty list of candidates.
TEST(LikelyMeant, OffersTheNearestNameOnlyWhenItIsASlipAway) {
    const std::vector<std::string> commands{"render", "replay", "layout", "view"};
    const std::vector<std::string> options{"--active", "--depth", "--layout", "--limit", "--dark"};
    const struct {
        const char* typed;
        // A reference, so the two lists above have to outlive the table. The empty list in the
        // last row is a temporary that lives as long as the array, because the braces bind it
        // directly.
        const std::vector<std::string>& candidates;
        std::optional<std::string> meant;
    } cases[] = {
        {"rendr", commands, "render"},     // one letter left out
        {"Render", commands, "render"},    // case alone
        {"replya", commands, "replay"},    // two letters swapped: two edits in six
        {"viwe", commands, std::nullopt},  // two edits in four is more than a slip
        {"draw", commands, std::nullopt},    {"--depht", options, "--depth"},   {"--limt", options, "--limit"},
        {"--colour", options, std::nullopt}, {"--layuot", options, "--layout"}, {"", commands, std::nullopt},
        {"render", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(c.meant, lumgraph::LikelyMeant(c.typed, c.candidates));
    }
}

TEST(LikelyMeant, TheFirstOfEquallyNearNamesWins) {
    // One edit separates pumb from both names, so their order in the list alone decides; the
    // second check swaps them and gets the other answer.
    EXPECT_EQ(std::optional<std::string>("pump"), lumgraph::LikelyMeant("pumb", {"pump", "pumz"}));
    EXPECT_EQ(std::optional<std::string>("pumz"), lumgraph::LikelyMeant("pumb", {"pumz", "pump"}));
}

TEST(NamedGraph, AnUnknownSourceIsNamedWithTheOneMeant) {
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"@debiann",
         "@debiann: unknown source; did you mean \"@debian\"? (the sources are @sample, @debian and @debian-archive)"},
        {"@Sample",
         "@Sample: unknown source; did you mean \"@sample\"? (the sources are @sample, @debian and @debian-archive)"},
        {"@debian-archiv", "@debian-archiv: unknown source; did you mean \"@debian-archive\"? (the sources are "
                           "@sample, @debian and @debian-archive)"},
        {"@web", "@web: unknown source (the sources are @sample, @debian and @debian-archive)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            lumgraph::LoadNamedGraph(c.name);
            // Reached only when nothing was thrown; without it a load that succeeds would pass
            // unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const lumgraph::SourceError& e) {
            // Compares the whole message. @Sample shows that case matters in a source's name
            // though not in the suggestion, and @web that the list of sources is given even when
            // nothing is near.
            EXPECT_EQ(std::string(c.message), e.what());
        }
    }
}

TEST(NamedGraph, AFileWhoseNameStartsWithAnAtIsStillAFile) {
    // The process id keeps test programs running at the same time out of each other's directory.
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("lumgraph-at-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    const std::filesystem::path before = std::filesystem::current_path();
    // The name has to begin with the @ itself, which a full path would not, so the file is opened
    // relative to the working directory.
    std::filesystem::current_path(directory);
    // The stream is a temporary and closes at the end of this statement, so the content is on disk
    // before the load.
    std::ofstream("@plant.json") << R"({"nodes": [{"id": "a"}, {"id": "b"}]})";
    const lumgraph::SourceGraph graph = lumgraph::LoadNamedGraph("@plant.json");
    // The working directory belongs to the whole process: it is put back before the directory is
    // removed, or later tests would run in one that is gone.
    std::filesystem::current_path(before);
    std::filesystem::remove_all(directory);
    EXPECT_EQ(2u, graph.Objects().size());
}

}  // namespace
