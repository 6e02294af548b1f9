#pragma once

#include <string>

#include "SqlStore.h"

namespace lumgraph {

// A store in an SQLite file, read only. Refresh() opens the file again when
// an import has put another in its place.
class SqliteStore final : public SqlStore {
public:
    // Throws StoreError naming path when it is missing, is not an SQLite
    // database, holds no store, or a store of another schema version.
    explicit SqliteStore(const std::string& path);
};

// Whether the file at path starts as every SQLite database does.
bool HasSqliteHeader(const std::string& path);

}  // namespace lumgraph
