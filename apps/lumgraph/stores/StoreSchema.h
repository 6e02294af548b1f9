#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "SqlDialect.h"

namespace lumgraph {

// The store's tables as SCHEMA.md describes them; a change to them is a new
// version, which stores of the old one are refused for.
constexpr int kSchemaVersion = 1;
// What the meta table's "format" row says in every store.
constexpr std::string_view kStoreFormat = "lumgraph-store";

// The statements that make the tables and their indexes, each table's name
// ending in suffix (the PostgreSQL import writes new tables beside a store
// it replaces), every index's too.
std::vector<std::string> TableStatements(const SqlDialect& dialect, std::string_view suffix);
std::vector<std::string> LinkIndexStatements(const SqlDialect& dialect, std::string_view suffix);
std::vector<std::string> ObjectIndexStatements(const SqlDialect& dialect, std::string_view suffix);
// The names of the indexes those make, without the suffix.
std::vector<std::string> IndexNames();

// The meta table's rows: key and value.
using StoreMeta = std::map<std::string, std::string>;
// Throws StoreError, naming the store, unless meta is a store's of this
// schema version.
void CheckStoreMeta(const StoreMeta& meta, const std::string& store);
// meta's number under key (0 when it has none).
std::size_t MetaCount(const StoreMeta& meta, const std::string& key);

}  // namespace lumgraph
