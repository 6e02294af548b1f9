/*
 * Creates databases for single tests on one PostgreSQL server and runs SQL on them. The server's
 * URL comes from the environment; Add creates a database through RunSql and notes it in a list for
 * the whole process, which TearDown drops after the last test. RunSql opens a connection of its
 * own for each call, so it shares no session with the stores under test and sees just what they
 * have committed.
 */
#include "PostgresTestServer.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace lumgraph::test {

namespace {

// Drops the scratch databases after the last test, while libpq can still
// connect (its TLS library is gone by the time static objects are destroyed).
class Scratch final : public ::testing::Environment {
public:
    void TearDown() override {
        // FORCE ends connections that are still open; without it the server would refuse to drop
        // their database.
        for (const std::string& name : _Names)
            RunSql(TestServerUrl(), "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        _Names.clear();
    }
    std::string Add() {
        // The process id keeps test programs that run at the same time apart, and the list's
        // length keeps one program's databases apart.
        const std::string name = "scratch_" + std::to_string(::getpid()) + "_" + std::to_string(_Names.size());
        RunSql(TestServerUrl(), "CREATE DATABASE " + name);
        _Names.push_back(name);
        return name;
    }

private:
    std::vector<std::string> _Names;
};

// Registered before main runs, so no main of its own is needed. googletest owns the object and
// deletes it.
Scratch* const kScratch = static_cast<Scratch*>(::testing::AddGlobalTestEnvironment(new Scratch));

}  // namespace

std::string TestServerUrl() {
    const char* url = std::getenv("LUMGRAPH_TEST_POSTGRES");
    if (!url || !*url) {
        throw std::runtime_error(
            "LUMGRAPH_TEST_POSTGRES names no server: run these tests with ctest, whose fixture postgres_server "
            "starts one (scripts/postgres_server.sh)");
    }
    return url;
}

std::string UrlOfDatabase(const std::string& url, const std::string& database) {
    const std::size_t path = url.find('/', url.find("://") + 3);
    const std::size_t query = url.find('?', path);
    return url.substr(0, path + 1) + database + (query == std::string::npos ? "" : url.substr(query));
}

std::string ScratchDatabase() { return UrlOfDatabase(TestServerUrl(), kScratch->Add()); }

std::vector<std::string> RunSql(const std::string& url, const std::string& sql) {
    PGconn* connection = PQconnectdb(url.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string problem = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("cannot reach the test server: " + problem);
    }
    // Keeps notices, which libpq prints to stderr by default, out of the test output.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    PGresult* result = PQexec(connection, sql.c_str());
    std::vector<std::string> rows;
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_TUPLES_OK) {
        for (int row = 0; row < PQntuples(result); ++row) rows.emplace_back(PQgetvalue(result, row, 0));
    }
    // The text belongs to the result, so it is copied before PQclear. The throw waits until both
    // result and connection are released.
    const std::string problem = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(connection);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) throw std::runtime_error(sql + ": " + problem);
    return rows;
}

StoreTarget PostgresTarget() {
    return {"Postgres", [] { return ScratchDatabase(); }};
}

}  // namespace lumgraph::test
