/*
 * Copies a graph manager's nodes and links into plain boxes and edges, lets the subclass's
 * RunLayout place them, then writes corners, routes and connectors back. Box i belongs to nodes[i]
 * and edge i to links[i]; the write-back goes by these indexes alone, so RunLayout must not
 * reorder, add or drop boxes or edges. Both reads from the manager come first, so a failure there
 * returns before a node or link is changed.
 */
#include "QORMdgAlgoLayoutAdapter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "LayoutGraph.h"
#include "QORIMdgLink.h"
#include "QORIMdgNode.h"

QOR_IMPLEMENT_CLASS(QORMdgAlgoLayoutAdapter, QORBaseUnknown, "QORMdg")

namespace {

// NaN and infinity fail the first test, negative sizes the second; zero passes.
bool IsSize(double d) { return std::isfinite(d) && d >= 0.0; }

void ReadLabelSize(QORIMdgLink* link, qor::layout::Edge& edge) {
    double width = 0.0;
    double height = 0.0;
    link->GetLabelSize(width, height);
    // Both or neither: one unusable measure leaves the label at 0 x 0, so HasLabel is false and no
    // room is reserved.
    if (!IsSize(width) || !IsSize(height)) return;
    edge.labelWidth = width;
    edge.labelHeight = height;
}

// Routes and label positions go relative to the from node's box, so that
// moving every node by one offset keeps them right.
void WriteRoute(QORIMdgLink* link, const qor::layout::Edge& edge, const qor::layout::Box& from) {
    // With the from box at (100, 50), a route point (120, 90) is stored as (20, 40).
    std::vector<QORMathPoint2D> points;
    points.reserve(edge.route.size());
    for (const qor::layout::Point& p : edge.route) points.emplace_back(p.x - from.x, p.y - from.y);
    link->SetRoute(std::move(points));
    // The layout writes no label position for a self-loop, so the NaN that DoLayout set stays.
    if (edge.HasLabel() && edge.from != edge.to) link->SetLabelPosition(edge.labelX - from.x, edge.labelY - from.y);
}

qor::layout::Box BoxOf(QORIMdgNode* node) {
    qor::layout::Box box{QORMdgAlgoLayoutAdapter::DefaultNodeWidth, QORMdgAlgoLayoutAdapter::DefaultNodeHeight};
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    node->GetPoints(p1, p2, p3);
    // Returning here, or at the size test below, keeps the default size and leaves placed false,
    // so the origin is not taken for a start point.
    if (!p1 || !p2) return box;
    const double width = p2->x - p1->x;
    const double height = p2->y - p1->y;
    if (!IsSize(width) || !IsSize(height)) return box;
    box.width = width;
    box.height = height;
    box.x = p1->x;
    box.y = p1->y;
    box.placed = true;
    return box;
}

}  // namespace

HRESULT QORMdgAlgoLayoutAdapter::DoLayout(QORIMdgGraphManager* manager, QORListValQORBaseUnknown_var* list) {
    if (list) list->RemoveAll();
    if (!manager) return E_FAIL;
    QORListValQORBaseUnknown_var nodeEntries;
    HRESULT rc = manager->GetNodes(nodeEntries);
    if (FAILED(rc)) return rc;
    QORListValQORBaseUnknown_var linkEntries;
    rc = manager->GetLinks(linkEntries);
    if (FAILED(rc)) return rc;

    qor::layout::Graph graph;
    std::vector<QORIMdgNode_var> nodes;
    std::unordered_map<const QORBaseUnknown*, std::size_t> indexOf;
    for (const auto& entry : nodeEntries) {
        QORIMdgNode_var node(entry);
        // emplace fails on a repeated node, which is then skipped. The stored index is right
        // because nodes and graph.boxes grow together, once per pass that gets beyond this line.
        if (!node || !indexOf.emplace(node->GetImpl(0), nodes.size()).second) continue;
        graph.boxes.push_back(BoxOf(node));
        // Only the start point is given up; the size read by BoxOf stays.
        if (_KeepsPlace && !_KeepsPlace(node.get())) graph.boxes.back().placed = false;
        // Any negative answer becomes -1, the one value that means free: -7 gives -1, 3 stays 3.
        graph.boxes.back().layer = std::max(GivenLayer(node), -1);
        graph.boxes.back().cluster = std::max(GivenCluster(node), -1);
        nodes.push_back(std::move(node));
    }
    std::vector<QORIMdgLink_var> links;  // by edge
    for (const auto& entry : linkEntries) {
        QORIMdgLink_var link(entry);
        if (!link) continue;
        // Cleared before the ends are looked up, so that a link skipped below, or one laid out by
        // an algorithm without routes, does not keep a route from an earlier layout.
        link->SetRoute({});
        link->SetLabelPosition(std::nan(""), std::nan(""));
        std::size_t ends[2] = {};
        bool known = true;
        // The end constants also index ends, so they must be 0 and 1.
        for (int end : {QORMdgFrom, QORMdgTo}) {
            QORIMdgNode* node = nullptr;
            link->GetNode(end, node);
            const QORIMdgNode_var held = QORIMdgNode_var::Adopt(node);
            // The lookup must use the same GetImpl(0) key as the node loop; a null end counts as
            // unknown.
            const auto found = held ? indexOf.find(held->GetImpl(0)) : indexOf.end();
            if (found == indexOf.end()) {
                known = false;
                break;
            }
            ends[end] = found->second;
        }
        if (!known) continue;
        // Appended only once both ends are known, and paired with the push_back to links below,
        // which keeps the two vectors parallel.
        qor::layout::Edge& edge = graph.edges.emplace_back();
        edge.from = ends[QORMdgFrom];
        edge.to = ends[QORMdgTo];
        ReadLabelSize(link, edge);
        links.push_back(std::move(link));
    }

    RunLayout(graph);

    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const qor::layout::Box& box = graph.boxes[i];
        nodes[i]->SetPoints(QORMathPoint2D(box.x, box.y), QORMathPoint2D(box.x + box.width, box.y + box.height));
    }
    if (RoutesLinks()) {
        for (std::size_t i = 0; i < links.size(); ++i) {
            const qor::layout::Edge& edge = graph.edges[i];
            // Uses the from box as RunLayout left it, the same corner SetPoints has just been
            // given.
            WriteRoute(links[i], edge, graph.boxes[edge.from]);
        }
    }
    const int style = ConnectorStyle();
    for (const auto& node : nodes) node->ArrangeConnectors(style, nullptr);
    if (list) {
        for (const auto& node : nodes) list->Append(QORBaseUnknown_var(node.get()));
    }
    return S_OK;
}

int QORMdgAlgoLayoutAdapter::GivenLayer(QORIMdgNode*) const { return -1; }

int QORMdgAlgoLayoutAdapter::GivenCluster(QORIMdgNode*) const { return -1; }

bool QORMdgAlgoLayoutAdapter::RoutesLinks() const { return false; }
