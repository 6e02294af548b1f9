/*
 * Opens an SqlStore over its own PostgreSQL connection, both from one URL.
 */
#include "PostgresStore.h"

#include "PostgresConnection.h"
#include "StoreUrl.h"

namespace lumgraph {

PostgresStore::PostgresStore(const std::string& url)
    : SqlStore(std::make_unique<PostgresConnection>(url), RedactedUrl(url)) {}

}  // namespace lumgraph
