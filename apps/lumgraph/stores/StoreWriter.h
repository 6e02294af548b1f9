#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sources/SourceGraph.h"

namespace lumgraph {

// Writes a new store as an import streams it in: objects, then links
// between objects already added, then Commit(), so that a generator can
// write tens of millions of links without holding a graph. Nothing is seen
// at the target before Commit() succeeds: a writer destroyed without it,
// or a failure, leaves the target as it was. Failures throw StoreError
// naming the target (a URL without its password).
class StoreWriter {
public:
    virtual ~StoreWriter() = default;
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // The object's number: objects are numbered from 0 in the order added.
    // Empty lines become the id, as SourceGraphBuilder makes them; two
    // objects with one id fail the import.
    std::size_t AddObject(const SourceObject& object);
    // from and to are numbers of objects added before.
    void AddLink(std::size_t from, std::size_t to, std::string_view name);
    // As SourceGraph::Direction (empty by default).
    void SetDirection(std::string direction) { _Direction = std::move(direction); }
    // Computes what the store keeps for its queries, then makes it the
    // store at the target in one step.
    void Commit();

    const std::string& Target() const { return _Target; }
    std::size_t ObjectCount() const { return _Objects; }
    std::size_t LinkCount() const { return _Links; }

protected:
    explicit StoreWriter(std::string target) : _Target(std::move(target)) {}

    virtual void WriteObject(std::size_t number, const SourceObject& object) = 0;
    virtual void WriteLink(std::size_t number, std::size_t from, std::size_t to, std::string_view name) = 0;
    virtual void Finish(const std::string& direction) = 0;
    // The rows of the meta table (SCHEMA.md) of the store written so far.
    std::vector<std::pair<std::string, std::string>> MetaRows(const std::string& direction) const;

private:
    void CheckOpen() const;

    std::string _Target;
    std::string _Direction;
    std::size_t _Objects = 0;
    std::size_t _Links = 0;
    bool _Committed = false;
};

// Adds every object and link of graph, and its direction.
void WriteGraph(const SourceGraph& graph, StoreWriter& writer);

}  // namespace lumgraph
