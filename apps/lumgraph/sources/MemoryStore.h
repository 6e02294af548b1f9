/*
 * Serves the queries of a GraphStore from one shared, constant SourceGraph. The short members pass
 * straight through to the graph, while those that filter, sort or gather are defined in the source
 * file. No query changes the graph or the store, so calls may come in any order.
 */
#pragma once

#include <memory>

#include "GraphStore.h"

namespace lumgraph {

// A store over a graph read whole into memory (a DOT or JSON file, the
// installed packages): the answers every other store must match.
class MemoryStore : public GraphStore {
public:
    // The graph must not be null: the queries dereference it without a test.
    MemoryStore(std::shared_ptr<const SourceGraph> graph, std::string name);

    // The reference holds only as long as the graph has an owner, this store or another.
    const SourceGraph& Graph() const { return *_Graph; }

    const std::string& Name() const override { return _Name; }
    std::size_t ObjectCount() override { return _Graph->Objects().size(); }
    const SourceObject& Object(std::size_t index) override { return _Graph->Object(index); }
    std::vector<std::size_t> Neighbours(std::size_t object, int side, const ObjectFilter& filter, std::size_t offset,
                                        std::size_t count) override;
    std::size_t NeighbourCount(std::size_t object, int side, const ObjectFilter& filter) override;
    std::vector<SourceLink> LinksAmong(std::span<const std::size_t> objects) override;
    std::optional<std::size_t> FindById(std::string_view id) override { return _Graph->FindById(id); }
    std::optional<std::size_t> FindByFirstLine(std::string_view line) override;
    std::vector<std::string> NamesStartingWith(std::string_view prefix, std::size_t limit) override;
    std::vector<std::string> NamesContaining(std::string_view text, std::size_t limit) override;
    std::vector<std::string> ClosestNames(std::string_view name, std::size_t count) override {
        return _Graph->ClosestNames(name, count);
    }
    std::vector<std::string> Kinds() override;
    std::size_t HiddenCount(const ObjectFilter& filter) override;
    std::string Direction() override { return _Graph->Direction(); }
    // The graph is already whole in memory and constant here, so there is nothing to fetch again.
    void Refresh() override {}

private:
    // The distinct neighbours filter leaves, in number order.
    std::vector<std::size_t> Distinct(std::size_t object, int side, const ObjectFilter& filter) const;
    // The test keeps gets an object's first line, then text; a limit of 0 returns all the names.
    std::vector<std::string> NamesWhere(std::size_t limit, bool (*keeps)(std::string_view, std::string_view),
                                        std::string_view text) const;

    std::shared_ptr<const SourceGraph> _Graph;
    std::string _Name;
};

}  // namespace lumgraph
