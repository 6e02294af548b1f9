#pragma once

#include <string>

namespace lumgraph {

struct ImportOptions {
    std::string graph;
    std::string output;  // an SQLite file, or a postgresql:// or postgres:// URL
    bool replace = false;
};

// Writes the graph (any the tool reads, a store too) into a new store at
// the output, in one transaction (stores/StoreWriter.h): a store already
// there is replaced only with replace. Prints one line with the objects
// and links written; gives the exit status, as the other commands do.
int RunImport(const ImportOptions& options);

}  // namespace lumgraph
