#pragma once

#include <memory>
#include <unordered_map>

#include "SqlConnection.h"
#include "StoreSchema.h"
#include "StoredObject.h"
#include "sources/GraphStore.h"

namespace lumgraph {

// A store in a database of the schema SCHEMA.md describes, read through
// its connection's prepared statements: every answer comes from indexed
// queries (the ranks on the link rows order the neighbours; the name keys
// order the names), and only the objects asked for are kept, until Refresh().
class SqlStore : public GraphStore {
public:
    // Reads the store's meta table: StoreError when the database holds no
    // store of this schema version.
    SqlStore(std::unique_ptr<SqlConnection> connection, std::string name);

    const std::string& Name() const override { return _Name; }
    std::size_t ObjectCount() override { return _ObjectCount; }
    const SourceObject& Object(std::size_t index) override { return Stored(index).object; }
    std::vector<std::size_t> Neighbours(std::size_t object, int side, const ObjectFilter& filter, std::size_t offset,
                                        std::size_t count) override;
    std::size_t NeighbourCount(std::size_t object, int side, const ObjectFilter& filter) override;
    std::vector<SourceLink> LinksAmong(std::span<const std::size_t> objects) override;
    std::optional<std::size_t> FindById(std::string_view id) override;
    std::optional<std::size_t> FindByFirstLine(std::string_view line) override;
    std::vector<std::string> NamesStartingWith(std::string_view prefix, std::size_t limit) override;
    std::vector<std::string> NamesContaining(std::string_view text, std::size_t limit) override;
    std::vector<std::string> ClosestNames(std::string_view name, std::size_t count) override;
    std::vector<std::string> Kinds() override;
    std::size_t HiddenCount(const ObjectFilter& filter) override;
    std::string Direction() override;
    void Refresh() override;

    // Every object and link, as the store's source gave them (the layout
    // command lays out the whole graph).
    SourceGraph ReadWhole();

private:
    void ReadMeta();
    void Run(Statement statement, const std::vector<SqlValue>& parameters, const RowReader& read);
    const StoredObject& Stored(std::size_t index);
    // Reads those of objects that are not kept yet, in one query.
    void Keep(std::span<const std::size_t> objects);
    std::vector<SqlValue> FilterValues(const ObjectFilter& filter) const;
    std::size_t HiddenOfKinds(const std::set<std::string>& kinds);
    // The first names in natural order of those that start with folded, a
    // range of the name keys per case variant of its part before any digit.
    std::vector<std::string> NamesByVariants(const std::string& folded, std::size_t limit);
    void AppendNamesOfKeys(Statement statement, const std::vector<SqlValue>& parameters,
                           std::vector<std::string>& names);

    std::unique_ptr<SqlConnection> _Connection;
    std::string _Name;
    StoreMeta _Meta;
    std::size_t _ObjectCount = 0;
    // The store now holds another number of objects than when it was opened:
    // the counts kept on its rows may count objects that are not seen.
    bool _Changed = false;
    std::unordered_map<std::size_t, StoredObject> _Objects;
    // Objects read before the last Refresh and not since.
    std::unordered_map<std::size_t, StoredObject> _Read;
};

}  // namespace lumgraph
