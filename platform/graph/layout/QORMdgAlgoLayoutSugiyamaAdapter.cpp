/*
 * Runs a layout that works top to bottom in any direction, by turning the input back before it and
 * the result forward after it. RunLayout depends on that order: clusters are copied in first so
 * that their labels turn with everything else, and their borders are copied out last, already
 * turned. Layers and cluster indexes arrive earlier, when DoLayout asks GivenLayer and
 * GivenCluster for each node.
 */
#include "QORMdgAlgoLayoutSugiyamaAdapter.h"

#include <utility>

#include "LayoutGraph.h"

#include "QORIMdgNode.h"
#include "layered/LayeredLayout.h"

QOR_IMPLEMENT_CLASS(QORMdgAlgoLayoutSugiyamaAdapter, QORMdgAlgoLayoutAdapter, "QORMdg")

namespace {

// The box at (x, y) of size width x height, corners moved by move
// (QORMdgTurnBox or QORMdgUnturnBox).
template <class Move>
void MoveBox(Move move, QORMdgDirection direction, double& x, double& y, double& width, double& height) {
    // A box at (10, 20) of 80 x 40 goes in as corners (10, 20) and (90, 60). The size is taken
    // again from the moved corners, so move must leave topLeft as the lesser corner or it would
    // turn negative.
    QORMathPoint2D topLeft(x, y);
    QORMathPoint2D bottomRight(x + width, y + height);
    move(direction, topLeft, bottomRight);
    x = topLeft.x;
    y = topLeft.y;
    width = bottomRight.x - topLeft.x;
    height = bottomRight.y - topLeft.y;
}

// The graph as the top-to-bottom layout sees it: the boxes' points turned
// back, the sizes of boxes and labels traded when sideways.
void TurnBack(qor::layout::Graph& graph, QORMdgDirection direction) {
    for (qor::layout::Box& box : graph.boxes) MoveBox(QORMdgUnturnBox, direction, box.x, box.y, box.width, box.height);
    // Labels and clusters have no position yet, only a size, and that changes only when the axes
    // trade places.
    if (!QORMdgSideways(direction)) return;
    for (qor::layout::Edge& edge : graph.edges) std::swap(edge.labelWidth, edge.labelHeight);
    for (qor::layout::Cluster& cluster : graph.clusters) std::swap(cluster.labelWidth, cluster.labelHeight);
}

// The layout's result turned to run in direction.
void TurnResult(qor::layout::Graph& graph, QORMdgDirection direction) {
    for (qor::layout::Box& box : graph.boxes) MoveBox(QORMdgTurnBox, direction, box.x, box.y, box.width, box.height);
    for (qor::layout::Edge& edge : graph.edges) {
        for (qor::layout::Point& p : edge.route) {
            const QORMathPoint2D turned = QORMdgTurn(direction, QORMathPoint2D(p.x, p.y));
            p = {turned.x, turned.y};
        }
        // This also undoes the trade made in TurnBack: sideways, a 60 x 12 label is laid out as 12
        // x 60 and comes back as 60 x 12.
        MoveBox(QORMdgTurnBox, direction, edge.labelX, edge.labelY, edge.labelWidth, edge.labelHeight);
    }
    for (qor::layout::Cluster& cluster : graph.clusters) {
        // Only the border is turned; the cluster's label size stays traded, and RunLayout does not
        // copy it back.
        MoveBox(QORMdgTurnBox, direction, cluster.x, cluster.y, cluster.width, cluster.height);
    }
}

}  // namespace

HRESULT QORMdgAlgoLayoutSugiyamaAdapter::SetValues(long layerGap, long nodeGap) {
    if (layerGap < 0 || nodeGap < 0) return E_INVALIDARG;
    _LayerGap = static_cast<double>(layerGap);
    _NodeGap = static_cast<double>(nodeGap);
    return S_OK;
}

void QORMdgAlgoLayoutSugiyamaAdapter::RunLayout(qor::layout::Graph& graph) const {
    qor::layout::LayeredOptions options;
    options.layerGap = _LayerGap;
    options.nodeGap = _NodeGap;
    options.focusLayer = _FocusLayer;
    // Appended in order to a list DoLayout leaves empty, so parent and each box's cluster index
    // mean the same cluster in both vectors.
    for (const Cluster& c : _Clusters) {
        qor::layout::Cluster& cluster = graph.clusters.emplace_back();
        cluster.parent = c.parent;
        cluster.margin = c.margin;
        cluster.labelWidth = c.labelWidth;
        cluster.labelHeight = c.labelHeight;
    }
    TurnBack(graph, _Direction);
    qor::layout::LayoutLayered(graph, options);
    TurnResult(graph, _Direction);
    for (std::size_t i = 0; i < _Clusters.size(); ++i) {
        const qor::layout::Cluster& drawn = graph.clusters[i];
        // Only the border is written; parent, margin and label size stay as given, so the next
        // layout starts from the same input.
        _Clusters[i].x = drawn.x;
        _Clusters[i].y = drawn.y;
        _Clusters[i].width = drawn.width;
        _Clusters[i].height = drawn.height;
    }
}

int QORMdgAlgoLayoutSugiyamaAdapter::ConnectorStyle() const { return QORMdgArrangeLayeredIn(_Direction); }

void QORMdgAlgoLayoutSugiyamaAdapter::SetNodeLayers(std::function<int(QORIMdgNode*)> layerOf) {
    _LayerOf = std::move(layerOf);
}

void QORMdgAlgoLayoutSugiyamaAdapter::SetFocusLayer(int layer) { _FocusLayer = layer < 0 ? -1 : layer; }

void QORMdgAlgoLayoutSugiyamaAdapter::SetClusters(std::vector<Cluster> clusters,
                                                  std::function<int(QORIMdgNode*)> clusterOf) {
    // The two are replaced together because clusterOf answers with indexes into this vector.
    _Clusters = std::move(clusters);
    _ClusterOf = std::move(clusterOf);
}

int QORMdgAlgoLayoutSugiyamaAdapter::GivenCluster(QORIMdgNode* node) const {
    // Calling an empty std::function throws, hence the test; -1 puts the node in no cluster.
    return _ClusterOf ? _ClusterOf(node) : -1;
}

int QORMdgAlgoLayoutSugiyamaAdapter::GivenLayer(QORIMdgNode* node) const { return _LayerOf ? _LayerOf(node) : -1; }

// Makes DoLayout write the routes and label positions back; with false they would be dropped and
// the links left cleared.
bool QORMdgAlgoLayoutSugiyamaAdapter::RoutesLinks() const { return true; }
