/*
 * Builds a store in a temporary file beside the target and gives it the target's name at the end.
 * WriteObject and WriteLink fill temporary tables and count links in _Tallies, since a final row
 * needs ranks and counts that are known only after the last link. Finish turns the counts into
 * ranks, fills the final tables and indexes from both sources, commits and calls PutInPlace. SQL
 * reads _Tallies through the function lumgraph_tally. Until _Placed is set, the destructor removes
 * the temporary file.
 */
#include "SqliteWriter.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "ObjectColumns.h"
#include "SqliteStore.h"
#include "StoreSchema.h"
#include "sources/GraphStore.h"

namespace lumgraph {

namespace {

// Pages the import keeps in memory, in KiB.
constexpr int kImportCacheKiB = 262144;

std::string SystemProblem() { return std::strerror(errno); }

// Writes what the kernel holds of the file at path to disk.
void Sync(const std::string& path, int flags) {
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
    if (descriptor < 0) throw StoreError(path + ": cannot open it to sync it: " + SystemProblem());
    const int synced = ::fsync(descriptor);
    ::close(descriptor);
    if (synced != 0) throw StoreError(path + ": cannot sync it: " + SystemProblem());
}

// The SQL that gives the tally of the object numbered by column.
std::string TallyOf(int tally, const char* column) {
    // TallyOf(TallyRank, "number") gives lumgraph_tally(0, number).
    return "lumgraph_tally(" + std::to_string(tally) + ", " + column + ")";
}

std::string FolderOf(const std::string& path) {
    // For store.db the parent is empty and the folder is "."; for /data/store.db it is /data.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? "." : folder.string();
}

void RefuseToReplace(const std::string& path, bool replace) {
    std::error_code error;
    // symlink_status does not follow a link, so a dangling one counts as a file that is there.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return;
    if (!replace) {
        throw StoreError(path + ": the file exists; an import replaces a store only when asked to (--replace)");
    }
    try {
        // Opened only for the checks its constructor makes: a file that fails them is not
        // replaced, even with replace set.
        SqliteStore store(path);
    } catch (const StoreError& e) {
        throw StoreError(std::string(e.what()) + "; so it is not replaced");
    }
}

}  // namespace

SqliteWriter::SqliteWriter(const std::string& path, bool replace) : StoreWriter(path), _Path(path), _Replace(replace) {
    RefuseToReplace(path, replace);
    // In the target's folder, so that the final rename stays within one file system. mkstemp
    // writes the name it chose over the Xs.
    std::string name = path + ".import-XXXXXX";
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0) throw StoreError(path + ": cannot write a file beside it: " + SystemProblem());
    // mkstemp's file is the owner's alone; a store is made as any file is.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);
    ::close(descriptor);
    _Temporary = name;
    try {
        _Connection = std::make_unique<SqliteConnection>(_Temporary, SqliteConnection::Mode::Write);
        // One transaction into a file nobody else knows of: a crash leaves
        // a file that is thrown away, so neither journal nor syncs are
        // needed until the end.
        _Connection->Execute("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE;"
                             "PRAGMA cache_size = -" +
                             std::to_string(kImportCacheKiB));
        _Connection->Execute("BEGIN");
        for (const std::string& statement : TableStatements(SqliteDialect(), "")) _Connection->Execute(statement);
        // Temporary tables live outside the store's file, so dropping them leaves no free pages in
        // it. UNIQUE on id finds a duplicate as soon as it is written.
        _Connection->Execute(
            "CREATE TEMP TABLE import_objects (number INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE, name TEXT NOT "
            "NULL, "
            "more_lines TEXT, kind TEXT NOT NULL, tooltip TEXT NOT NULL, width REAL, height REAL, x REAL, y REAL, "
            "shape TEXT NOT NULL, folded TEXT NOT NULL, nkey BLOB NOT NULL)");
        _Connection->Execute(
            "CREATE TEMP TABLE import_links (number INTEGER PRIMARY KEY, from_object INTEGER NOT NULL, "
            "to_object INTEGER NOT NULL, name TEXT NOT NULL)");
        // kImportedObjectColumns and ImportedObjectValues have to agree on these 13 values and
        // their order.
        _InsertObject = _Connection->Prepare(std::string("INSERT INTO import_objects (") + kImportedObjectColumns +
                                             ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        _InsertLink =
            _Connection->Prepare("INSERT INTO import_links (number, from_object, to_object, name) VALUES (?, ?, ?, ?)");
        // The tallies, to the statements that finish the tables.
        sqlite3_create_function_v2(
            _Connection->Handle(), "lumgraph_tally", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, this,
            [](sqlite3_context* context, int, sqlite3_value** arguments) {
                // The user data is this writer, so the function may be called only while the
                // writer lives.
                const auto& tallies = static_cast<SqliteWriter*>(sqlite3_user_data(context))->_Tallies;
                const auto tally = static_cast<std::size_t>(sqlite3_value_int(arguments[0]));
                const auto number = static_cast<std::size_t>(sqlite3_value_int64(arguments[1]));
                // A negative number becomes a huge size_t in the cast and is refused here with the
                // others out of range.
                if (tally < TallyCount && number < tallies[tally].size()) {
                    sqlite3_result_int64(context, tallies[tally][number]);
                } else {
                    sqlite3_result_error(context, "lumgraph_tally: no such object", -1);
                }
            },
            nullptr, nullptr, nullptr);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the file has to be removed
        // here.
        _InsertObject.reset();
        _InsertLink.reset();
        _Connection.reset();
        std::filesystem::remove(_Temporary);
        throw;
    }
}

SqliteWriter::~SqliteWriter() {
    _InsertObject.reset();
    _InsertLink.reset();
    _Connection.reset();
    if (!_Placed) {
        std::error_code ignored;
        std::filesystem::remove(_Temporary, ignored);
    }
}

void SqliteWriter::WriteObject(std::size_t number, const SourceObject& object) {
    try {
        _InsertObject->Run(ImportedObjectValues(number, object, _Path), {});
    } catch (const StoreError&) {
        // The insert's own error does not name the id, so the table is asked whether an earlier
        // object has it; another failure is passed on as it was.
        bool taken = false;
        _Connection->Prepare("SELECT 1 FROM import_objects WHERE id = ?")->Run({object.id}, [&](const SqlRow&) {
            taken = true;
        });
        if (taken) throw StoreError(_Path + ": two objects have the id \"" + object.id + "\"");
        throw;
    }
    // Entry n belongs to object n only as long as objects are written in the order 0, 1, 2 and so
    // on.
    for (auto& tally : _Tallies) tally.push_back(0);
}

void SqliteWriter::WriteLink(std::size_t number, std::size_t from, std::size_t to, std::string_view name) {
    // Both objects must have been written already, as from and to index the tallies unchecked. The
    // test refuses a count that would wrap from 4294967295 to 0.
    if (_Tallies[TallyOutLinks][from] == std::numeric_limits<std::uint32_t>::max() ||
        _Tallies[TallyInLinks][to] == std::numeric_limits<std::uint32_t>::max()) {
        throw StoreError(_Path + ": link " + std::to_string(number) + ": an object has too many links");
    }
    _InsertLink->Run({static_cast<std::int64_t>(number), static_cast<std::int64_t>(from), static_cast<std::int64_t>(to),
                      std::string(name)},
                     {});
    // Counted only once the row is in. A link from an object to itself adds one on each side.
    ++_Tallies[TallyOutLinks][from];
    ++_Tallies[TallyInLinks][to];
}

// The order of neighbours (GraphStore.h) as one number per object.
void SqliteWriter::Rank() {
    // Rank 0 goes to the object with the most links, in and out together. With 1, 3 and 1 links,
    // object 1 gets rank 0, and objects 0 and 2 follow by nkey. The number as last key settles
    // what is still equal, so no two objects share a rank.
    std::uint32_t rank = 0;
    _Connection
        ->Prepare("SELECT number FROM import_objects ORDER BY " + TallyOf(TallyInLinks, "number") + " + " +
                  TallyOf(TallyOutLinks, "number") + " DESC, nkey, number")
        ->Run({}, [&](const SqlRow& row) { _Tallies[TallyRank][static_cast<std::size_t>(row.Integer(0))] = rank++; });
}

// sql gives an object and its neighbours' ranks in order, so that each
// distinct neighbour starts a run.
void SqliteWriter::CountDistinct(const std::string& sql, Tally tally) {
    // No object is numbered -1, so the first row starts a run. The rows (4, 2), (4, 2), (4, 7),
    // (5, 7) count 2 for object 4 and 1 for object 5; rows out of order would count a neighbour
    // twice.
    std::int64_t object = -1;
    std::int64_t last = -1;
    _Connection->Prepare(sql)->Run({}, [&](const SqlRow& row) {
        const std::int64_t rank = row.Integer(1);
        if (row.Integer(0) != object || rank != last) ++_Tallies[tally][static_cast<std::size_t>(row.Integer(0))];
        object = row.Integer(0);
        last = rank;
    });
}

// The order of steps matters: ranks need every link counted, link rows need ranks, distinct counts
// need link rows, and object rows need them all.
void SqliteWriter::Finish(const std::string& direction) {
    _InsertObject.reset();
    _InsertLink.reset();
    Rank();
    _Connection->Execute("INSERT INTO lumgraph_links SELECT number, from_object, to_object, name, " +
                         TallyOf(TallyRank, "from_object") + ", " + TallyOf(TallyRank, "to_object") +
                         " FROM import_links ORDER BY number");
    _Connection->Execute("DROP TABLE import_links");
    // Made before the counting, whose two queries ask for the order these indexes begin with and
    // so need no sort.
    for (const std::string& statement : LinkIndexStatements(SqliteDialect(), "")) _Connection->Execute(statement);
    CountDistinct("SELECT from_object, to_rank FROM lumgraph_links ORDER BY from_object, to_rank", TallyOutCount);
    CountDistinct("SELECT to_object, from_rank FROM lumgraph_links ORDER BY to_object, from_rank", TallyInCount);
    // No columns are named, so the values go in by position: the imported columns, then in_links,
    // out_links, in_count, out_count and rank, as TableStatements lists them.
    _Connection->Execute(std::string("INSERT INTO lumgraph_objects SELECT ") + kImportedObjectColumns + ", " +
                         TallyOf(TallyInLinks, "number") + ", " + TallyOf(TallyOutLinks, "number") + ", " +
                         TallyOf(TallyInCount, "number") + ", " + TallyOf(TallyOutCount, "number") + ", " +
                         TallyOf(TallyRank, "number") + " FROM import_objects ORDER BY number");
    _Connection->Execute("DROP TABLE import_objects");
    for (const std::string& statement : ObjectIndexStatements(SqliteDialect(), "")) _Connection->Execute(statement);
    _Connection->Execute("INSERT INTO lumgraph_kinds SELECT kind, count(*) FROM lumgraph_objects GROUP BY kind");
    const auto insertMeta = _Connection->Prepare("INSERT INTO lumgraph_meta (key, value) VALUES (?, ?)");
    const auto meta = MetaRows(direction);
    for (const auto& [key, value] : meta) insertMeta->Run({key, value}, {});
    // Stores statistics for SQLite's query planner, looking at about 1000 rows of each index
    // rather than all. Before COMMIT, so that they are part of the same transaction.
    _Connection->Execute("PRAGMA analysis_limit = 1000; ANALYZE");
    _Connection->Execute("COMMIT");
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    for (auto& tally : _Tallies) std::vector<std::uint32_t>().swap(tally);
    PutInPlace();
}

// On disk before it takes the target's name, and the name on disk too.
void SqliteWriter::PutInPlace() {
    _Connection.reset();
    // With synchronous off SQLite has synced nothing itself. Renamed before this, the target could
    // name an incomplete file after a power cut.
    Sync(_Temporary, O_RDONLY);
    int placed = 0;
    if (_Replace) {
        // Takes the old store's name in one step. A reader that has the old file open keeps it
        // until its Renew sees the new inode.
        placed = std::rename(_Temporary.c_str(), _Path.c_str());
    } else {
        // A file may have appeared since the constructor looked, so the kernel checks again in the
        // same step as the rename.
        placed = ::renameat2(AT_FDCWD, _Temporary.c_str(), AT_FDCWD, _Path.c_str(), RENAME_NOREPLACE);
        // A file system without that rename: a link is made only where no name is.
        if (placed != 0 && errno == EINVAL && (placed = ::link(_Temporary.c_str(), _Path.c_str())) == 0) {
            ::unlink(_Temporary.c_str());
        }
    }
    if (placed != 0) {
        if (errno == EEXIST) throw StoreError(_Path + ": a file appeared there during the import; it is left as it is");
        throw StoreError(_Path + ": cannot put the store there: " + SystemProblem());
    }
    // Set before the folder is synced: if that fails, the store already has its name and there is
    // no temporary file left to remove.
    _Placed = true;
    // The new name is an entry in the folder, which syncing the file does not cover.
    Sync(FolderOf(_Path), O_RDONLY | O_DIRECTORY);
}

}  // namespace lumgraph
