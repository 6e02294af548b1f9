#include "QORMdgAlgoLayoutSEMAdapter.h"

#include <cmath>

#include "QORIMdgNode.h"
#include "force/ForceLayout.h"

QOR_IMPLEMENT_CLASS(QORMdgAlgoLayoutSEMAdapter, QORMdgAlgoLayoutAdapter, "QORMdg")

HRESULT QORMdgAlgoLayoutSEMAdapter::SetValues(double springLength, double repulsion, double repulsionRange,
                                              double initialStep, unsigned long iterations) {
    for (double d : {springLength, repulsion, repulsionRange, initialStep}) {
        if (!std::isfinite(d) || d < 0.0) return E_INVALIDARG;
    }
    _SpringLength = springLength;
    _Repulsion = repulsion;
    _RepulsionRange = repulsionRange;
    _InitialStep = initialStep;
    _Iterations = iterations;
    return S_OK;
}

void QORMdgAlgoLayoutSEMAdapter::RunLayout(qor::layout::Graph& graph) const {
    qor::layout::ForceOptions options;
    options.springLength = _SpringLength;
    options.repulsion = _Repulsion;
    options.repulsionRange = _RepulsionRange;
    options.initialStep = _InitialStep;
    options.iterations = _Iterations;
    qor::layout::LayoutForceDirected(graph, options);
}

int QORMdgAlgoLayoutSEMAdapter::ConnectorStyle() const { return QORMdgArrangeCentreLines; }
