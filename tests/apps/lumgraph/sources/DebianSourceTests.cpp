/*
 * Checks the graph that the Debian source makes of installed packages: objects with their version
 * and summary, and links for their dependencies. Two tests write the made-up status text to a
 * temporary file and compare exact results, and a third asks for a file that is not there. The
 * last one reads the real database of the machine, so it tests only what should hold wherever
 * libc6 is installed, and is skipped where there is no such database.
 */
#include "sources/DebianSource.h"

#include "TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <tuple>

using lumgraph::SourceGraph;

namespace {

// A dpkg status file of a made-up machine. Architecture "all" makes the
// packages native on any machine the test runs on.
const char* const kStatus = R"(Package: base-lib
Status: install ok installed
Section: libs
Maintainer: Nobody <nobody@example.org>
Architecture: all
Version: 2.0-1
Provides: virtual-lib
Description: basic library
 The library everything here needs.

Package: app
Status: install ok installed
Section: misc
Maintainer: Nobody <nobody@example.org>
Architecture: all
Version: 1.0
Pre-Depends: base-lib
Depends: missing-one | base-lib (>= 1.5), mail-transport-agent, fallback | base-lib
Recommends: picky
Description: an application

Package: mailer
Status: install ok installed
Section: mail
Maintainer: Nobody <nobody@example.org>
Architecture: all
Version: 3
Provides: mail-transport-agent
Description: sends mail

Package: removed-one
Status: deinstall ok config-files
Section: misc
Maintainer: Nobody <nobody@example.org>
Architecture: all
Version: 0.5
Description: removed, only its configuration left

Package: picky
Status: install ok installed
Section: misc
Maintainer: Nobody <nobody@example.org>
Architecture: all
Version: 1
Depends: base-lib (>= 3.0) | fallback, virtual-lib, removed-one, base-lib (>= 9)
Description: wants a newer base

Package: fallback
Status: install ok installed
Section: misc
Maintainer: Nobody <nobody@example.org>
Architecture: all
Version: 1
Description: the fallback

Package: quiet
Status: install ok installed
Section: utils
Maintainer: Nobody <nobody@example.org>
Architecture: all
Version: 7
)";

using Link = std::tuple<std::string, std::string, std::string>;

// Turns index pairs into ids, so the expected links do not depend on the order of objects or
// links. The link's name is part of the triple: empty for Depends, "Pre-Depends" for the stronger
// kind.
std::set<Link> Links(const SourceGraph& graph) {
    std::set<Link> links;
    for (const lumgraph::SourceLink& link : graph.Links())
        links.emplace(graph.Object(link.from).id, graph.Object(link.to).id, link.name);
    return links;
}

}  // namespace

TEST(DebianStatusFile, GivesInstalledPackagesWithVersionsAndSummaries) {
    TempFiles files;
    const SourceGraph graph = lumgraph::ReadDebianStatusFile(files.Write("status", kStatus));
    std::vector<std::string> ids;
    for (const lumgraph::SourceObject& object : graph.Objects()) {
        ids.push_back(object.id);
        EXPECT_EQ(object.kind, "package");
    }
    // Sorted by name, not in the order of the file, where base-lib comes first. removed-one is
    // absent because only its configuration is left.
    EXPECT_EQ(ids, (std::vector<std::string>{"app", "base-lib", "fallback", "mailer", "picky", "quiet"}));
    // Index 1 relies on the order just checked. The tooltip is the first line of the description;
    // the longer text below it is left out.
    EXPECT_EQ(graph.Object(1), (lumgraph::SourceObject{"base-lib", {"base-lib", "2.0-1"}, "package", "basic library"}));
    // Without a description the section stands in.
    EXPECT_EQ(graph.Object(5).tooltip, "utils");
}

TEST(DebianStatusFile, ResolvesAlternativesAndVirtualPackagesToInstalledProviders) {
    TempFiles files;
    const SourceGraph graph = lumgraph::ReadDebianStatusFile(files.Write("status", kStatus));
    // app reaches base-lib twice because the two links differ in name. Its Recommends gives no
    // link. Of picky's four clauses two give none: removed-one is not installed, and base-lib
    // 2.0-1 does not meet >= 9. A clause nothing satisfies is dropped without an error.
    EXPECT_EQ(Links(graph), (std::set<Link>{
                                {"app", "base-lib", "Pre-Depends"},
                                {"app", "base-lib", ""},    // missing-one is not there
                                {"app", "mailer", ""},      // provides mail-transport-agent
                                {"app", "fallback", ""},    // the first installed alternative
                                {"picky", "fallback", ""},  // base-lib is too old for it
                                {"picky", "base-lib", ""},  // provides virtual-lib
                            }));
    // The set above would swallow a repeated link, so the count is taken from the graph's own
    // list.
    EXPECT_EQ(graph.Links().size(), 6u) << "a link appears once";
}

TEST(DebianStatusFile, MissingFileIsAnError) {
    TempFiles files;
    const std::string path = files.PathOf("status");
    try {
        lumgraph::ReadDebianStatusFile(path);
        ADD_FAILURE() << "loaded without an error";
    } catch (const lumgraph::SourceError& error) {
        // Only the start is compared; the reason that follows is left open.
        EXPECT_TRUE(std::string(error.what()).starts_with(path + ": cannot open")) << error.what();
    }
}

TEST(DebianPackages, ThisMachineHasLibc6AndPackagesDependingOnIt) {
    if (!std::filesystem::exists("/var/lib/dpkg/status")) GTEST_SKIP() << "no dpkg database on this machine";
    const SourceGraph graph = lumgraph::ReadDebianPackages();
    const auto libc = graph.FindById("libc6");
    ASSERT_TRUE(libc);
    const lumgraph::SourceObject& object = graph.Object(*libc);
    // Stops the test here if a line is missing, since both are indexed below.
    ASSERT_EQ(object.lines.size(), 2u);
    EXPECT_EQ(object.lines[0], "libc6");
    EXPECT_FALSE(object.lines[1].empty());
    EXPECT_FALSE(object.tooltip.empty());
    // With no incoming links the loop below would check nothing and still pass.
    ASSERT_FALSE(graph.Incoming(*libc).empty());
    // Incoming gives indices of links, not of objects, hence the lookup through Link.
    for (const std::size_t link : graph.Incoming(*libc)) {
        const std::string& name = graph.Link(link).name;
        EXPECT_TRUE(name.empty() || name == "Pre-Depends") << name;
    }
}
