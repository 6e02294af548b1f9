/*
 * Builds a graph of objects, links and nested clusters, and looks objects up in it. The builder
 * fills a SourceGraph it holds inside itself and checks every index before storing it, then Build
 * hands that graph over whole. Indices are positions in the vectors, and nothing is ever removed,
 * so an index stays valid once given out.
 */
#include "SourceGraph.h"

namespace lumgraph {

namespace {

// A column counts only with a line: "a.dot", 3, 7 gives "a.dot:3:7: ...", while 0, 7 gives just
// "a.dot: ...".
std::string Located(const std::string& file, std::size_t line, std::size_t column, const std::string& problem) {
    std::string text = file;
    if (line != 0) {
        text += ':' + std::to_string(line);
        if (column != 0) text += ':' + std::to_string(column);
    }
    return text + ": " + problem;
}

}  // namespace

SourceError::SourceError(const std::string& file, std::size_t line, std::size_t column, const std::string& problem)
    : std::runtime_error(Located(file, line, column, problem)), _File(file), _Line(line), _Column(column) {}

std::optional<std::size_t> SourceGraph::FindById(std::string_view id) const {
    const auto found = _ById.find(std::string(id));
    if (found == _ById.end()) return std::nullopt;
    return found->second;
}

std::optional<std::size_t> SourceGraph::FindByName(std::string_view name) const {
    if (const auto byId = FindById(name)) return byId;
    // Names are not indexed and may repeat, so this is a linear scan in which the lowest index
    // wins. front() relies on AddObject never storing empty lines.
    for (std::size_t index = 0; index < _Objects.size(); ++index) {
        if (_Objects[index].lines.front() == name) return index;
    }
    return std::nullopt;
}

std::optional<std::size_t> SourceGraphBuilder::AddObject(SourceObject object) {
    const std::size_t index = _Graph._Objects.size();
    // Claiming the id comes first, so a duplicate returns before any vector has changed.
    if (!_Graph._ById.emplace(object.id, index).second) return std::nullopt;
    if (object.lines.empty()) object.lines.push_back(object.id);
    _Graph._Objects.push_back(std::move(object));
    // Both link lists grow with _Objects, so that every object index is valid in them, even for an
    // object without links.
    _Graph._Outgoing.emplace_back();
    _Graph._Incoming.emplace_back();
    return index;
}

std::optional<std::size_t> SourceGraphBuilder::IndexOf(std::string_view id) const { return _Graph.FindById(id); }

void SourceGraphBuilder::AddLink(std::size_t from, std::size_t to, std::string name) {
    const std::size_t count = _Graph._Objects.size();
    if (from >= count || to >= count)
        throw std::out_of_range("SourceGraphBuilder::AddLink: no object at one of the link's ends");
    const std::size_t index = _Graph._Links.size();
    _Graph._Links.push_back(SourceLink{from, to, std::move(name)});
    _Graph._Outgoing[from].push_back(index);
    _Graph._Incoming[to].push_back(index);
}

std::size_t SourceGraphBuilder::AddCluster(SourceCluster cluster) {
    // Accepting only earlier clusters as parents also rules out cycles in the nesting.
    if (cluster.parent && *cluster.parent >= _Graph._Clusters.size())
        throw std::out_of_range("SourceGraphBuilder::AddCluster: the parent is not an earlier cluster");
    _Graph._Clusters.push_back(std::move(cluster));
    return _Graph._Clusters.size() - 1;
}

void SourceGraphBuilder::SetClusterOf(std::size_t object, std::size_t cluster) {
    if (object >= _Graph._Objects.size() || cluster >= _Graph._Clusters.size())
        throw std::out_of_range("SourceGraphBuilder::SetClusterOf: no such object or cluster");
    // Grows only as far as needed: object 5 on an empty vector makes six entries, the first five
    // without a cluster.
    if (_Graph._ClusterOf.size() <= object) _Graph._ClusterOf.resize(object + 1);
    _Graph._ClusterOf[object] = cluster;
}

SourceGraph SourceGraphBuilder::Build() && { return std::move(_Graph); }

}  // namespace lumgraph
