#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SqliteConnection.h"
#include "StoreWriter.h"

namespace lumgraph {

// Writes an SQLite store in one transaction into a file of its own beside
// the target (TARGET.import-XXXXXX), renamed onto the target once it is
// complete and on disk: an import that fails or is killed leaves no file at
// the target, and nothing there that holds a complete store.
class SqliteWriter final : public StoreWriter {
public:
    // A file at path is refused unless replace is set, and then unless it
    // holds a store.
    SqliteWriter(const std::string& path, bool replace);
    ~SqliteWriter() override;

protected:
    void WriteObject(std::size_t number, const SourceObject& object) override;
    void WriteLink(std::size_t number, std::size_t from, std::size_t to, std::string_view name) override;
    void Finish(const std::string& direction) override;

private:
    // What each object's row gets once every link is in, by number.
    enum Tally : int { TallyRank, TallyInLinks, TallyOutLinks, TallyInCount, TallyOutCount, TallyCount };

    void Rank();
    void CountDistinct(const std::string& sql, Tally tally);
    void PutInPlace();

    std::string _Path;
    bool _Replace;
    std::string _Temporary;
    std::unique_ptr<SqliteConnection> _Connection;
    std::unique_ptr<SqliteStatement> _InsertObject;
    std::unique_ptr<SqliteStatement> _InsertLink;
    std::vector<std::uint32_t> _Tallies[TallyCount];
    bool _Placed = false;
};

}  // namespace lumgraph
