#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lumgraph {

// One object of a loaded graph. `lines` is never empty: a source that gives
// no text falls back to the id, so the first line always names the object.
struct SourceObject {
    std::string id;
    std::vector<std::string> lines;
    std::string kind;     // "pump", "valve", "package", a DOT shape, ... ; may be empty
    std::string tooltip;  // may hold tabs and newlines
    // A box size and a point the source gives (DOT's width, height and pos),
    // in points (1/72 inch); the point is the box centre, y upward.
    std::optional<double> width = std::nullopt;
    std::optional<double> height = std::nullopt;
    std::optional<std::pair<double, double>> position = std::nullopt;
    std::string shape = std::string();  // the DOT shape as written; empty when the source gives none

    bool operator==(const SourceObject&) const = default;
};

// A directed link between two objects, by index into SourceGraph::Objects().
struct SourceLink {
    std::size_t from = 0;
    std::size_t to = 0;
    std::string name;

    bool operator==(const SourceLink&) const = default;
};

// A group of objects that a layered drawing keeps together in a box of its
// own (DOT's `subgraph cluster...`). Clusters nest: a parent always comes
// before its children in SourceGraph::Clusters().
struct SourceCluster {
    std::string id;                                    // the subgraph's name
    std::vector<std::string> label;                    // its lines; none without a label
    std::optional<std::size_t> parent = std::nullopt;  // the enclosing cluster
    std::optional<double> margin = std::nullopt;       // in points, when the source gives one

    bool operator==(const SourceCluster&) const = default;
};

// What a loader throws. what() reads "FILE:LINE:COLUMN: PROBLEM", leaving out
// the line and column where they are not known (0).
class SourceError : public std::runtime_error {
public:
    SourceError(const std::string& file, std::size_t line, std::size_t column, const std::string& problem);
    SourceError(const std::string& file, const std::string& problem) : SourceError(file, 0, 0, problem) {}

    const std::string& File() const { return _File; }
    std::size_t Line() const { return _Line; }
    std::size_t Column() const { return _Column; }

private:
    std::string _File;
    std::size_t _Line;
    std::size_t _Column;
};

// An immutable graph of objects and links, made by SourceGraphBuilder.
// Objects keep the order their source gave them; links too.
class SourceGraph {
public:
    SourceGraph() = default;

    const std::vector<SourceObject>& Objects() const { return _Objects; }
    const std::vector<SourceLink>& Links() const { return _Links; }
    const SourceObject& Object(std::size_t index) const { return _Objects.at(index); }
    const SourceLink& Link(std::size_t index) const { return _Links.at(index); }

    // Indices into Links() of the links leaving / reaching an object, in link order.
    std::span<const std::size_t> Outgoing(std::size_t object) const { return _Outgoing.at(object); }
    std::span<const std::size_t> Incoming(std::size_t object) const { return _Incoming.at(object); }

    std::optional<std::size_t> FindById(std::string_view id) const;
    // The object whose id is `name`, else the first object whose first line is `name`.
    std::optional<std::size_t> FindByName(std::string_view name) const;
    // Up to `count` names nearest to `name` (edit distance, ignoring ASCII
    // case), nearest first, for "did you mean" messages. Each suggestion is
    // one that FindByName takes back to its object: the first line where it
    // does, else the id.
    std::vector<std::string> ClosestNames(std::string_view name, std::size_t count) const;

    // The direction the source asks its drawing to run in (DOT's rankdir),
    // as written; empty when it asks for none.
    const std::string& Direction() const { return _Direction; }

    const std::vector<SourceCluster>& Clusters() const { return _Clusters; }
    // The innermost cluster an object belongs to, an index into Clusters().
    std::optional<std::size_t> ClusterOf(std::size_t object) const {
        return object < _ClusterOf.size() ? _ClusterOf[object] : std::nullopt;
    }

    // Clusters are left out: only DOT has them, and the graph the other
    // sources give for the same objects and links is the same graph.
    bool operator==(const SourceGraph& other) const {
        return _Objects == other._Objects && _Links == other._Links && _Direction == other._Direction;
    }

private:
    friend class SourceGraphBuilder;

    std::vector<SourceObject> _Objects;
    std::vector<SourceLink> _Links;
    std::vector<std::vector<std::size_t>> _Outgoing;
    std::vector<std::vector<std::size_t>> _Incoming;
    std::unordered_map<std::string, std::size_t> _ById;
    std::string _Direction;
    std::vector<SourceCluster> _Clusters;
    std::vector<std::optional<std::size_t>> _ClusterOf;  // by object; may be shorter
};

// Collects objects and links for one SourceGraph; the loaders' common ground.
class SourceGraphBuilder {
public:
    // The new object's index, or nullopt when its id is taken (nothing added).
    // Empty lines become the id.
    std::optional<std::size_t> AddObject(SourceObject object);
    std::optional<std::size_t> IndexOf(std::string_view id) const;
    std::size_t ObjectCount() const { return _Graph._Objects.size(); }
    // Throws std::out_of_range when an end is not an object's index.
    void AddLink(std::size_t from, std::size_t to, std::string name);
    void SetDirection(std::string direction) { _Graph._Direction = std::move(direction); }
    // The new cluster's index. Throws std::out_of_range when the parent is
    // not an earlier cluster.
    std::size_t AddCluster(SourceCluster cluster);
    // Throws std::out_of_range when either is not an index.
    void SetClusterOf(std::size_t object, std::size_t cluster);
    std::optional<std::size_t> ClusterOf(std::size_t object) const { return _Graph.ClusterOf(object); }

    SourceGraph Build() &&;

private:
    SourceGraph _Graph;
};

}  // namespace lumgraph
