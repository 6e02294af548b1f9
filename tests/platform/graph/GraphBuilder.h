#pragma once

// Object graphs for the graph-library tests: QORMdgGraph built from a plain
// layout graph, with nodes whose lives are counted.

#include <string>
#include <vector>

#include "CountingObjects.h"
#include "LayoutGraph.h"
#include "QORMdgGraph.h"
#include "QORMdgNodeAdapter.h"

class CountedNode : public QORMdgNodeAdapter {
public:
    CountedNode() { ++TestLifeCounts().constructed; }
    ~CountedNode() override { ++TestLifeCounts().destroyed; }
};

struct BuiltGraph {
    QORVar<QORMdgGraph> graph;
    std::vector<QORIMdgNode_var> nodes;  // by box index
    std::vector<QORIMdgLink_var> links;  // by edge index
};

// One node per box (given its size at (0, 0) when sized; without points when
// width and height are both 0, or when withPoints is false) and one link per
// edge, named "e<index>".
inline BuiltGraph Build(const qor::layout::Graph& plain, bool withPoints = true) {
    BuiltGraph built;
    built.graph = QORVar<QORMdgGraph>::Adopt(new QORMdgGraph);
    for (const auto& box : plain.boxes) {
        auto node = QORIMdgNode_var::Adopt(new CountedNode);
        if (withPoints && (box.width != 0.0 || box.height != 0.0)) {
            node->SetPoints(QORMathPoint2D(box.x, box.y), QORMathPoint2D(box.x + box.width, box.y + box.height));
        }
        built.graph->AddNode(node);
        built.nodes.push_back(node);
    }
    for (std::size_t i = 0; i < plain.edges.size(); ++i) {
        QORIMdgLink* link = nullptr;
        const auto name = "e" + std::to_string(i);
        built.graph->AddLink(built.nodes[plain.edges[i].from], built.nodes[plain.edges[i].to], name.c_str(), &link);
        built.links.push_back(QORIMdgLink_var::Adopt(link));
    }
    return built;
}

// The handles in a list, as node or link pointers, in list order.
template <class Interface>
std::vector<Interface*> Items(const QORListValQORBaseUnknown_var& list) {
    std::vector<Interface*> items;
    for (const auto& entry : list) items.push_back(QORVar<Interface>(entry).get());
    return items;
}
