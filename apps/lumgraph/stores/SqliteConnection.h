#pragma once

#include <sys/types.h>

#include <array>
#include <memory>
#include <string>

#include "SqlConnection.h"
#include "SqliteStatement.h"

struct sqlite3;

namespace lumgraph {

// A connection to an SQLite file: a store's, read only, or one an import
// writes.
class SqliteConnection final : public SqlConnection {
public:
    enum class Mode { Read, Write };

    // Throws StoreError naming path when it cannot be opened.
    SqliteConnection(std::string path, Mode mode);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    const SqlDialect& Dialect() const override;
    void Run(Statement statement, const std::vector<SqlValue>& parameters, const RowReader& read) override;
    // Opens the file again when another has been put in its place (an
    // import renames its file onto the store's).
    void Renew() override;

    // What an import runs: statements of its own, prepared once each.
    void Execute(const std::string& sql);
    std::unique_ptr<SqliteStatement> Prepare(const std::string& sql);
    sqlite3* Handle() { return _Database; }
    // Closes the file, so that it can be synced and renamed.
    void Close();

private:
    void Open();

    std::string _Path;
    Mode _Mode;
    sqlite3* _Database = nullptr;
    // The file opened, to see when another takes its name.
    dev_t _Device = 0;
    ino_t _Inode = 0;
    std::array<std::unique_ptr<SqliteStatement>, kStatementCount> _Prepared;
};

// SQLite's SQL: parameters ?1, ?2, ...; lists as JSON arrays.
const SqlDialect& SqliteDialect();

}  // namespace lumgraph
