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
    qor::layout::LayoutLayered(graph, options);
}

int QORMdgAlgoLayoutSugiyamaAdapter::ConnectorStyle() const { return QORMdgArrangeLayered; }

void QORMdgAlgoLayoutSugiyamaAdapter::SetNodeLayers(std::function<int(QORIMdgNode*)> layerOf) {
    _LayerOf = std::move(layerOf);
}

void QORMdgAlgoLayoutSugiyamaAdapter::SetFocusLayer(int layer) { _FocusLayer = layer < 0 ? -1 : layer; }

int QORMdgAlgoLayoutSugiyamaAdapter::GivenLayer(QORIMdgNode* node) const { return _LayerOf ? _LayerOf(node) : -1; }

bool QORMdgAlgoLayoutSugiyamaAdapter::RoutesLinks() const { return true; }
