/*
 * Copies a graph into a new store by loading it whole, streaming it through a StoreWriter and
 * committing.
 */
#include "ImportCommand.h"

#include <iostream>

#include "ToolSupport.h"
#include "stores/NamedStores.h"

namespace lumgraph {

int RunImport(const ImportOptions& options) {
    return Guarded([&] {
        // Loaded before the writer is created, so a graph that fails to load never touches the
        // output.
        const SourceGraph graph = LoadWholeGraph(options.graph);
        const std::unique_ptr<StoreWriter> writer = CreateNamedStore(options.output, options.replace);
        WriteGraph(graph, *writer);
        writer->Commit();
        std::cout << "imported " << writer->ObjectCount() << " objects and " << writer->LinkCount() << " links into "
                  << writer->Target() << "\n";
    });
}

}  // namespace lumgraph
