/*
 * Generates the SQL that creates a store's tables and indexes, and checks the meta rows that say
 * what a store is. Column types and the form of an index's column list come from the dialect, so
 * one description serves each database. Tables and indexes are separate calls, which lets an
 * importer fill a table before it is indexed. The two index arrays feed both the CREATE statements
 * and IndexNames, which keeps the names in step.
 */
#include "StoreSchema.h"

#include <charconv>

#include "sources/GraphStore.h"

namespace lumgraph {

std::vector<std::string> TableStatements(const SqlDialect& d, std::string_view suffix) {
    const std::string integer(d.IntegerType());
    const std::string real(d.RealType());
    const std::string text(d.TextType());
    const std::string bytes(d.BytesType());
    const std::string end(suffix);
    // The order of columns is part of the contract: SqliteWriter::Finish inserts into the object
    // and link tables by position. A column added or moved here has to be added or moved there.
    return {
        "CREATE TABLE lumgraph_meta" + end + " (key " + text + " PRIMARY KEY, value " + text + " NOT NULL)",
        "CREATE TABLE lumgraph_kinds" + end + " (kind " + text + " PRIMARY KEY, objects " + integer + " NOT NULL)",
        "CREATE TABLE lumgraph_objects" + end + " (number " + integer + " PRIMARY KEY, id " + text +
            " NOT NULL, name " + text + " NOT NULL, more_lines " + text + ", kind " + text + " NOT NULL, tooltip " +
            text + " NOT NULL, width " + real + ", height " + real + ", x " + real + ", y " + real + ", shape " + text +
            " NOT NULL, folded " + text + " NOT NULL, nkey " + bytes + " NOT NULL, in_links " + integer +
            " NOT NULL, out_links " + integer + " NOT NULL, in_count " + integer + " NOT NULL, out_count " + integer +
            " NOT NULL, rank " + integer + " NOT NULL)",
        "CREATE TABLE lumgraph_links" + end + " (number " + integer + " PRIMARY KEY, from_object " + integer +
            " NOT NULL, to_object " + integer + " NOT NULL, name " + text + " NOT NULL, from_rank " + integer +
            " NOT NULL, to_rank " + integer + " NOT NULL)",
    };
}

namespace {

// One index as data; the dialect decides how columns and held become SQL. An empty held means
// there is nothing beyond the ordered columns.
struct Index {
    const char* name;
    const char* table;
    const char* columns;
    const char* held;  // columns the index holds without being ordered by them
    bool unique;
};

// The link indexes make each side's neighbours a range in rank order, and
// hold what a link is, so that the links among shown objects are read from
// them alone; the object indexes find ids, folded prefixes and names in
// natural order.
constexpr Index kLinkIndexes[] = {
    {"lumgraph_links_from", "lumgraph_links", "from_object, to_rank, to_object", "number, name", false},
    {"lumgraph_links_to", "lumgraph_links", "to_object, from_rank, from_object", "", false},
};
constexpr Index kObjectIndexes[] = {
    {"lumgraph_objects_id", "lumgraph_objects", "id", "", true},
    {"lumgraph_objects_folded", "lumgraph_objects", "folded", "", false},
    {"lumgraph_objects_order", "lumgraph_objects", "nkey, folded", "number", false},
};

template <std::size_t Count>
std::vector<std::string> Statements(const SqlDialect& d, const Index (&indexes)[Count], std::string_view suffix) {
    std::vector<std::string> statements;
    for (const Index& index : indexes) {
        // The suffix goes on the index and its table alike. With "_new" and SQLite's dialect the
        // first object index reads CREATE UNIQUE INDEX lumgraph_objects_id_new ON
        // lumgraph_objects_new (id).
        statements.push_back(std::string("CREATE ") + (index.unique ? "UNIQUE " : "") + "INDEX " + index.name +
                             std::string(suffix) + " ON " + index.table + std::string(suffix) + " " +
                             d.IndexColumns(index.columns, index.held));
    }
    return statements;
}

}  // namespace

std::vector<std::string> LinkIndexStatements(const SqlDialect& dialect, std::string_view suffix) {
    return Statements(dialect, kLinkIndexes, suffix);
}

std::vector<std::string> ObjectIndexStatements(const SqlDialect& dialect, std::string_view suffix) {
    return Statements(dialect, kObjectIndexes, suffix);
}

// Link indexes first, then object indexes; a further array would have to be added here by hand.
std::vector<std::string> IndexNames() {
    std::vector<std::string> names;
    for (const Index& index : kLinkIndexes) names.emplace_back(index.name);
    for (const Index& index : kObjectIndexes) names.emplace_back(index.name);
    return names;
}

void CheckStoreMeta(const StoreMeta& meta, const std::string& store) {
    const auto format = meta.find("format");
    // Tested before the version, so a database of another kind is told that it is no store rather
    // than that its version is wrong.
    if (format == meta.end() || format->second != kStoreFormat) {
        throw StoreError(store + ": not a lumgraph store (its lumgraph_meta table does not name the format)");
    }
    const auto version = meta.find("schema_version");
    const std::string found = version == meta.end() ? "none" : version->second;
    // Compared as text: "1" passes, while "01" does not. A missing row is reported as version
    // none.
    if (found != std::to_string(kSchemaVersion)) {
        throw StoreError(store + ": a lumgraph store of schema version " + found + "; this lumgraph reads version " +
                         std::to_string(kSchemaVersion));
    }
}

std::size_t MetaCount(const StoreMeta& meta, const std::string& key) {
    const auto found = meta.find(key);
    std::size_t count = 0;
    // Reads the leading digits: "12x" gives 12. Text without any, a minus sign or a number too
    // large for size_t leaves count at 0, so a caller cannot tell these from a stored 0.
    if (found != meta.end()) std::from_chars(found->second.data(), found->second.data() + found->second.size(), count);
    return count;
}

}  // namespace lumgraph
