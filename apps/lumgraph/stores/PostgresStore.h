#pragma once

#include <string>

#include "SqlStore.h"

namespace lumgraph {

// A store in a PostgreSQL database (PostgresConnection.h says how it is
// reached), named by the URL without its password.
class PostgresStore final : public SqlStore {
public:
    // Throws StoreError when the database cannot be reached, holds no store
    // or a store of another schema version.
    explicit PostgresStore(const std::string& url);
};

}  // namespace lumgraph
