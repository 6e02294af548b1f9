#pragma once

#include <cstddef>
#include <vector>

#include "SqlConnection.h"
#include "StoredObject.h"

namespace lumgraph {

// How an object's fields become its row's columns (SCHEMA.md), and back.

// The row of kObjectColumns (SqlStatements.h): its number, and the object.
std::size_t NumberOf(const SqlRow& row);
StoredObject ReadStoredObject(const SqlRow& row);

// The columns an import writes for an object, in the order of
// kImportedObjectColumns; the counts and the rank come once every link is in.
// Empty lines become the id, as SourceGraphBuilder makes them. Throws
// StoreError (naming store) when the lines after the first are not UTF-8,
// which their JSON array must be.
std::vector<SqlValue> ImportedObjectValues(std::size_t number, const SourceObject& object, const std::string& store);
extern const char* const kImportedObjectColumns;

}  // namespace lumgraph
