#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "QORJournal.h"
#include "sources/GraphStore.h"

namespace lumgraph {

// How the view names what a journal records (its record ids): an object by
// its first text line, the summary of one side of an object's neighbours
// (0 incoming, otherwise outgoing) by the side and the object's first line.
std::string ObjectRecordId(const SourceObject& object);
std::string SummaryRecordId(int side, const SourceObject& owner);

// The index of journal's first entry whose record id names neither an
// object of graph nor the summary of one; none when every entry's does. An
// entry on no object (a click on the background) names nothing and is kept.
std::optional<std::size_t> FirstEntryNotInGraph(const QORJournal& journal, GraphStore& store);

}  // namespace lumgraph
