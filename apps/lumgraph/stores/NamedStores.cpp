/*
 * Decides from a name alone whether it means a PostgreSQL database, an SQLite file or a graph to
 * load, and opens, reads or creates it accordingly. Opening and reading whole share KindOf, so
 * both take a name the same way.
 */
#include "NamedStores.h"

#include <algorithm>
#include <filesystem>

#include "PostgresStore.h"
#include "PostgresWriter.h"
#include "SqliteStore.h"
#include "SqliteWriter.h"
#include "StoreUrl.h"
#include "sources/MemoryStore.h"
#include "sources/Sources.h"

namespace lumgraph {

namespace {

enum class Kind { Postgres, Sqlite, Graph };

bool NamedDb(const std::string& name) {
    std::string extension = std::filesystem::path(name).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".db";
}

Kind KindOf(const std::string& name) {
    if (IsPostgresUrl(name)) return Kind::Postgres;
    std::error_code ignored;
    // A .db name counts as SQLite even if no such file exists; another name must be a regular file
    // with the SQLite header. The error_code overload reports failure as false instead of
    // throwing, so names like "@sample" fall through to Graph.
    if (NamedDb(name) || (std::filesystem::is_regular_file(name, ignored) && HasSqliteHeader(name))) {
        return Kind::Sqlite;
    }
    return Kind::Graph;
}

}  // namespace

std::unique_ptr<GraphStore> OpenNamedStore(const std::string& name) {
    switch (KindOf(name)) {
        case Kind::Postgres: return std::make_unique<PostgresStore>(name);
        case Kind::Sqlite: return std::make_unique<SqliteStore>(name);
        case Kind::Graph: break;
    }
    // An empty name loads the sample, so the store is labelled with the sample's own name.
    return std::make_unique<MemoryStore>(std::make_shared<const SourceGraph>(LoadNamedGraph(name)),
                                         name.empty() ? "@sample" : name);
}

SourceGraph LoadWholeGraph(const std::string& name) {
    switch (KindOf(name)) {
        case Kind::Postgres: return PostgresStore(name).ReadWhole();
        case Kind::Sqlite: return SqliteStore(name).ReadWhole();
        case Kind::Graph: break;
    }
    return LoadNamedGraph(name);
}

std::unique_ptr<StoreWriter> CreateNamedStore(const std::string& target, bool replace) {
    // KindOf is not asked here: whatever is not a PostgreSQL URL becomes an SQLite target,
    // whatever its extension.
    if (IsPostgresUrl(target)) return std::make_unique<PostgresWriter>(target, replace);
    return std::make_unique<SqliteWriter>(target, replace);
}

}  // namespace lumgraph
