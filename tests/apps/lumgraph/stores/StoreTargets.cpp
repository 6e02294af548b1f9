#include "StoreTargets.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>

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

void KillAnImportHalfWay(const std::string& target) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::unique_ptr<StoreWriter> writer = CreateNamedStore(target, false);
        for (std::size_t i = 0; i < 20000; ++i) writer->AddObject({"n" + std::to_string(i), {}, "", ""});
        for (std::size_t i = 0; i < 20000; ++i) writer->AddLink(i, (i * 7) % 20000, "");
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

}  // namespace lumgraph::test
