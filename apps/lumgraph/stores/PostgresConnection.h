#pragma once

#include <array>
#include <string>
#include <string_view>

#include "SqlConnection.h"

struct pg_conn;

namespace lumgraph {

// A connection to a PostgreSQL database through libpq, named by a
// postgresql:// or postgres:// URL. Credentials come from the URL, the
// environment or the password file, as libpq reads them; every message
// names the URL without its password (StoreUrl.h). A connection that drops
// fails the call that meets it, saying so; the next call connects again.
class PostgresConnection final : public SqlConnection {
public:
    // Connects at once: StoreError when the server cannot be reached or
    // refuses.
    explicit PostgresConnection(std::string url);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // The URL as messages show it.
    const std::string& Name() const { return _Name; }

    const SqlDialect& Dialect() const override;
    void Run(Statement statement, const std::vector<SqlValue>& parameters, const RowReader& read) override;
    void Renew() override;

    // What an import runs: a statement of its own, with bound parameters.
    void Execute(const std::string& sql, const std::vector<SqlValue>& parameters = {}, const RowReader& read = {});
    // COPY ... FROM STDIN: starts it, sends its data, ends it.
    void StartCopy(const std::string& sql);
    void Copy(std::string_view data);
    void EndCopy();

private:
    void Connect();
    void Connected();
    // Sends with send (a libpq PQsend... call) and reads the results, rows
    // one at a time.
    template <class Send>
    void Exchange(const Send& send, const RowReader& read);
    [[noreturn]] void Fail(const std::string& problem);

    std::string _Url;
    std::string _Name;
    pg_conn* _Connection = nullptr;
    std::array<bool, kStatementCount> _Prepared{};
};

// PostgreSQL's SQL: lists as arrays, patterns for LIKE.
const SqlDialect& PostgresDialect();

}  // namespace lumgraph
