#include "SqlStatements.h"

namespace lumgraph {

const char* const kObjectColumns = "number, id, name, more_lines, kind, tooltip, width, height, x, y, shape, in_links, "
                                   "out_links, in_count, out_count, rank";

namespace {

// One side of a link seen from the object asked about (near) towards its
// neighbours (far), whose rank orders them.
struct Side {
    const char* near;
    const char* far;
    const char* farRank;
};

constexpr Side kOutgoing{"from_object", "to_object", "to_rank"};
constexpr Side kIncoming{"to_object", "from_object", "from_rank"};

std::string Number(int parameter) { return "$" + std::to_string(parameter); }

// Whether the filter bound from parameter first on (spared, objects, kinds,
// pattern) keeps the object o.
std::string Kept(const SqlDialect& d, int first) {
    return "(o.number = " + Number(first) + " OR NOT (" + d.InList("o.number", first + 1, "bigint") + " OR " +
           d.InList("o.kind", first + 2, "text") + " OR coalesce(" + d.Matches("o.folded", first + 3) + ", FALSE)))";
}

std::string LinksOf(const Side& side) {
    return std::string(" FROM lumgraph_links l WHERE l.") + side.near + " = $1 AND l." + side.far + " < $2";
}

std::string FilteredLinksOf(const Side& side) {
    return std::string(" FROM lumgraph_links l JOIN lumgraph_objects o ON o.number = l.") + side.far + " WHERE l." +
           side.near + " = $1 AND l." + side.far + " < $2";
}

// $1 the object, $2 count, $3 how many, $4 after how many.
std::string Page(const Side& side) {
    return std::string("SELECT DISTINCT l.") + side.farRank + ", l." + side.far + LinksOf(side) + " ORDER BY l." +
           side.farRank + " LIMIT $3 OFFSET $4";
}

// As Page, then the filter from $5 on.
std::string FilteredPage(const Side& side, const SqlDialect& d) {
    return std::string("SELECT DISTINCT l.") + side.farRank + ", l." + side.far + FilteredLinksOf(side) + " AND " +
           Kept(d, 5) + " ORDER BY l." + side.farRank + " LIMIT $3 OFFSET $4";
}

// $1 the object, $2 count, the filter from $3 on.
std::string FilteredCount(const Side& side, const SqlDialect& d) {
    return std::string("SELECT count(DISTINCT l.") + side.farRank + ")" + FilteredLinksOf(side) + " AND " + Kept(d, 3);
}

const char* const kLinkColumns = "SELECT l.number, l.from_object, l.to_object, l.name FROM ";

std::string Text(Statement statement, const SqlDialect& d) {
    const std::string objects = std::string("SELECT ") + kObjectColumns + " FROM lumgraph_objects WHERE ";
    switch (statement) {
        case Statement::Meta: return "SELECT key, value FROM lumgraph_meta";
        case Statement::HasMeta: return d.TableExists();
        // $1 the number.
        case Statement::Object: return objects + "number = $1";
        // $1 the numbers.
        case Statement::Objects: return objects + d.InList("number", 1, "bigint");
        // $1 count.
        case Statement::AllObjects: return objects + "number < $1 ORDER BY number";
        case Statement::AllLinks:
            return kLinkColumns +
                   std::string("lumgraph_links l WHERE from_object < $1 AND to_object < $1 ORDER BY number");
        case Statement::OutgoingPage: return Page(kOutgoing);
        case Statement::IncomingPage: return Page(kIncoming);
        case Statement::OutgoingPageFiltered: return FilteredPage(kOutgoing, d);
        case Statement::IncomingPageFiltered: return FilteredPage(kIncoming, d);
        case Statement::OutgoingCountFiltered: return FilteredCount(kOutgoing, d);
        case Statement::IncomingCountFiltered: return FilteredCount(kIncoming, d);
        // $1 the objects whose links are read, $2 the objects at their other
        // ends. The join runs from the list (CROSS JOIN keeps SQLite's
        // order): each object's links are a range of the index by
        // from_object, and to_object + 0 is no reason to read another
        // object's links by the other index.
        case Statement::LinksFromAmong:
            return kLinkColumns + d.ListTable(1, "bigint", "a") +
                   " CROSS JOIN lumgraph_links l WHERE l.from_object = a.value AND " +
                   d.InList("(l.to_object + 0)", 2, "bigint");
        // $1 the objects whose links are probed, $2 the ranks of the objects
        // at their other ends: a probe of the index per pair.
        case Statement::LinksProbed:
            return d.PairsOf("l.number, l.from_object, l.to_object, l.name", "lumgraph_links l", "l.from_object",
                             "l.to_rank");
        // $1 the id, $2 count.
        case Statement::FindById: return "SELECT number FROM lumgraph_objects WHERE id = $1 AND number < $2";
        // $1 the first line's NaturalKey, $2 count.
        case Statement::FindByKey:
            return "SELECT number FROM lumgraph_objects WHERE nkey = $1 AND number < $2 ORDER BY number LIMIT 1";
        // $1 the folded prefix, $2 TextAfterPrefix of it, $3 count, $4 how many.
        case Statement::NamesInFoldedRange:
            return "SELECT name FROM lumgraph_objects WHERE folded >= $1 AND folded < $2 AND number < $3 LIMIT $4";
        // $1 a key, $2 count.
        case Statement::FirstKeyFrom:
            return "SELECT nkey FROM lumgraph_objects WHERE nkey >= $1 AND number < $2 ORDER BY nkey LIMIT 1";
        // $1 and $2 the keys' range, $3 the folded prefix's characters, $4 the prefix, $5 count, $6 how many.
        case Statement::KeysInGroup:
            return "SELECT DISTINCT nkey FROM lumgraph_objects WHERE nkey >= $1 AND nkey < $2 AND "
                   "substr(folded, 1, $3) = $4 AND number < $5 ORDER BY nkey LIMIT $6";
        // $1 the folded text, $2 count, $3 how many.
        case Statement::KeysContaining:
            return "SELECT DISTINCT nkey FROM lumgraph_objects WHERE " + d.Contains("folded", 1) +
                   " AND number < $2 ORDER BY nkey LIMIT $3";
        // $1 count.
        case Statement::IdsAndNames: return "SELECT number, id, name FROM lumgraph_objects WHERE number < $1";
        case Statement::Kinds: return "SELECT kind, objects FROM lumgraph_kinds ORDER BY kind";
        // $1 the pattern, $2 the kinds left out, $3 count.
        case Statement::CountMatching:
            return "SELECT count(*) FROM lumgraph_objects WHERE " + d.Matches("folded", 1) + " AND NOT " +
                   d.InList("kind", 2, "text") + " AND number < $3";
        // $1 the kinds, $2 count.
        case Statement::CountOfKinds:
            return "SELECT count(*) FROM lumgraph_objects WHERE " + d.InList("kind", 1, "text") + " AND number < $2";
    }
    return {};
}

}  // namespace

std::string StatementText(Statement statement, const SqlDialect& dialect) {
    return dialect.Finished(Text(statement, dialect));
}

}  // namespace lumgraph
