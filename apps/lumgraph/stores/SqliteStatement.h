#pragma once

#include <string>
#include <vector>

#include "SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lumgraph {

// One prepared statement of an SQLite connection, kept for its life and
// run again with new parameters each time.
class SqliteStatement {
public:
    // store: the store's name, for StoreError's messages.
    SqliteStatement(sqlite3* database, const std::string& sql, std::string store);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds parameters, calls read for each row, and leaves the statement
    // ready to run again, also when read throws.
    void Run(const std::vector<SqlValue>& parameters, const RowReader& read);

private:
    void Bind(int index, const SqlValue& value);
    [[noreturn]] void Fail() const;

    sqlite3* _Database;
    sqlite3_stmt* _Statement = nullptr;
    std::string _Store;
};

}  // namespace lumgraph
