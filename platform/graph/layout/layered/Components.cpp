/*
 * Finds the connected components of a graph by union-find over its edges, whose direction does not
 * matter. The boxes and then the edges are copied into their components in input order, which
 * keeps the index lists ascending; the box pass must come first, as it sets the local numbers the
 * edges use.
 */
#include "layered/Components.h"

#include <numeric>

namespace qor::layout {
namespace {

std::size_t Root(std::vector<std::size_t>& parent, std::size_t v) {
    while (parent[v] != v) {
        parent[v] = parent[parent[v]];  // path halving
        v = parent[v];
    }
    return v;
}

}  // namespace

std::vector<Component> SplitComponents(const Graph& graph) {
    const std::size_t n = graph.boxes.size();
    std::vector<std::size_t> parent(n);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    for (const Edge& e : graph.edges) {
        const std::size_t a = Root(parent, e.from);
        const std::size_t b = Root(parent, e.to);
        // The lower index becomes the root, so a component's root is its first box.
        if (a < b) {
            parent[b] = a;
        } else {
            parent[a] = b;
        }
    }

    std::vector<std::size_t> componentOf(n);
    std::vector<std::size_t> local(n);
    std::vector<Component> components;
    for (std::size_t v = 0; v < n; ++v) {
        const std::size_t root = Root(parent, v);
        // The root is its component's lowest box, so this loop meets it first and
        // componentOf[root] is set before another box reads it.
        if (root == v) {
            componentOf[v] = components.size();
            components.emplace_back();
        } else {
            componentOf[v] = componentOf[root];
        }
        Component& c = components[componentOf[v]];
        local[v] = c.boxes.size();
        c.boxes.push_back(v);
        c.graph.boxes.push_back(graph.boxes[v]);
    }
    for (std::size_t i = 0; i < graph.edges.size(); ++i) {
        const Edge& e = graph.edges[i];
        // Both ends were united above, so either one gives the edge's component.
        Component& c = components[componentOf[e.from]];
        c.edges.push_back(i);
        Edge& copy = c.graph.edges.emplace_back();
        copy.from = local[e.from];
        copy.to = local[e.to];
        copy.labelWidth = e.labelWidth;
        copy.labelHeight = e.labelHeight;
    }
    return components;
}

}  // namespace qor::layout
