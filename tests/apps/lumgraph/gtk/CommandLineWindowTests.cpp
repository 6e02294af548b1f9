// What `lumgraph view` takes from its command line with a display at hand:
// the library's diagnostics only with --verbose, and a journal of objects the
// graph does not hold refused before any window opens.

#include "ViewerFixture.h"

namespace {

using namespace windowtest;

// `lumgraph view` with arguments, its standard error in errors.
pid_t SpawnView(const std::vector<std::string>& arguments, const std::string& errors) {
    std::vector<std::string> command{"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>'" + errors + "'", LUMGRAPH_BINARY, "view"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    Events().WatchDirectory(std::filesystem::path(errors).parent_path());
    const pid_t pid = Spawn(command, Viewer::Environment());
    Events().WatchProcess(pid);
    return pid;
}

// The exit status once the process has ended within the limit, else -2 (it
// is ended then).
int ExitWithin(pid_t pid, std::chrono::milliseconds limit) {
    int status = 0;
    if (Eventually([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit)) {
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::kill(pid, SIGTERM);
    WaitFor(pid);
    return -2;
}

class ViewCommandLine : public ViewWindow {};

TEST_F(ViewCommandLine, TheLayoutTraceReachesStandardErrorOnlyWithVerbose) {
    TempFiles files;
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "quiet");
        const std::string name = verbose ? "verbose" : "quiet";
        const std::string trace = files.PathOf(name + ".trace");
        const std::string errors = files.PathOf(name + ".errors");
        std::vector<std::string> arguments{"--trace", trace, "--size", "420x400"};
        if (verbose) arguments.push_back("--verbose");
        const pid_t pid = SpawnView(arguments, errors);
        // The first frame is painted after the first layout.
        EXPECT_TRUE(Eventually([&] {
            const std::vector<std::string> lines = Lines(trace);
            return std::any_of(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.rfind("frame ", 0) == 0; });
        }));
        ::kill(pid, SIGTERM);
        EXPECT_EQ(0, WaitFor(pid));
        const std::string written = Read(errors);
        if (verbose) {
            EXPECT_NE(std::string::npos, written.find("DoLayout() minX:")) << written;
        } else {
            EXPECT_EQ(std::string::npos, written.find("DoLayout()")) << written;
        }
    }
}

TEST_F(ViewCommandLine, AJournalOfObjectsTheGraphDoesNotHoldIsRefusedBeforeTheWindowOpens) {
    TempFiles files;
    const std::string journal =
        files.Write("sample.journal", "QORJournal 1\n0\tOnClick\tPump 12\t\n2000\tOnClick\tValve 3\t\n");
    const std::string graph = files.Write("other.json", R"({"nodes": [{"id": "p", "lines": ["Pump 12"]}]})");
    const std::string trace = files.PathOf("refused.trace");
    const std::string errors = files.PathOf("refused.errors");
    const pid_t pid = SpawnView({"--trace", trace, "--replay", journal, graph}, errors);
    EXPECT_EQ(2, ExitWithin(pid, 30s));
    EXPECT_EQ("lumgraph: --replay " + journal + ": line 3: \"Valve 3\" is not in the graph " + graph +
                  "; was the journal recorded on another graph?\n",
              Read(errors));
    EXPECT_FALSE(std::filesystem::exists(trace)) << "a window opened";
}

}  // namespace
