/*
 * Wraps a prepared statement so that it can be run many times with typed parameters. Run binds the
 * values through Bind, steps through the rows and hands each to the reader as a SqliteRow, then
 * resets the statement however it leaves. Lists travel as JSON text in a single parameter, and
 * SQLite errors become a StoreError through Fail.
 */
#include "SqliteStatement.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "sources/GraphStore.h"

namespace lumgraph {

namespace {

// A view of the row the statement stands on, so its values have to be read before the next step.
class SqliteRow final : public SqlRow {
public:
    explicit SqliteRow(sqlite3_stmt* statement) : _Statement(statement) {}

    // The other getters turn NULL into 0 or an empty string, so only this one tells it apart. It
    // has to be asked first, as SQLite leaves a column's type undefined after a conversion.
    bool IsNull(int column) const override { return sqlite3_column_type(_Statement, column) == SQLITE_NULL; }
    std::int64_t Integer(int column) const override { return sqlite3_column_int64(_Statement, column); }
    double Real(int column) const override { return sqlite3_column_double(_Statement, column); }
    std::string Text(int column) const override {
        // Read as a blob with its length, so that zero bytes inside the value are kept.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(_Statement, column));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(_Statement, column)))
                     : std::string();
    }

private:
    sqlite3_stmt* _Statement;
};

// A list goes in as a JSON array, which json_each unpacks.
template <class List>
std::string JsonArray(const List& list, const std::string& store) {
    try {
        // dump throws on a string that is not valid UTF-8.
        return nlohmann::json(list).dump();
    } catch (const nlohmann::json::exception&) {
        throw StoreError(store + ": a name asked for is not UTF-8");
    }
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* database, const std::string& sql, std::string store)
    : _Database(database), _Store(std::move(store)) {
    // The database keeps the error text, which Fail reads. When this throws, the destructor does
    // not run, and a failed prepare leaves no statement to finalize.
    if (sqlite3_prepare_v3(_Database, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &_Statement,
                           nullptr) != SQLITE_OK) {
        Fail();
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(_Statement); }

void SqliteStatement::Fail() const { throw StoreError(_Store + ": " + sqlite3_errmsg(_Database)); }

void SqliteStatement::Bind(int index, const SqlValue& value) {
    int result = SQLITE_OK;
    if (std::holds_alternative<std::nullptr_t>(value)) {
        result = sqlite3_bind_null(_Statement, index);
    } else if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        result = sqlite3_bind_int64(_Statement, index, *integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
        result = sqlite3_bind_double(_Statement, index, *real);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        result = sqlite3_bind_text64(_Statement, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (const auto* bytes = std::get_if<SqlBytes>(&value)) {
        result = sqlite3_bind_blob64(_Statement, index, bytes->bytes.data(), bytes->bytes.size(), SQLITE_TRANSIENT);
    } else if (const auto* integers = std::get_if<std::vector<std::int64_t>>(&value)) {
        // The JSON text dies at the end of this branch; SQLITE_TRANSIENT makes SQLite take its own
        // copy before that.
        const std::string json = JsonArray(*integers, _Store);
        result = sqlite3_bind_text64(_Statement, index, json.data(), json.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else {
        const std::string json = JsonArray(std::get<std::vector<std::string>>(value), _Store);
        result = sqlite3_bind_text64(_Statement, index, json.data(), json.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (result != SQLITE_OK) Fail();
}

void SqliteStatement::Run(const std::vector<SqlValue>& parameters, const RowReader& read) {
    // Set up before the first Bind, so a failed bind or a throwing reader also ends the statement.
    // SQLite refuses to bind one that is still being stepped, and clearing the bindings frees the
    // copied values.
    struct Reset {
        sqlite3_stmt* statement;
        ~Reset() {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    } reset{_Statement};
    // SQLite numbers parameters from 1.
    for (std::size_t i = 0; i < parameters.size(); ++i) Bind(static_cast<int>(i + 1), parameters[i]);
    const SqliteRow row(_Statement);
    for (;;) {
        const int result = sqlite3_step(_Statement);
        if (result == SQLITE_DONE) return;
        if (result != SQLITE_ROW) Fail();
        if (read) read(row);
    }
}

}  // namespace lumgraph
