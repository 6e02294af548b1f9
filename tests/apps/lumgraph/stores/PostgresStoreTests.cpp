// Stores in PostgreSQL databases of the throwaway server the test command
// starts: the contract and the agreement with the in-memory store, and what
// a wrong URL, a server that does not answer, a wrong password, a dropped
// connection and an interrupted import do.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "PostgresTestServer.h"
#include "StoreAgreement.h"
#include "TempFiles.h"
#include "sources/Sources.h"
#include "stores/NamedStores.h"
#include "stores/PostgresStore.h"
#include "stores/StoreUrl.h"

namespace lumgraph::test {

// The contract's tests take a maker, the other three suites the target itself, hence the two
// functions for naming the parameters.
INSTANTIATE_TEST_SUITE_P(Postgres, StoreContract, ::testing::Values(MakerOf(PostgresTarget())), StoreMakerName);
INSTANTIATE_TEST_SUITE_P(Postgres, StoreAgreement, ::testing::Values(PostgresTarget()), StoreTargetName);
INSTANTIATE_TEST_SUITE_P(Postgres, StoreRoundTrip, ::testing::Values(PostgresTarget()), StoreTargetName);
INSTANTIATE_TEST_SUITE_P(Postgres, StoreReplacement, ::testing::Values(PostgresTarget()), StoreTargetName);

namespace {

// Serves both as a password the server must refuse and as a text that must not turn up in
// messages.
constexpr const char* kWrongPassword = "Wr0ngPassw0rd";

// The test server's URL with the password given, or none.
std::string WithPassword(const std::string& url, const std::string& password) {
    const std::size_t user = url.find("://") + 3;
    const std::size_t at = url.find('@', user);
    const std::size_t colon = url.find(':', user);
    // A colon beyond the @ belongs to the port, not to a password, so the name then ends at the @.
    // A missing colon is npos, the greatest value, and ends up in the same branch.
    const std::string name = url.substr(user, (colon < at ? colon : at) - user);
    return url.substr(0, user) + name + (password.empty() ? "" : ":" + password) + url.substr(at);
}

// Needs a URL that holds a password, and returns it as written there, without decoding percent
// escapes.
std::string PasswordOf(const std::string& url) {
    const std::size_t user = url.find("://") + 3;
    const std::size_t colon = url.find(':', user);
    return url.substr(colon + 1, url.find('@', user) - colon - 1);
}

// A TCP port that takes connections and never answers: the kernel accepts
// them into the queue, and nobody reads.
class SilentServer {
public:
    SilentServer() : _Socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The zeroed address asks for port 0, so bind lets the kernel choose a free one and
        // getsockname reads back which it was. Without listen, connections would be refused at
        // once instead of being left waiting.
        if (::bind(_Socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(_Socket, 8) != 0 ||
            ::getsockname(_Socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot listen on the loopback interface");
        }
        _Port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(_Socket); }
    int Port() const { return _Port; }

private:
    int _Socket;
    int _Port = 0;
};

// Gives the error's text, or "opened" when there was none. Exceptions other than StoreError pass
// through and fail the test.
std::string OpeningProblem(const std::string& url) {
    try {
        OpenNamedStore(url);
    } catch (const StoreError& e) {
        return e.what();
    }
    return "opened";
}

TEST(PostgresStore, WhatCannotBeOpenedIsRefusedNamingTheUrlWithoutItsPassword) {
    const std::string server = TestServerUrl();
    const std::string empty = ScratchDatabase();
    const std::string future = ScratchDatabase();
    // A real store with just its version changed, so that the version is the one thing to refuse.
    // The database in empty gets no tables at all.
    Import(LoadBuiltInSample(), future, false);
    RunSql(future, "UPDATE lumgraph_meta SET value = '9' WHERE key = 'schema_version'");
    // Must live until the loop is done, as its port has to stay open for the last case.
    const SilentServer silent;
    // The unknown parameter is appended with an ampersand, so the test server's URL must already
    // have a query.
    struct Case {
        const char* what;
        std::string url;
        // A piece to look for in the message, since the words around it may come from libpq.
        const char* problem;
    } cases[] = {
        {"a wrong password", WithPassword(empty, kWrongPassword), "password authentication failed"},
        {"no database of that name", UrlOfDatabase(server, "nothere"), "database \"nothere\" does not exist"},
        {"no store in the database", empty, "not a lumgraph store (it has no lumgraph_meta table)"},
        {"a store of another schema version", future,
         "a lumgraph store of schema version 9; this lumgraph reads version 1"},
        {"an unknown parameter", empty + "&colour=red", "cannot connect: invalid URI query parameter: \"colour\""},
        {"a broken percent escape", WithPassword(empty, "pa%zzss"), "invalid percent-encoded token"},
        {"no server at the socket",
         "postgresql://lumgraph:" + std::string(kWrongPassword) + "@/plant?host=/nonexistent",
         "cannot connect: connection to server on socket \"/nonexistent/.s.PGSQL.5432\" failed"},
        {"a server that does not answer",
         "postgresql://lumgraph:" + std::string(kWrongPassword) + "@127.0.0.1:" + std::to_string(silent.Port()) +
             "/plant?connect_timeout=1",
         "timeout expired"},
    };
    for (const Case& c : cases) {
        const std::string problem = OpeningProblem(c.url);
        EXPECT_TRUE(problem.starts_with(RedactedUrl(c.url) + ": ")) << c.what << ": " << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
        // Each message is searched for all three passwords, whichever its own URL held. The broken
        // escape is among them because libpq quotes such a token in its error. The server's own
        // password must not be empty, as an empty text is found in any message.
        for (const std::string& password : {std::string(kWrongPassword), PasswordOf(server), std::string("pa%zzss")}) {
            EXPECT_EQ(problem.find(password), std::string::npos) << c.what << ": " << problem;
        }
    }
}

// libpq's other ways to the password: the environment and the password file.
TEST(PostgresStore, TakesThePasswordFromTheEnvironmentOrThePasswordFile) {
    const std::string url = ScratchDatabase();
    Import(LoadBuiltInSample(), url, false);
    const std::string bare = WithPassword(url, "");
    const std::string password = PasswordOf(url);
    TempFiles files;
    // The fields are host, port, database, user and password; an asterisk matches anything.
    const std::string passwords = files.Write("pgpass", "*:*:*:*:" + password + "\n");
    // libpq ignores a password file that the group or others can read.
    ASSERT_EQ(::chmod(passwords.c_str(), 0600), 0);
    ::setenv("PGPASSFILE", files.PathOf("none").c_str(), 1);
    // PGPASSFILE names a file that does not exist, so a password file in the home of whoever runs
    // the tests cannot help out.
    EXPECT_NE(OpeningProblem(bare).find("no password supplied"), std::string::npos) << OpeningProblem(bare);
    ::setenv("PGPASSWORD", password.c_str(), 1);
    EXPECT_EQ(OpenNamedStore(bare)->ObjectCount(), LoadBuiltInSample().Objects().size());
    ::setenv("PGPASSWORD", kWrongPassword, 1);
    // A wrong password from the environment must be kept out of the message too, although the URL
    // never held it.
    const std::string refused = OpeningProblem(bare);
    EXPECT_NE(refused.find("password authentication failed"), std::string::npos) << refused;
    EXPECT_EQ(refused.find(kWrongPassword), std::string::npos) << refused;
    ::unsetenv("PGPASSWORD");
    ::setenv("PGPASSFILE", passwords.c_str(), 1);
    // libpq prefers PGPASSWORD to the file, so that had to be unset first. Both variables belong
    // to the whole process and are cleared again for the tests that follow.
    EXPECT_EQ(OpenNamedStore(bare)->ObjectCount(), LoadBuiltInSample().Objects().size());
    ::unsetenv("PGPASSFILE");
}

TEST(PostgresStore, ADroppedConnectionFailsTheCallSayingSoAndTheNextCallConnectsAgain) {
    const std::string url = ScratchDatabase();
    const SourceGraph sample = LoadBuiltInSample();
    Import(sample, url, false);
    PostgresStore store(url);
    ASSERT_EQ(store.Object(0), sample.Object(0));
    const std::vector<std::size_t> neighbours = store.Neighbours(0, 1, {}, 0, 0);
    // The second round shows that a connection made after a loss can itself be lost and replaced.
    for (int drop = 0; drop < 2; ++drop) {
        // Ends the other connections to this database. The second argument makes the server wait
        // up to ten seconds for each to be gone, so the store's next call cannot still find it
        // alive.
        const std::vector<std::string> ended = RunSql(
            url, "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = current_database() "
                 "AND pid <> pg_backend_pid()");
        // Exactly one row: the store holds one connection, and it did end.
        ASSERT_EQ(ended, std::vector<std::string>{"t"});
        try {
            // The first call after the loss must fail rather than quietly try again.
            store.Neighbours(0, 1, {}, 0, 0);
            ADD_FAILURE() << "the call after the drop went through";
        } catch (const StoreError& e) {
            const std::string message = e.what();
            EXPECT_TRUE(message.starts_with(RedactedUrl(url) + ": the connection to the database was lost ("))
                << message;
            EXPECT_NE(message.find("; the next call connects again"), std::string::npos) << message;
            EXPECT_EQ(message.find(PasswordOf(url)), std::string::npos) << message;
        }
        // The same call now connects again and gives what it gave before the drop.
        EXPECT_EQ(store.Neighbours(0, 1, {}, 0, 0), neighbours);
        EXPECT_EQ(store.Object(1), sample.Object(1));
    }
}

// A window keeps showing what it read: after a refresh, an object read
// before still answers, as it was, while the server cannot be reached; one
// never read cannot. The next call connects again and reads afresh.
TEST(PostgresStore, AfterARefreshWhatWasReadStaysReadableWhileTheConnectionIsDown) {
    const std::string url = ScratchDatabase();
    const SourceGraph sample = LoadBuiltInSample();
    Import(sample, url, false);
    PostgresStore store(url);
    ASSERT_EQ(store.Object(0), sample.Object(0));
    // An ASSERT in here leaves the lambda alone, not the test.
    const auto drop = [&] {
        ASSERT_EQ(RunSql(url, "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = "
                              "current_database() AND pid <> pg_backend_pid()"),
                  std::vector<std::string>{"t"});
    };
    // The new name tells a fresh read from a remembered one. The change has to come before the
    // refresh, and the refresh before the drop.
    RunSql(url, "UPDATE lumgraph_objects SET name = 'Renamed' WHERE number = 0 RETURNING name");
    store.Refresh();
    drop();
    // The order of these two calls matters. The first finds the connection gone and answers with
    // what was read before the refresh; the second connects again and reads the new name.
    EXPECT_EQ(store.Object(0), sample.Object(0));
    EXPECT_EQ(store.Object(0).lines.front(), "Renamed");

    // The last read connected again, so there is one connection to end.
    drop();
    // Object 5 was not read before, so there is nothing to fall back on and the call fails; the
    // one after it connects and reads.
    EXPECT_THROW(store.Object(5), StoreError);
    EXPECT_EQ(store.Object(5), sample.Object(5));
}

// Sorted, so that the result can be compared with a fixed list.
std::vector<std::string> StoreTables(const std::string& url) {
    return RunSql(url, "SELECT tablename FROM pg_tables WHERE tablename LIKE 'lumgraph%' ORDER BY tablename");
}

TEST(PostgresStore, AFailedOrKilledImportCommitsNothing) {
    const std::string url = ScratchDatabase();
    try {
        const std::unique_ptr<StoreWriter> writer = CreateNamedStore(url, false);
        // The test does not fix which of these calls reports the second "a", only that the error
        // comes by the commit.
        writer->AddObject({"a", {"A"}, "", ""});
        writer->AddObject({"a", {"again"}, "", ""});
        writer->AddLink(0, 1, "");
        writer->Commit();
        ADD_FAILURE() << "two objects with one id were taken";
    } catch (const StoreError& e) {
        EXPECT_EQ(std::string(e.what()), RedactedUrl(url) + ": two objects have the id \"a\"");
    }
    // The writer was destroyed when the exception left the try block, so this sees what remains
    // after it.
    EXPECT_TRUE(StoreTables(url).empty());
    KillAnImportHalfWay(url);
    // A fatal failure inside the helper returns from the helper alone, so the test has to stop
    // itself.
    if (::testing::Test::HasFatalFailure()) return;
    // The server ends the killed import's transaction when it sees the
    // connection go; an import after it waits for that.
    Import(LoadJsonText(R"({"nodes": [{"id": "x"}]})", "after.json"), url, false);
    EXPECT_EQ(StoreTables(url),
              (std::vector<std::string>{"lumgraph_kinds", "lumgraph_links", "lumgraph_meta", "lumgraph_objects"}));
    EXPECT_EQ(OpenNamedStore(url)->ObjectCount(), 1u);
}

TEST(PostgresStore, TheToolImportsIntoADatabaseAndLaysItOut) {
    TempFiles files;
    // Three objects and three links, as the repeated a -> b counts again.
    const std::string graph = files.Write("plant.gv", "digraph { rankdir=LR; a -> b; b -> c [label=x]; a -> b }");
    const std::string url = ScratchDatabase();
    // Runs the tool through the shell and gives its exit code with its output, errors mixed in.
    // The code is -1 when the tool did not exit by itself, for example when a signal ended it.
    const auto run = [](const std::string& arguments) {
        std::string output;
        FILE* pipe = ::popen((std::string("'") + LUMGRAPH_BINARY + "' " + arguments + " 2>&1").c_str(), "r");
        char buffer[4096];
        // Reads to the end before closing, since a tool with much to say would otherwise block on
        // a full pipe or lose its reader.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        const int status = ::pclose(pipe);
        return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, output);
    };
    // The quotes keep the shell from acting on the ? and & of a URL.
    const auto imported = run("import '" + graph + "' -o '" + url + "'");
    EXPECT_EQ(imported, std::make_pair(0, "imported 3 objects and 3 links into " + RedactedUrl(url) + "\n"));
    // Compares exit code and output together: the stored graph must be laid out just as the file
    // it came from.
    EXPECT_EQ(run("layout '" + url + "'"), run("layout '" + graph + "'"));
    const auto again = run("import @sample -o '" + url + "'");
    EXPECT_EQ(again.first, 2);
    EXPECT_EQ(again.second, "lumgraph: " + RedactedUrl(url) +
                                ": the database holds a lumgraph store; an import replaces it only when asked to "
                                "(--replace)\n");
}

}  // namespace

}  // namespace lumgraph::test
