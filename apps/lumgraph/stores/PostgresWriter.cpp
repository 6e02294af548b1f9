/*
 * Imports a graph by copying its rows into temporary tables and building the store from them with
 * SQL. The constructor opens the transaction, takes the import lock and creates the tables;
 * writing an object or a link appends to one shared buffer, sent in pieces; Finish checks, counts
 * and ranks the rows, then swaps the tables in and commits. A connection runs one copy at a time,
 * so CopyInto must come before any row is buffered and must end the last copy before other SQL
 * runs.
 */
#include "PostgresWriter.h"

#include <charconv>

#include "ObjectColumns.h"
#include "StoreSchema.h"
#include "StoreUrl.h"
#include "sources/GraphStore.h"

namespace lumgraph {

namespace {

// Rows are sent to the server in pieces of about this many bytes.
constexpr std::size_t kCopyPiece = 1 << 20;
// What the new tables' names end in until they take the store's.
constexpr std::string_view kNew = "_importing";
constexpr const char* kTables[] = {"lumgraph_meta", "lumgraph_kinds", "lumgraph_objects", "lumgraph_links"};

// A value in COPY's text format.
void AppendCopied(std::string& rows, const SqlValue& value) {
    if (std::holds_alternative<std::nullptr_t>(value)) {
        // Backslashes in texts are doubled, so a text that reads \N cannot be mistaken for this
        // NULL mark.
        rows += "\\N";
    } else if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        rows += std::to_string(*integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
        char text[32];
        rows.append(text, std::to_chars(text, text + sizeof text, *real).ptr);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        // A bare tab would end the column and a bare newline the row.
        for (const char c : *text) {
            switch (c) {
                case '\\': rows += "\\\\"; break;
                case '\n': rows += "\\n"; break;
                case '\r': rows += "\\r"; break;
                case '\t': rows += "\\t"; break;
                default: rows += c;
            }
        }
    } else {
        // bytea's hex input, its backslash escaped for COPY.
        constexpr char kHex[] = "0123456789abcdef";
        // The bytes 1F 0A are sent as \\x1f0a, which COPY reads as \x1f0a. A list value has no
        // form here, and std::get throws on it.
        rows += "\\\\x";
        for (const char c : std::get<SqlBytes>(value).bytes) {
            rows += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            rows += kHex[static_cast<unsigned char>(c) & 0xF];
        }
    }
}

void AppendRow(std::string& rows, const std::vector<SqlValue>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) rows += '\t';
        AppendCopied(rows, values[i]);
    }
    rows += '\n';
}

}  // namespace

PostgresWriter::PostgresWriter(const std::string& url, bool replace)
    : StoreWriter(RedactedUrl(url)), _Connection(std::make_unique<PostgresConnection>(url)), _Replace(replace) {
    PostgresConnection& c = *_Connection;
    c.Execute("BEGIN");
    // The lock lasts until the transaction ends. It is taken before the check below, so an import
    // that had to wait sees the store the earlier one committed.
    c.Execute("SELECT pg_advisory_xact_lock(hashtext('lumgraph store import'))");
    bool present = false;
    c.Execute("SELECT 1 WHERE to_regclass('lumgraph_meta') IS NOT NULL", {}, [&](const SqlRow&) { present = true; });
    if (present && !replace) {
        throw StoreError(Target() + ": the database holds a lumgraph store; an import replaces it only when asked to "
                                    "(--replace)");
    }
    // LOCAL ends both settings with the transaction. The first helps the index builds, the second
    // the sorts and joins in Finish.
    c.Execute("SET LOCAL maintenance_work_mem = '256MB'");
    c.Execute("SET LOCAL work_mem = '256MB'");
    // The columns bear the names in kImportedObjectColumns, which the COPY lists. There is no
    // unique constraint on the id; Finish looks for duplicates itself.
    c.Execute(
        "CREATE TEMP TABLE import_objects (number bigint, id text COLLATE \"C\", name text COLLATE \"C\", "
        "more_lines text, kind text COLLATE \"C\", tooltip text, width double precision, height double precision, "
        "x double precision, y double precision, shape text, folded text COLLATE \"C\", nkey bytea) ON COMMIT DROP");
    c.Execute("CREATE TEMP TABLE import_links (number bigint, from_object bigint, to_object bigint, name text) "
              "ON COMMIT DROP");
    for (const std::string& statement : TableStatements(PostgresDialect(), kNew)) c.Execute(statement);
}

void PostgresWriter::Flush() {
    if (_Rows.empty()) return;
    _Connection->Copy(_Rows);
    _Rows.clear();
}

void PostgresWriter::CopyInto(Copying table) {
    if (table == _Copying) return;
    // The buffer does not say which table its rows belong to, so it must be emptied before the
    // copy changes. Returning to a table later starts another COPY that adds to it.
    if (_Copying != Copying::Nothing) {
        Flush();
        _Connection->EndCopy();
    }
    _Copying = table;
    if (table == Copying::Objects) {
        _Connection->StartCopy(std::string("COPY import_objects (") + kImportedObjectColumns + ") FROM STDIN");
    } else if (table == Copying::Links) {
        _Connection->StartCopy("COPY import_links (number, from_object, to_object, name) FROM STDIN");
    }
}

void PostgresWriter::WriteObject(std::size_t number, const SourceObject& object) {
    CopyInto(Copying::Objects);
    AppendRow(_Rows, ImportedObjectValues(number, object, Target()));
    if (_Rows.size() >= kCopyPiece) Flush();
}

void PostgresWriter::WriteLink(std::size_t number, std::size_t from, std::size_t to, std::string_view name) {
    CopyInto(Copying::Links);
    AppendRow(_Rows, {static_cast<std::int64_t>(number), static_cast<std::int64_t>(from), static_cast<std::int64_t>(to),
                      std::string(name)});
    if (_Rows.size() >= kCopyPiece) Flush();
}

void PostgresWriter::Finish(const std::string& direction) {
    PostgresConnection& c = *_Connection;
    // Sends the last rows, fewer than a full piece, and leaves copy mode, without which no
    // statement below could run.
    CopyInto(Copying::Nothing);
    std::optional<std::string> twice;
    // Looking for a repeated id first lets the error name it.
    c.Execute("SELECT id FROM import_objects GROUP BY id HAVING count(*) > 1 LIMIT 1", {},
              [&](const SqlRow& row) { twice = row.Text(0); });
    if (twice) throw StoreError(Target() + ": two objects have the id \"" + *twice + "\"");
    const std::string end(kNew);
    // Counts each object's links and its distinct neighbours, once per direction. Three links from
    // 1 to 2 and one from 3 to 2 give object 2 four incoming links from two objects.
    for (const char* side : {"in", "out"}) {
        const bool in = side == std::string_view("in");
        c.Execute(std::string("CREATE TEMP TABLE import_") + side + " ON COMMIT DROP AS SELECT " +
                  (in ? "to_object" : "from_object") + " AS number, count(*) AS links, count(DISTINCT " +
                  (in ? "from_object" : "to_object") + ") AS objects FROM import_links GROUP BY 1");
    }
    // Temporary tables have no statistics until asked, and the joins below
    // need them.
    c.Execute("ANALYZE import_objects, import_links, import_in, import_out");
    // The left joins keep objects without links, whose counts become 0. Ranks start at 0 with the
    // most links, and ties go by natural key, then number: totals 5, 9, 5 rank the 9 as 0 and the
    // others as 1 and 2. No columns are named, so the order must be the table's own.
    c.Execute("INSERT INTO lumgraph_objects" + end +
              " SELECT o.number, o.id, o.name, o.more_lines, o.kind, "
              "o.tooltip, o.width, o.height, o.x, o.y, o.shape, o.folded, o.nkey, coalesce(i.links, 0), "
              "coalesce(t.links, 0), coalesce(i.objects, 0), coalesce(t.objects, 0), row_number() OVER (ORDER BY "
              "coalesce(i.links, 0) + coalesce(t.links, 0) DESC, o.nkey, o.number) - 1 FROM import_objects o "
              "LEFT JOIN import_in i ON i.number = o.number LEFT JOIN import_out t ON t.number = o.number");
    // Each link carries the ranks of both its ends. They exist only in the new objects table,
    // which must therefore be filled first.
    c.Execute("INSERT INTO lumgraph_links" + end +
              " SELECT l.number, l.from_object, l.to_object, l.name, f.rank, "
              "t.rank FROM import_links l JOIN lumgraph_objects" +
              end +
              " f ON f.number = l.from_object JOIN "
              "lumgraph_objects" +
              end + " t ON t.number = l.to_object ORDER BY l.number");
    c.Execute("INSERT INTO lumgraph_kinds" + end + " SELECT kind, count(*) FROM lumgraph_objects" + end +
              " GROUP BY kind");
    const auto meta = MetaRows(direction);
    for (const auto& [key, value] : meta) {
        c.Execute("INSERT INTO lumgraph_meta" + end + " (key, value) VALUES ($1, $2)", {key, value});
    }
    // Indexes are built once the rows are in, which costs less than updating them row by row.
    for (const std::string& statement : LinkIndexStatements(PostgresDialect(), end)) c.Execute(statement);
    for (const std::string& statement : ObjectIndexStatements(PostgresDialect(), end)) c.Execute(statement);
    // The old store goes only now, so that it is read until the new one is
    // complete; then the new tables and indexes take its names.
    if (_Replace) {
        std::string tables;
        for (const char* table : kTables) tables += std::string(tables.empty() ? "" : ", ") + table;
        // IF EXISTS lets replace be set for a database that holds no store yet.
        c.Execute("DROP TABLE IF EXISTS " + tables);
    }
    // The old names must be free by now. lumgraph_links_importing becomes lumgraph_links and its
    // key index lumgraph_links_pkey, which also frees the _importing names for the next import.
    for (const char* table : kTables) {
        c.Execute(std::string("ALTER TABLE ") + table + end + " RENAME TO " + table);
        c.Execute(std::string("ALTER INDEX ") + table + end + "_pkey RENAME TO " + table + "_pkey");
    }
    for (const std::string& index : IndexNames()) c.Execute("ALTER INDEX " + index + end + " RENAME TO " + index);
    // VACUUM cannot run inside a transaction, so the commit comes first; if the VACUUM then fails,
    // the new store is already in place.
    c.Execute("COMMIT");
    // Index-only scans need the visibility map that VACUUM makes.
    c.Execute("VACUUM (ANALYZE) lumgraph_objects, lumgraph_links, lumgraph_kinds, lumgraph_meta");
}

}  // namespace lumgraph
