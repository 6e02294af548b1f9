// The archive source in a program of its own: apt's library must not have
// read the installed packages alone before it, in the same process.

#include "sources/DebianSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using lumgraph::SourceGraph;

namespace {

// Every package apt's lists hold, not only the installed ones: on a machine
// whose lists were fetched, more packages than are installed, each at the
// version apt would install, with a summary from the lists.
TEST(DebianArchive, HoldsThePackagesOfAptsListsBeyondTheInstalledOnes) {
    if (std::filesystem::is_empty("/var/lib/apt/lists") || !std::filesystem::exists("/var/lib/dpkg/status"))
        GTEST_SKIP() << "no apt lists on this machine";
    const SourceGraph archive = lumgraph::ReadDebianArchive();
    const SourceGraph installed = lumgraph::ReadDebianPackages();
    // And once apt has read without its lists, the archive is refused, not
    // given wrong.
    try {
        lumgraph::ReadDebianArchive();
        ADD_FAILURE() << "a second archive after the installed packages was read";
    } catch (const lumgraph::SourceError& error) {
        EXPECT_NE(std::string(error.what()).find("in a process of its own"), std::string::npos) << error.what();
    }
    EXPECT_GT(archive.Objects().size(), installed.Objects().size());
    const auto libc = archive.FindById("libc6");
    ASSERT_TRUE(libc);
    EXPECT_FALSE(archive.Object(*libc).tooltip.empty());
    // Far more packages of the archive than of one machine depend on libc6.
    EXPECT_GT(archive.Incoming(*libc).size(), installed.Incoming(*installed.FindById("libc6")).size());
    std::size_t described = 0;
    for (const lumgraph::SourceObject& object : archive.Objects()) {
        EXPECT_EQ(object.kind, "package");
        described += object.tooltip.empty() ? 0 : 1;
    }
    EXPECT_GT(described, archive.Objects().size() * 9 / 10);
}

}  // namespace
