#pragma once

#include <memory>
#include <string>

#include "PostgresConnection.h"
#include "StoreWriter.h"

namespace lumgraph {

// Writes a PostgreSQL store in one transaction: the rows are copied into
// temporary tables, the store's tables are made beside any store there
// (their names ending in _importing), and only at the end do they take the
// store's names; a failure or a dropped connection commits nothing. Imports
// into one database wait for each other.
class PostgresWriter final : public StoreWriter {
public:
    // A store in the database is refused unless replace is set.
    PostgresWriter(const std::string& url, bool replace);

protected:
    void WriteObject(std::size_t number, const SourceObject& object) override;
    void WriteLink(std::size_t number, std::size_t from, std::size_t to, std::string_view name) override;
    void Finish(const std::string& direction) override;

private:
    enum class Copying { Nothing, Objects, Links };

    // Makes what is being copied table, ending the copy into the other.
    void CopyInto(Copying table);
    void Flush();

    std::unique_ptr<PostgresConnection> _Connection;
    bool _Replace;
    Copying _Copying = Copying::Nothing;
    std::string _Rows;
};

}  // namespace lumgraph
