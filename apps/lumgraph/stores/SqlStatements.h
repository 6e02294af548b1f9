#pragma once

#include <string>

#include "SqlDialect.h"

namespace lumgraph {

// The statements a store runs; SqlStatements.cpp gives each one's text and
// parameters. "count" is the number of objects the store had when it was
// opened: none numbered from there on is read.
enum class Statement {
    Meta,
    HasMeta,
    Object,
    Objects,
    AllObjects,
    AllLinks,
    OutgoingPage,
    IncomingPage,
    OutgoingPageFiltered,
    IncomingPageFiltered,
    OutgoingCountFiltered,
    IncomingCountFiltered,
    LinksFromAmong,
    LinksProbed,
    FindById,
    FindByKey,
    NamesInFoldedRange,
    FirstKeyFrom,
    KeysInGroup,
    KeysContaining,
    IdsAndNames,
    Kinds,
    CountMatching,
    CountOfKinds,
};

// The number of statements, for a connection's table of prepared ones.
constexpr int kStatementCount = static_cast<int>(Statement::CountOfKinds) + 1;

// The statement's text in dialect.
std::string StatementText(Statement statement, const SqlDialect& dialect);

// The columns of an object that Object, Objects and AllObjects give, in
// order (ObjectColumns.h reads them).
extern const char* const kObjectColumns;

}  // namespace lumgraph
