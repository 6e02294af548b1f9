#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ObjectFilter.h"
#include "SourceGraph.h"

namespace lumgraph {

// What a store throws when it cannot answer: the store cannot be opened or
// read, the connection dropped, the server refused. what() names the store
// as Name() gives it, never with a password.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A graph that the model reads piece by piece: one object, one side of its
// neighbours, a few counts. The model never asks for the whole graph, so a
// store whose graph is larger than memory answers each call by indexed
// queries and keeps only what was asked for.
//
// Objects are numbered 0 to ObjectCount() - 1, in the order their source
// gave them; the numbers stay what they were at opening for the store's
// whole life, and an object that someone else adds later is not seen until
// the store is opened again. Links are numbered likewise, in their source's
// order.
//
// Sides: 0 incoming (the links reaching an object), anything else outgoing.
//
// The order of neighbours: the ones with the most links first (incoming and
// outgoing links counted together, every link of a pair counted, no filter
// applied), then by first line in natural order (NaturalOrder.h), then by
// number. Every store gives the same answers for the same graph.
class GraphStore {
public:
    virtual ~GraphStore() = default;

    // The store as messages name it: a file's path, a URL without its password.
    virtual const std::string& Name() const = 0;
    virtual std::size_t ObjectCount() = 0;
    // The object numbered index (std::out_of_range past the end). The
    // reference stays valid until the next Refresh().
    virtual const SourceObject& Object(std::size_t index) = 0;
    // The distinct objects that link to object on side and that filter
    // leaves, in the order above: `count` of them (0: all) after the first
    // `offset`. An object linked to itself is its own neighbour.
    virtual std::vector<std::size_t> Neighbours(std::size_t object, int side, const ObjectFilter& filter,
                                                std::size_t offset, std::size_t count) = 0;
    // How many objects Neighbours(object, side, filter, 0, 0) gives.
    virtual std::size_t NeighbourCount(std::size_t object, int side, const ObjectFilter& filter) = 0;
    // Every link whose two ends are among objects (sorted, distinct), in
    // link order; a hub's thousands of links to objects not among them are
    // not read.
    virtual std::vector<SourceLink> LinksAmong(std::span<const std::size_t> objects) = 0;
    virtual std::optional<std::size_t> FindById(std::string_view id) = 0;
    // The first object (lowest number) whose first line is line.
    virtual std::optional<std::size_t> FindByFirstLine(std::string_view line) = 0;
    // First lines that start with prefix / contain text, ASCII letters
    // without regard to case, in natural order, at most limit (0: all) of
    // them; a line that several objects share comes once.
    virtual std::vector<std::string> NamesStartingWith(std::string_view prefix, std::size_t limit) = 0;
    virtual std::vector<std::string> NamesContaining(std::string_view text, std::size_t limit) = 0;
    // As SourceGraph::ClosestNames.
    virtual std::vector<std::string> ClosestNames(std::string_view name, std::size_t count) = 0;
    // The kinds of the store's objects, sorted, each once (the empty kind too
    // when an object has none).
    virtual std::vector<std::string> Kinds() = 0;
    // How many objects filter hides.
    virtual std::size_t HiddenCount(const ObjectFilter& filter) = 0;
    // As SourceGraph::Direction.
    virtual std::string Direction() = 0;
    // Forgets what was read, so that the next calls see what someone else
    // changed meanwhile; references from Object() end here. An object read
    // before stays readable, as it was, while the store cannot be read: a
    // window keeps showing it.
    virtual void Refresh() = 0;

    // The object whose id is name, else the first whose first line is name.
    std::optional<std::size_t> FindByName(std::string_view name);
};

}  // namespace lumgraph
