#pragma once

#include <string>
#include <vector>

#include "StoreTargets.h"

namespace lumgraph::test {

// The throwaway server the test command starts for the program
// (scripts/postgres_server.sh, a CTest fixture), reached by the URL in the
// environment variable LUMGRAPH_TEST_POSTGRES; without it every test that
// asks fails, saying how to run them.
std::string TestServerUrl();
// url with its database replaced by database.
std::string UrlOfDatabase(const std::string& url, const std::string& database);
// A new empty database on the server, dropped when the program ends.
std::string ScratchDatabase();
// Runs sql on url's database, as another program would; the first column
// of its rows.
std::vector<std::string> RunSql(const std::string& url, const std::string& sql);

// Stores in scratch databases.
StoreTarget PostgresTarget();

}  // namespace lumgraph::test
