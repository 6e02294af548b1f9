/*
 * Stops a replay early by looking up the journal's first entry whose object the graph lacks and
 * reporting it by line.
 */
#include "JournalCheck.h"

#include "ToolSupport.h"
#include "module/RecordIds.h"

namespace lumgraph {

void CheckJournalObjects(const QORJournal& journal, const std::string& journalName, GraphStore& graph,
                         const std::string& graphName) {
    const std::optional<std::size_t> missing = FirstEntryNotInGraph(journal, graph);
    if (!missing) return;
    // Line 1 is the journal's header.
    const std::size_t line = *missing + 2;
    throw UsageError(journalName + ": line " + std::to_string(line) + ": \"" +
                     journal.GetEntries()[*missing].RecordId.ConvertToChar() + "\" is not in the graph " +
                     (graphName.empty() ? "@sample" : graphName) + "; was the journal recorded on another graph?");
}

}  // namespace lumgraph
