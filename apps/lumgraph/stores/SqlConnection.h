#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "SqlDialect.h"
#include "SqlStatements.h"

namespace lumgraph {

// Bytes bound as a BLOB (SQLite) or bytea (PostgreSQL), not as text.
struct SqlBytes {
    std::string bytes;
};

// A value bound to a statement's parameter. The lists go in as one
// parameter each, which the dialect's InList unpacks.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string, SqlBytes, std::vector<std::int64_t>,
                              std::vector<std::string>>;

// One row of a statement's result, valid only during the call it is given to.
class SqlRow {
public:
    virtual bool IsNull(int column) const = 0;
    virtual std::int64_t Integer(int column) const = 0;
    virtual double Real(int column) const = 0;
    // Text, or the bytes of a BLOB or bytea.
    virtual std::string Text(int column) const = 0;

protected:
    ~SqlRow() = default;
};

using RowReader = std::function<void(const SqlRow&)>;

// A connection to the database behind a store: runs the store's statements
// (SqlStatements.h), prepared once each, with bound parameters only.
// Failures throw StoreError naming the store.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    virtual const SqlDialect& Dialect() const = 0;
    // Calls read for each row of the statement's result, in order.
    virtual void Run(Statement statement, const std::vector<SqlValue>& parameters, const RowReader& read) = 0;
    // Reaches the store as it is now: a file replaced since it was opened
    // is opened again.
    virtual void Renew() = 0;
};

}  // namespace lumgraph
