#pragma once

#include <string>

#include "QORJournal.h"
#include "sources/GraphStore.h"

namespace lumgraph {

// Refuses, with a UsageError naming journalName, the line and the object,
// a journal with an entry on an object graph (loaded from graphName) does
// not hold: played there, its clicks would land on nothing.
void CheckJournalObjects(const QORJournal& journal, const std::string& journalName, GraphStore& graph,
                         const std::string& graphName);

}  // namespace lumgraph
