// Stores in SQLite files: the contract and the agreement with the in-memory
// store, and what a file that is not a store, another import and a failed
// one do.

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "StoreAgreement.h"
#include "TempFiles.h"
#include "sources/Sources.h"
#include "stores/NamedStores.h"
#include "stores/SqliteStore.h"

namespace lumgraph::test {

INSTANTIATE_TEST_SUITE_P(Sqlite, StoreContract, ::testing::Values(MakerOf(SqliteTarget())), StoreMakerName);
INSTANTIATE_TEST_SUITE_P(Sqlite, StoreAgreement, ::testing::Values(SqliteTarget()), StoreTargetName);
INSTANTIATE_TEST_SUITE_P(Sqlite, StoreRoundTrip, ::testing::Values(SqliteTarget()), StoreTargetName);
INSTANTIATE_TEST_SUITE_P(Sqlite, StoreReplacement, ::testing::Values(SqliteTarget()), StoreTargetName);

namespace {

// Binary mode, so that the contents compare byte for byte. A file that cannot be read gives an
// empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs sql on an SQLite file, as another program would.
void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    char* problem = nullptr;
    const int result = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &problem);
    // Copied before sqlite3_free. The database is closed before the check below, so a failing
    // statement does not keep the file open.
    const std::string message = problem ? problem : "";
    sqlite3_free(problem);
    sqlite3_close(database);
    ASSERT_EQ(result, SQLITE_OK) << message;
}

std::vector<std::string> FilesIn(const TempFiles& files) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(files.PathOf(""))) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order.
    std::sort(names.begin(), names.end());
    return names;
}

// Loaded on first use and then shared by the tests that ask for it.
const SourceGraph& Sample() {
    static const SourceGraph sample = LoadBuiltInSample();
    return sample;
}

struct BadFileCase {
    // Becomes part of the test's name, so it may hold just letters, digits and underscores.
    const char* what;
    const char* file;
    // Makes the file in the folder given.
    std::function<void(const TempFiles&, const std::string& path)> make;
    const char* message;  // what the error says after the file's path
};

class BadStoreFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadStoreFile, IsRefusedWithAMessageNamingIt) {
    TempFiles files;
    const std::string path = files.PathOf(GetParam().file);
    GetParam().make(files, path);
    // Both ways in must refuse the file, and with the same words: opening it as a store and
    // loading it whole as a graph.
    for (const auto& open :
         {std::function<void()>([&] { OpenNamedStore(path); }), std::function<void()>([&] { LoadWholeGraph(path); })}) {
        try {
            open();
            ADD_FAILURE() << "opened " << path;
        } catch (const StoreError& e) {
            // The whole message is compared, so a change of wording has to be made in the cases
            // too.
            EXPECT_EQ(std::string(e.what()), path + ": " + GetParam().message);
        }
    }
}

// A name ending in .db is taken for a store even when the file is missing or holds a graph.
// other.sqlite has no such name and is known by its header, which SQLite writes only once
// something is created in the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadStoreFile,
    ::testing::Values(
        BadFileCase{"missing", "none.db", [](const TempFiles&, const std::string&) {}, "no such file"},
        BadFileCase{"a_folder", "folder.db",
                    [](const TempFiles&, const std::string& path) { std::filesystem::create_directory(path); },
                    "it is a directory, not a store"},
        BadFileCase{"a_graph_named_db", "graph.db",
                    [](const TempFiles& files, const std::string&) { files.Write("graph.db", "digraph { a -> b }"); },
                    "not a lumgraph store (not an SQLite database)"},
        BadFileCase{"empty", "empty.db",
                    [](const TempFiles& files, const std::string&) { files.Write("empty.db", ""); },
                    "not a lumgraph store (not an SQLite database)"},
        BadFileCase{"another_database_without_a_db_name", "other.sqlite",
                    [](const TempFiles&, const std::string& path) { RunSql(path, "CREATE TABLE t (x)"); },
                    "not a lumgraph store (it has no lumgraph_meta table)"},
        BadFileCase{"another_schema_version", "future.db",
                    [](const TempFiles&, const std::string& path) {
                        // A complete store first, so that the version is the one thing wrong with
                        // it.
                        Import(Sample(), path, false);
                        RunSql(path, "UPDATE lumgraph_meta SET value = '2' WHERE key = 'schema_version'");
                    },
                    "a lumgraph store of schema version 2; this lumgraph reads version 1"},
        BadFileCase{"a_meta_table_of_another_program", "meta.db",
                    [](const TempFiles&, const std::string& path) {
                        // The table has the right name but no rows.
                        RunSql(path, "CREATE TABLE lumgraph_meta (key TEXT, value TEXT)");
                    },
                    "not a lumgraph store (its lumgraph_meta table does not name the format)"}),
    [](const auto& row) { return std::string(row.param.what); });

TEST(SqliteStore, AnImportDoesNotReplaceAFileUnlessAskedAndNeverOneThatIsNotAStore) {
    TempFiles files;
    const std::string store = files.PathOf("plant.db");
    Import(Sample(), store, false);
    const std::string graph = files.Write("plant.gv", "digraph { a -> b }");
    const std::string storeBytes = ReadBytes(store);
    struct Case {
        std::string target;
        bool replace;
        const char* message;
    } cases[] = {
        {store, false, ": the file exists; an import replaces a store only when asked to (--replace)"},
        {graph, false, ": the file exists; an import replaces a store only when asked to (--replace)"},
        {graph, true, ": not a lumgraph store (not an SQLite database); so it is not replaced"},
    };
    // The second case shows that without the wish to replace, a file's existence is enough to
    // refuse it, whatever it holds. With the wish, its content decides.
    for (const Case& c : cases) {
        const std::string before = ReadBytes(c.target);
        try {
            CreateNamedStore(c.target, c.replace);
            ADD_FAILURE() << c.target << " was opened for writing";
        } catch (const StoreError& e) {
            EXPECT_EQ(std::string(e.what()), c.target + c.message);
        }
        // A refusal must leave the target as it was, byte for byte.
        EXPECT_EQ(ReadBytes(c.target), before) << c.target;
    }
    // No half-made file may stay beside the targets either.
    EXPECT_EQ(FilesIn(files), (std::vector<std::string>{"plant.db", "plant.gv"}));
    // The one allowed replacement: asked for, and of a real store. The two objects counted below
    // are x and y, so the sample is gone.
    Import(LoadDotText("digraph { x -> y }", "small.gv"), store, true);
    EXPECT_EQ(SqliteStore(store).ObjectCount(), 2u);
}

TEST(SqliteStore, AFailedImportLeavesNothingBehind) {
    TempFiles files;
    const std::string target = files.PathOf("plant.db");
    // None of these calls Commit, so the error must already come from adding the object or link.
    const std::function<void(StoreWriter&)> failures[] = {
        [](StoreWriter& writer) {
            writer.AddObject({"a", {"A"}, "", ""});
            writer.AddObject({"a", {"again"}, "", ""});
        },
        [](StoreWriter& writer) {
            writer.AddObject({"a", {"A"}, "", ""});
            // One object was added, so 0 is the only valid number and 1 reaches nothing.
            writer.AddLink(0, 1, "to nothing");
        },
    };
    const char* const messages[] = {": two objects have the id \"a\"",
                                    ": link 0 reaches object 1, which has not been added (there are 1)"};
    for (std::size_t i = 0; i < std::size(failures); ++i) {
        try {
            // Declared inside the try block so that it is destroyed, and can clean up, before the
            // folder is looked at.
            const std::unique_ptr<StoreWriter> writer = CreateNamedStore(target, false);
            failures[i](*writer);
            ADD_FAILURE() << messages[i] << " was taken";
        } catch (const StoreError& e) {
            EXPECT_EQ(std::string(e.what()), target + messages[i]);
        }
        // The whole folder is checked, not just the target, because an import writes to a file
        // beside it.
        EXPECT_TRUE(FilesIn(files).empty());
    }
    // A writer given up before its commit leaves nothing either.
    {
        // The block ends the writer's life without a commit.
        const std::unique_ptr<StoreWriter> writer = CreateNamedStore(target, false);
        writer->AddObject({"a", {"A"}, "", ""});
    }
    EXPECT_TRUE(FilesIn(files).empty());
}

// A process killed in the middle of its import leaves no file at the
// target, and what it left beside it is no store.
TEST(SqliteStore, AnImportKilledHalfWayLeavesNoStore) {
    TempFiles files;
    const std::string target = files.PathOf("plant.db");
    KillAnImportHalfWay(target);
    // The helper's fatal failure does not end this test by itself, and the checks below mean
    // nothing unless the import was really killed.
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_FALSE(std::filesystem::exists(target));
    const std::vector<std::string> left = FilesIn(files);
    // A killed process cannot clean up, so its partial file is expected: exactly one, named after
    // the target.
    ASSERT_EQ(left.size(), 1u) << "the file the import was writing";
    EXPECT_TRUE(left.front().starts_with("plant.db.import-")) << left.front();
    // The partial file must be refused even when it is opened directly as a store.
    EXPECT_THROW(SqliteStore(files.PathOf(left.front())), StoreError);
}

TEST(NamedStores, OpenStoresByTheirHeaderOrDbNameAndGraphsAsTheyAre) {
    TempFiles files;
    // The name does not end in .db, so the header alone can tell that this is a store.
    const std::string store = files.PathOf("plant.store");
    Import(Sample(), store, false);
    const std::string graph = files.Write("plant.json", R"({"nodes": [{"id": "a"}]})");
    EXPECT_EQ(OpenNamedStore(store)->ObjectCount(), Sample().Objects().size()) << "an SQLite file by its header";
    EXPECT_EQ(OpenNamedStore(store)->Name(), store);
    EXPECT_EQ(OpenNamedStore(graph)->ObjectCount(), 1u);
    // An empty name stands for the built-in sample.
    EXPECT_EQ(OpenNamedStore("")->Name(), "@sample");
    // The graph read back whole equals the one imported.
    EXPECT_TRUE(LoadWholeGraph(store) == Sample());
    // Without a .db name a missing file is treated as a graph, so the error is a SourceError,
    // where none.db gives a StoreError.
    EXPECT_THROW(OpenNamedStore(files.PathOf("none.json")), SourceError);
}

}  // namespace

}  // namespace lumgraph::test
