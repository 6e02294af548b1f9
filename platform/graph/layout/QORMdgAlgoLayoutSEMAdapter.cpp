/*
 * Passes the stored tuning values to the force-directed layout, which places the boxes of the
 * graph in place.
 */
#include "QORMdgAlgoLayoutSEMAdapter.h"

#include <cmath>

#include "QORIMdgNode.h"
#include "force/ForceLayout.h"

QOR_IMPLEMENT_CLASS(QORMdgAlgoLayoutSEMAdapter, QORMdgAlgoLayoutAdapter, "QORMdg")

HRESULT QORMdgAlgoLayoutSEMAdapter::SetValues(double linkGap, double distantWeight, double pivots, double keptDrift,
                                              unsigned long iterations) {
    for (double d : {linkGap, distantWeight, pivots, keptDrift}) {
        // The finite test is needed as well, since NaN < 0.0 is false. All four values are checked
        // before the first is stored, so a refused call changes nothing.
        if (!std::isfinite(d) || d < 0.0) return E_INVALIDARG;
    }
    _LinkGap = linkGap;
    _DistantWeight = distantWeight;
    _Pivots = pivots;
    _KeptDrift = keptDrift;
    _Iterations = iterations;
    return S_OK;
}

void QORMdgAlgoLayoutSEMAdapter::RunLayout(qor::layout::Graph& graph) const {
    qor::layout::ForceOptions options;
    options.linkGap = _LinkGap;
    options.distantWeight = _DistantWeight;
    options.pivots = _Pivots;
    options.keptDrift = _KeptDrift;
    options.iterations = _Iterations;
    qor::layout::LayoutForceDirected(graph, options);
}

// RoutesLinks keeps the base's false, so links end with the empty route DoLayout gave them.
int QORMdgAlgoLayoutSEMAdapter::ConnectorStyle() const { return QORMdgArrangeCentreLines; }
