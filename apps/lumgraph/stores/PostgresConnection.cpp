/*
 * Runs SQL over one libpq connection and hands result rows to a callback. Run prepares a statement
 * at its first use, Execute sends its text each time; both bind values through Bound and go
 * through Exchange, which reads all results before an error is thrown by Fail. Run first renews a
 * dropped connection, but Execute and the copy calls use the connection as it is, so a transaction
 * is not carried on in a new session. A copy goes StartCopy, then Copy as often as needed, then
 * EndCopy.
 */
#include "PostgresConnection.h"

#include <charconv>
#include <cstdlib>
#include <exception>
#include <memory>

#include "Libpq.h"
#include "NameKeys.h"
#include "StoreUrl.h"
#include "sources/GraphStore.h"

namespace lumgraph {

namespace {

// libpq waits for an answer without end unless told; a server that does not
// answer fails the call after this many seconds (the URL's connect_timeout
// or PGCONNECT_TIMEOUT wins).
constexpr const char* kConnectSeconds = "10";
// PostgreSQL's number for bytea, whose values come back escaped.
constexpr unsigned kByteaType = 17;

// Expressions, names and types are pasted into the SQL as given, so they must be SQL already;
// values travel only as numbered parameters.
class Postgres final : public SqlDialect {
public:
    std::string Finished(std::string sql) const override { return sql; }
    // One array parameter stands for a list of any length, so one prepared text serves them all.
    // InList("id", 2, "text") gives id = ANY($2::text[]); an empty array matches no row.
    std::string InList(std::string_view expression, int parameter, std::string_view type) const override {
        return std::string(expression) + " = ANY($" + std::to_string(parameter) + "::" + std::string(type) + "[])";
    }
    std::string ListTable(int parameter, std::string_view type, std::string_view alias) const override {
        // The list becomes a table with one column called value: type bigint and alias w give
        // unnest($1::bigint[]) AS w (value).
        return "unnest($" + std::to_string(parameter) + "::" + std::string(type) + "[]) AS " + std::string(alias) +
               " (value)";
    }
    // Arrays on both of a B-tree's first columns: it probes each pair. A
    // join from the lists is planned by the average row, not a hub's.
    std::string PairsOf(std::string_view columns, std::string_view table, std::string_view first,
                        std::string_view second) const override {
        // This matches every combination of the two lists, not their elements in step: firsts 1, 2
        // and seconds 5, 6 ask for four pairs. The lists are fixed as parameters 1 and 2.
        return "SELECT " + std::string(columns) + " FROM " + std::string(table) + " WHERE " + std::string(first) +
               " = ANY($1::bigint[]) AND " + std::string(second) + " = ANY($2::bigint[])";
    }
    std::string Contains(std::string_view expression, int parameter) const override {
        // strpos takes the text literally, so % and _ need no escape here. An empty text is found
        // at 1 and so matches every value that is not NULL.
        return "strpos(" + std::string(expression) + ", $" + std::to_string(parameter) + ") > 0";
    }
    std::string Matches(std::string_view expression, int parameter) const override {
        return std::string(expression) + " LIKE $" + std::to_string(parameter);
    }
    // LIKE's own characters, and its escape, stand for themselves.
    std::string Pattern(std::string_view glob) const override {
        std::string pattern;
        // Folding comes before the translation, so the pattern suits a column of folded names. If
        // folding leaves a_*? as it is, the result is a\_%_, where only the last two characters
        // are wildcards.
        for (const char c : FoldedName(glob)) {
            if (c == '*')
                pattern += '%';
            else if (c == '?')
                pattern += '_';
            else if (c == '%' || c == '_' || c == '\\')
                pattern += std::string("\\") + c;
            else
                pattern += c;
        }
        return pattern;
    }
    std::string IndexColumns(std::string_view ordered, std::string_view held) const override {
        // Held columns are stored in the index without being part of its order, so a query can
        // read them there without visiting the table.
        return "(" + std::string(ordered) + ")" + (held.empty() ? "" : " INCLUDE (" + std::string(held) + ")");
    }
    // to_regclass gives NULL for an unknown name instead of an error, so the answer is one row or
    // none.
    std::string TableExists() const override { return "SELECT 1 WHERE to_regclass($1::text) IS NOT NULL"; }
    std::string_view IntegerType() const override { return "bigint"; }
    std::string_view RealType() const override { return "double precision"; }
    // The C collation compares bytes, so the order does not depend on the database's locale.
    std::string_view TextType() const override { return "text COLLATE \"C\""; }
    std::string_view BytesType() const override { return "bytea"; }
};

// An array literal: elements quoted, their quotes and backslashes escaped.
std::string ArrayLiteral(const std::vector<std::string>& texts) {
    // Quoting each element keeps commas, braces, empty texts and the word NULL as plain text. The
    // texts a"b and an empty one give {"a\"b",""}.
    std::string literal = "{";
    for (const std::string& text : texts) {
        if (literal.size() > 1) literal += ',';
        literal += '"';
        for (const char c : text) {
            if (c == '"' || c == '\\') literal += '\\';
            literal += c;
        }
        literal += '"';
    }
    return literal + "}";
}

std::string ArrayLiteral(const std::vector<std::int64_t>& integers) {
    std::string literal = "{";
    for (const std::int64_t integer : integers) {
        if (literal.size() > 1) literal += ',';
        literal += std::to_string(integer);
    }
    return literal + "}";
}

std::string RealText(double real) {
    char text[32];
    // to_chars writes the shortest text that reads back as the same double, whatever the locale;
    // even the longest such text fits in 32 characters.
    const auto end = std::to_chars(text, text + sizeof text, real).ptr;
    return std::string(text, end);
}

// The parameters as libpq takes them: text, but bytes in binary.
struct Bound {
    explicit Bound(const std::vector<SqlValue>& parameters) {
        texts.reserve(parameters.size());
        for (const SqlValue& value : parameters) {
            bool binary = false;
            bool null = false;
            if (std::holds_alternative<std::nullptr_t>(value)) {
                null = true;
                // An empty text holds the NULL's place, so that the vectors keep the same index
                // for the same parameter.
                texts.emplace_back();
            } else if (const auto* integer = std::get_if<std::int64_t>(&value)) {
                texts.push_back(std::to_string(*integer));
            } else if (const auto* real = std::get_if<double>(&value)) {
                texts.push_back(RealText(*real));
            } else if (const auto* text = std::get_if<std::string>(&value)) {
                texts.push_back(*text);
            } else if (const auto* bytes = std::get_if<SqlBytes>(&value)) {
                binary = true;
                texts.push_back(bytes->bytes);
            } else if (const auto* integers = std::get_if<std::vector<std::int64_t>>(&value)) {
                texts.push_back(ArrayLiteral(*integers));
            } else {
                texts.push_back(ArrayLiteral(std::get<std::vector<std::string>>(value)));
            }
            nulls.push_back(null);
            formats.push_back(binary ? 1 : 0);
        }
        // Pointers are taken only when texts is complete. A string that moves may take its
        // characters with it, which would leave an earlier pointer dangling.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            values.push_back(nulls[i] ? nullptr : texts[i].c_str());
            // libpq ignores the length of a text or NULL parameter but needs it for a binary one,
            // whose bytes may include zeros.
            lengths.push_back(static_cast<int>(texts[i].size()));
        }
    }
    int Count() const { return static_cast<int>(values.size()); }

    std::vector<std::string> texts;
    std::vector<bool> nulls;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
};

class PostgresRow final : public SqlRow {
public:
    // The row borrows the result, which Exchange frees after the callback, so a reader must copy
    // what it keeps. In single-row mode the row is number 0 of its own result.
    explicit PostgresRow(const PGresult* result) : _Result(result) {}

    bool IsNull(int column) const override { return LoadLibpq().getisnull(_Result, 0, column) != 0; }
    // SQL NULL arrives as empty text and reads as 0, here and in Real; a caller that must tell
    // them apart asks IsNull first.
    std::int64_t Integer(int column) const override {
        std::int64_t integer = 0;
        const std::string_view text = Value(column);
        std::from_chars(text.data(), text.data() + text.size(), integer);
        return integer;
    }
    double Real(int column) const override {
        double real = 0.0;
        const std::string_view text = Value(column);
        std::from_chars(text.data(), text.data() + text.size(), real);
        return real;
    }
    std::string Text(int column) const override {
        if (LoadLibpq().ftype(_Result, column) != kByteaType) return std::string(Value(column));
        std::size_t length = 0;
        unsigned char* bytes = LoadLibpq().unescapeBytea(
            reinterpret_cast<const unsigned char*>(LoadLibpq().getvalue(_Result, 0, column)), &length);
        // libpq returns null here only when memory runs out.
        if (!bytes) throw std::bad_alloc();
        std::string text(reinterpret_cast<const char*>(bytes), length);
        // The buffer was allocated by libpq, so libpq has to free it.
        LoadLibpq().freemem(bytes);
        return text;
    }

private:
    std::string_view Value(int column) const {
        return {LoadLibpq().getvalue(_Result, 0, column),
                static_cast<std::size_t>(LoadLibpq().getlength(_Result, 0, column))};
    }

    const PGresult* _Result;
};

// The statement's own error is preferred to the connection's general message. The detail follows
// in brackets: duplicate key and Key (id)=(7) exists give duplicate key (Key (id)=(7) exists).
std::string ResultProblem(const PGresult* result, pg_conn* connection) {
    const char* primary = result ? LoadLibpq().resultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    std::string problem = primary ? primary : LoadLibpq().errorMessage(connection);
    while (!problem.empty() && (problem.back() == '\n' || problem.back() == ' ')) problem.pop_back();
    if (const char* detail = result ? LoadLibpq().resultErrorField(result, PG_DIAG_MESSAGE_DETAIL) : nullptr) {
        problem += std::string(" (") + detail + ")";
    }
    return problem;
}

struct ResultFree {
    void operator()(PGresult* result) const { LoadLibpq().clear(result); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

}  // namespace

const SqlDialect& PostgresDialect() {
    static const Postgres dialect;
    return dialect;
}

// _Name is made from _Url, which must therefore stay declared before it.
PostgresConnection::PostgresConnection(std::string url) : _Url(std::move(url)), _Name(RedactedUrl(_Url)) { Connect(); }

PostgresConnection::~PostgresConnection() {
    if (_Connection) LoadLibpq().finish(_Connection);
}

const SqlDialect& PostgresConnection::Dialect() const { return PostgresDialect(); }

void PostgresConnection::Fail(const std::string& problem) {
    // libpq's text may repeat parts of the URL, so it is cleaned before it enters any exception.
    const std::string message = WithoutSecrets(problem, _Url);
    if (LoadLibpq().status(_Connection) == CONNECTION_BAD) {
        throw StoreError(_Name + ": the connection to the database was lost (" + message +
                         "); the next call connects again");
    }
    throw StoreError(_Name + ": " + message);
}

void PostgresConnection::Connect() {
    if (_Connection) LoadLibpq().finish(_Connection);
    // Prepared statements live in the server's session. Flags kept from the old one would make Run
    // call names the new session does not know.
    _Prepared.fill(false);
    std::vector<const char*> keys{"application_name"};
    std::vector<const char*> values{"lumgraph"};
    // A keyword given here would override the environment variable, so it is left out when that is
    // set.
    if (!std::getenv("PGCONNECT_TIMEOUT")) {
        keys.push_back("connect_timeout");
        values.push_back(kConnectSeconds);
    }
    // Expanded last, so that what the URL says wins.
    keys.push_back("dbname");
    values.push_back(_Url.c_str());
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The last argument tells libpq to expand dbname as a connection URL; with 0 the whole URL
    // would be taken for a database name.
    _Connection = LoadLibpq().connectdbParams(keys.data(), values.data(), 1);
    if (!_Connection) throw std::bad_alloc();
    if (LoadLibpq().status(_Connection) != CONNECTION_OK) {
        std::string problem = WithoutSecrets(LoadLibpq().errorMessage(_Connection), _Url);
        while (!problem.empty() && (problem.back() == '\n' || problem.back() == ' ')) problem.pop_back();
        // A constructor that throws runs no destructor, so the failed connection is released here.
        // The null pointer makes a later Renew connect anew.
        LoadLibpq().finish(_Connection);
        _Connection = nullptr;
        throw StoreError(_Name + ": cannot connect: " + problem);
    }
    Connected();
}

// The server's notices (a DROP ... IF EXISTS that found nothing) are not
// the tool's to print; numbers come back exact, and each statement is
// planned for its own values (a hub's neighbours and a leaf's want other
// plans).
void PostgresConnection::Connected() {
    LoadLibpq().setNoticeProcessor(
        _Connection, [](void*, const char*) {}, nullptr);
    if (LoadLibpq().setClientEncoding(_Connection, "UTF8") != 0) Fail(LoadLibpq().errorMessage(_Connection));
    Execute("SET extra_float_digits = 3");
    Execute("SET plan_cache_mode = force_custom_plan");
}

void PostgresConnection::Renew() {
    // This looks only at the status libpq already has and sends nothing, so a connection that
    // dropped while idle can still pass and fail in the call that follows.
    if (!_Connection || LoadLibpq().status(_Connection) == CONNECTION_BAD) Connect();
}

template <class Send>
void PostgresConnection::Exchange(const Send& send, const RowReader& read) {
    if (!send()) Fail(LoadLibpq().errorMessage(_Connection));
    // The mode must be set after the send and before the first result is fetched. Without it libpq
    // would gather the whole answer in memory before the first row is read.
    if (read && !LoadLibpq().setSingleRowMode(_Connection)) Fail(LoadLibpq().errorMessage(_Connection));
    std::exception_ptr thrown;
    std::string problem;
    // Every result is read, also after a failure, so that the connection is
    // ready for the next statement.
    while (Result result{LoadLibpq().getResult(_Connection)}) {
        const ExecStatusType status = LoadLibpq().resultStatus(result.get());
        if (status == PGRES_SINGLE_TUPLE) {
            // After a failure the remaining rows are fetched but no longer given to the reader.
            if (thrown || !problem.empty()) continue;
            try {
                read(PostgresRow(result.get()));
            } catch (...) {
                // The reader's exception waits until the results are drained; leaving now would
                // keep the connection busy for the next statement.
                thrown = std::current_exception();
            }
        } else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && problem.empty()) {
            // Only the first problem is kept. A statement can fail after some rows were delivered,
            // so a reader may have seen part of an answer when the call throws.
            problem = ResultProblem(result.get(), _Connection);
        }
    }
    // If the reader threw, its exception wins over a server error that came later.
    if (thrown) std::rethrow_exception(thrown);
    if (!problem.empty()) Fail(problem);
    if (LoadLibpq().status(_Connection) == CONNECTION_BAD) Fail(LoadLibpq().errorMessage(_Connection));
}

void PostgresConnection::Run(Statement statement, const std::vector<SqlValue>& parameters, const RowReader& read) {
    Renew();
    const auto index = static_cast<std::size_t>(statement);
    const std::string name = "lumgraph_" + std::to_string(index);
    // A statement is prepared once per session, under a name made from its number: number 3 is
    // lumgraph_3. The flag is set only after the exchange succeeds, so a failed preparation is
    // tried again.
    if (!_Prepared[index]) {
        const std::string sql = StatementText(statement, Dialect());
        Exchange([&] { return LoadLibpq().sendPrepare(_Connection, name.c_str(), sql.c_str(), 0, nullptr); }, {});
        _Prepared[index] = true;
    }
    // Holds the memory the pointers lead to, so it must live until the send has returned.
    const Bound bound(parameters);
    Exchange(
        [&] {
            return LoadLibpq().sendQueryPrepared(_Connection, name.c_str(), bound.Count(), bound.values.data(),
                                                 bound.lengths.data(), bound.formats.data(), 0);
        },
        read);
}

void PostgresConnection::Execute(const std::string& sql, const std::vector<SqlValue>& parameters,
                                 const RowReader& read) {
    // No parameter types are given, so the server infers them from the SQL. The final 0 below asks
    // for results as text, which PostgresRow parses.
    const Bound bound(parameters);
    Exchange(
        [&] {
            return LoadLibpq().sendQueryParams(_Connection, sql.c_str(), bound.Count(), nullptr, bound.values.data(),
                                               bound.lengths.data(), bound.formats.data(), 0);
        },
        read);
}

void PostgresConnection::StartCopy(const std::string& sql) {
    // From a successful start until EndCopy the connection is in copy mode and takes no other
    // statement.
    const Result result{LoadLibpq().exec(_Connection, sql.c_str())};
    if (LoadLibpq().resultStatus(result.get()) != PGRES_COPY_IN) Fail(ResultProblem(result.get(), _Connection));
}

void PostgresConnection::Copy(std::string_view data) {
    // Pieces may be cut anywhere, even inside a row, because the server joins them; each one's
    // size must fit an int.
    if (LoadLibpq().putCopyData(_Connection, data.data(), static_cast<int>(data.size())) != 1)
        Fail(LoadLibpq().errorMessage(_Connection));
}

void PostgresConnection::EndCopy() {
    // A null message ends the copy normally, where a text would make the server abandon it.
    if (LoadLibpq().putCopyEnd(_Connection, nullptr) != 1) Fail(LoadLibpq().errorMessage(_Connection));
    std::string problem;
    // The server's verdict on the copied rows arrives here, and reading until null makes the
    // connection ready for statements again.
    while (Result result{LoadLibpq().getResult(_Connection)}) {
        if (LoadLibpq().resultStatus(result.get()) != PGRES_COMMAND_OK && problem.empty()) {
            problem = ResultProblem(result.get(), _Connection);
        }
    }
    if (!problem.empty()) Fail(problem);
}

}  // namespace lumgraph
