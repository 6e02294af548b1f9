#pragma once

#include <memory>
#include <string>

#include "StoreWriter.h"
#include "sources/GraphStore.h"

namespace lumgraph {

// The graphs the tool's users name, as stores: a postgresql:// or
// postgres:// URL is a PostgresStore; a file that starts as an SQLite
// database does, or any file named .db, is an SqliteStore (a .db file that
// holds no store is an error naming it); anything else is a graph loaded
// whole by LoadNamedGraph (Sources.h) and read through a MemoryStore.
std::unique_ptr<GraphStore> OpenNamedStore(const std::string& name);

// The graph of the same names, whole (the layout command lays out every
// object): a store is read into a SourceGraph.
SourceGraph LoadWholeGraph(const std::string& name);

// A writer of a new store at target: a PostgreSQL URL, else an SQLite file.
// A store (or a file) already there is replaced only when replace is set.
std::unique_ptr<StoreWriter> CreateNamedStore(const std::string& target, bool replace);

}  // namespace lumgraph
