#pragma once

#include "QORClassMacros.h"
#include "QORMdgAlgoLayoutAdapter.h"
#include "QORPlatformExport.h"

// The layered layout, top to bottom: links point down wherever a cycle does
// not forbid it; connectors go along the top and bottom edges.
class QOR_PLATFORM_EXPORT QORMdgAlgoLayoutSugiyamaAdapter : public QORMdgAlgoLayoutAdapter {
    QOR_DECLARE_CLASS(QORMdgAlgoLayoutSugiyamaAdapter)
public:
    QORMdgAlgoLayoutSugiyamaAdapter() = default;

    // In canvas units: layerGap, the vertical distance from the bottom of a
    // layer's tallest box to the top of the next layer; nodeGap, the least
    // horizontal gap between neighbours in a layer. Defaults 162 and 60.
    // E_INVALIDARG, keeping the old values, when one is negative.
    HRESULT SetValues(long layerGap, long nodeGap);

protected:
    void RunLayout(qor::layout::Graph& graph) const override;
    int ConnectorStyle() const override;

private:
    double _LayerGap = 162.0;
    double _NodeGap = 60.0;
};
