#include "QORMdgAlgoLayoutSugiyamaAdapter.h"

#include <utility>

#include "QORIMdgNode.h"
#include "layered/LayeredLayout.h"

QOR_IMPLEMENT_CLASS(QORMdgAlgoLayoutSugiyamaAdapter, QORMdgAlgoLayoutAdapter, "QORMdg")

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
    for (const Cluster& c : _Clusters) {
        qor::layout::Cluster& cluster = graph.clusters.emplace_back();
        cluster.parent = c.parent;
        cluster.margin = c.margin;
        cluster.labelWidth = c.labelWidth;
        cluster.labelHeight = c.labelHeight;
    }
    qor::layout::LayoutLayered(graph, options);
    for (std::size_t i = 0; i < _Clusters.size(); ++i) {
        const qor::layout::Cluster& drawn = graph.clusters[i];
        _Clusters[i].x = drawn.x;
        _Clusters[i].y = drawn.y;
        _Clusters[i].width = drawn.width;
        _Clusters[i].height = drawn.height;
    }
}

int QORMdgAlgoLayoutSugiyamaAdapter::ConnectorStyle() const { return QORMdgArrangeLayered; }

void QORMdgAlgoLayoutSugiyamaAdapter::SetNodeLayers(std::function<int(QORIMdgNode*)> layerOf) {
    _LayerOf = std::move(layerOf);
}

void QORMdgAlgoLayoutSugiyamaAdapter::SetFocusLayer(int layer) { _FocusLayer = layer < 0 ? -1 : layer; }

void QORMdgAlgoLayoutSugiyamaAdapter::SetClusters(std::vector<Cluster> clusters,
                                                  std::function<int(QORIMdgNode*)> clusterOf) {
    _Clusters = std::move(clusters);
    _ClusterOf = std::move(clusterOf);
}

int QORMdgAlgoLayoutSugiyamaAdapter::GivenCluster(QORIMdgNode* node) const {
    return _ClusterOf ? _ClusterOf(node) : -1;
}

int QORMdgAlgoLayoutSugiyamaAdapter::GivenLayer(QORIMdgNode* node) const { return _LayerOf ? _LayerOf(node) : -1; }

bool QORMdgAlgoLayoutSugiyamaAdapter::RoutesLinks() const { return true; }
