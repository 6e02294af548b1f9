#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "sources/StoreContract.h"

namespace lumgraph::test {

// Where a test may write a new store: fresh() gives a name (a file's path,
// a database's URL) that holds nothing yet, for as long as the test program
// runs.
struct StoreTarget {
    std::string name;
    std::function<std::string()> fresh;
};

inline void PrintTo(const StoreTarget& target, std::ostream* out) { *out << target.name; }

inline std::string StoreTargetName(const ::testing::TestParamInfo<StoreTarget>& info) { return info.param.name; }

// SQLite files in a folder of the test program's.
StoreTarget SqliteTarget();

// Imports graph into a store at target, as `lumgraph import` does.
void Import(const SourceGraph& graph, const std::string& target, bool replace);

// Starts an import of 20,000 objects and links into target in a child
// process and kills it half-way, before its commit.
void KillAnImportHalfWay(const std::string& target);

// The contract's maker for a target: the graph imported into a fresh name,
// opened as the tool opens stores.
StoreMaker MakerOf(const StoreTarget& target);

}  // namespace lumgraph::test
