#include "StoreTargets.h"

#include "TempFiles.h"
#include "stores/NamedStores.h"

namespace lumgraph::test {

StoreTarget SqliteTarget() {
    return {"Sqlite", [] {
                static TempFiles files;
                static int count = 0;
                return files.PathOf("store" + std::to_string(++count) + ".db");
            }};
}

void Import(const SourceGraph& graph, const std::string& target, bool replace) {
    const std::unique_ptr<StoreWriter> writer = CreateNamedStore(target, replace);
    WriteGraph(graph, *writer);
    writer->Commit();
}

StoreMaker MakerOf(const StoreTarget& target) {
    return {target.name, [target](const SourceGraph& graph) {
                const std::string name = target.fresh();
                Import(graph, name, false);
                return OpenNamedStore(name);
            }};
}

}  // namespace lumgraph::test
