/*
 * Runs SQL against an SQLite file and supplies the dialect that SQL is written in. Run takes a
 * statement's number, gets its text through the dialect, prepares it on first use and keeps it in
 * _Prepared until Close. Open notes the device and inode of the file it got, and Renew opens the
 * path again once it names another. Close drops the kept statements together with the handle, so
 * none prepared for one file is run on the next.
 */
#include "SqliteConnection.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "NameKeys.h"
#include "sources/GraphStore.h"

namespace lumgraph {

namespace {

// What a read connection may keep of the file in memory, in KiB, and how
// much of it it reads mapped (SQLite caps it at its own limit): a
// neighbourhood reads pages all over a large store, which a copy per page
// would make several times slower.
constexpr int kReadCacheKiB = 65536;
constexpr long long kReadMappedBytes = 1LL << 40;

class Sqlite final : public SqlDialect {
public:
    std::string Finished(std::string sql) const override {
        // Every $ is replaced, so $2 becomes SQLite's numbered ?2. A $ inside a string literal
        // would change too, so the SQL may hold none but those of its parameters.
        for (char& c : sql) {
            if (c == '$') c = '?';
        }
        return sql;
    }
    std::string InList(std::string_view expression, int parameter, std::string_view) const override {
        // The whole list is one parameter, so the SQL text stays the same for a list of any
        // length; an empty one matches nothing.
        return std::string(expression) + " IN (SELECT value FROM json_each($" + std::to_string(parameter) + "))";
    }
    std::string ListTable(int parameter, std::string_view, std::string_view alias) const override {
        return "json_each($" + std::to_string(parameter) + ") AS " + std::string(alias);
    }
    // The join runs from the lists, in the order CROSS JOIN keeps.
    std::string PairsOf(std::string_view columns, std::string_view table, std::string_view first,
                        std::string_view second) const override {
        return "SELECT " + std::string(columns) + " FROM json_each($1) AS a CROSS JOIN json_each($2) AS r CROSS JOIN " +
               std::string(table) + " WHERE " + std::string(first) + " = a.value AND " + std::string(second) +
               " = r.value";
    }
    std::string Contains(std::string_view expression, int parameter) const override {
        return "instr(" + std::string(expression) + ", $" + std::to_string(parameter) + ") > 0";
    }
    std::string Matches(std::string_view expression, int parameter) const override {
        return std::string(expression) + " GLOB $" + std::to_string(parameter);
    }
    // GLOB's classes open with [: a bracket stands for itself in a class of
    // its own.
    std::string Pattern(std::string_view glob) const override {
        // Where folding leaves it alone, a[1]* gives a[[]1[]]*: the brackets are literal, while *
        // and ? stay wildcards.
        std::string pattern;
        for (const char c : FoldedName(glob)) {
            if (c == '[')
                pattern += "[[]";
            else if (c == ']')
                pattern += "[]]";
            else
                pattern += c;
        }
        return pattern;
    }
    std::string IndexColumns(std::string_view ordered, std::string_view held) const override {
        // The held columns follow as the last key columns: "a, b" holding "c" gives (a, b, c). In
        // a unique index they would count towards uniqueness.
        return "(" + std::string(ordered) + (held.empty() ? "" : ", " + std::string(held)) + ")";
    }
    std::string TableExists() const override {
        return "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = $1";
    }
    // Has to be exactly INTEGER: only then does an INTEGER PRIMARY KEY become the table's rowid
    // rather than get an index of its own.
    std::string_view IntegerType() const override { return "INTEGER"; }
    std::string_view RealType() const override { return "REAL"; }
    std::string_view TextType() const override { return "TEXT"; }
    std::string_view BytesType() const override { return "BLOB"; }
};

}  // namespace

const SqlDialect& SqliteDialect() {
    static const Sqlite dialect;
    return dialect;
}

SqliteConnection::SqliteConnection(std::string path, Mode mode) : _Path(std::move(path)), _Mode(mode) { Open(); }

SqliteConnection::~SqliteConnection() { Close(); }

const SqlDialect& SqliteConnection::Dialect() const { return SqliteDialect(); }

void SqliteConnection::Open() {
    // NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use one at the
    // same time.
    const int flags = (_Mode == Mode::Read ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX;
    struct stat before {};
    const bool known = ::stat(_Path.c_str(), &before) == 0;
    if (sqlite3_open_v2(_Path.c_str(), &_Database, flags, nullptr) != SQLITE_OK) {
        // A failed open may still leave a handle, which holds the message and has to be closed;
        // the text is copied before Close frees it.
        const std::string problem = _Database ? sqlite3_errmsg(_Database) : "out of memory";
        Close();
        throw StoreError(_Path + ": cannot open it: " + problem);
    }
    sqlite3_extended_result_codes(_Database, 1);
    struct stat after {};
    const bool same = known && ::stat(_Path.c_str(), &after) == 0 && after.st_dev == before.st_dev &&
                      after.st_ino == before.st_ino;
    // Replaced while it was opened, a store could not tell when to open it again.
    if (_Mode == Mode::Read && !same) {
        Close();
        throw StoreError(_Path + ": it was replaced while it was being opened");
    }
    _Device = after.st_dev;
    _Inode = after.st_ino;
    if (_Mode == Mode::Read) {
        // A negative cache_size counts KiB, a positive one pages. Both settings belong to the
        // connection, not the file, so each Open makes them again.
        Execute("PRAGMA cache_size = -" + std::to_string(kReadCacheKiB) +
                "; PRAGMA mmap_size = " + std::to_string(kReadMappedBytes));
    }
}

void SqliteConnection::Close() {
    // Statements given out by Prepare are not among these, and sqlite3_close_v2 keeps the file
    // open until those are finalized as well.
    for (auto& statement : _Prepared) statement.reset();
    if (_Database) sqlite3_close_v2(_Database);
    _Database = nullptr;
}

void SqliteConnection::Renew() {
    struct stat now {};
    // Throws before anything is closed, so the connection goes on reading the file it has open.
    if (::stat(_Path.c_str(), &now) != 0) throw StoreError(_Path + ": " + std::strerror(errno));
    if (now.st_dev == _Device && now.st_ino == _Inode) return;
    Close();
    Open();
}

void SqliteConnection::Run(Statement statement, const std::vector<SqlValue>& parameters, const RowReader& read) {
    // The handle is null after Close, or after a Renew whose open failed; the next Run then tries
    // again.
    if (!_Database) Open();
    // read must not call Renew or Close from inside this Run, as both destroy the statement it is
    // stepping.
    auto& prepared = _Prepared[static_cast<std::size_t>(statement)];
    if (!prepared) prepared = Prepare(StatementText(statement, Dialect()));
    prepared->Run(parameters, read);
}

void SqliteConnection::Execute(const std::string& sql) {
    char* problem = nullptr;
    if (sqlite3_exec(_Database, sql.c_str(), nullptr, nullptr, &problem) != SQLITE_OK) {
        const std::string message = problem ? problem : sqlite3_errmsg(_Database);
        sqlite3_free(problem);
        throw StoreError(_Path + ": " + message);
    }
}

std::unique_ptr<SqliteStatement> SqliteConnection::Prepare(const std::string& sql) {
    return std::make_unique<SqliteStatement>(_Database, sql, _Path);
}

}  // namespace lumgraph
