#pragma once

#include "QORClassMacros.h"
#include "QORMdgAlgoLayoutAdapter.h"
#include "QORPlatformExport.h"

// The force-directed layout (a spring-embedder model). It starts from the
// nodes' current points, so a graph that grows keeps its shape; it ends with
// no two boxes overlapping. Connectors go where the line between the two box
// centres leaves each box.
class QOR_PLATFORM_EXPORT QORMdgAlgoLayoutSEMAdapter : public QORMdgAlgoLayoutAdapter {
    QOR_DECLARE_CLASS(QORMdgAlgoLayoutSEMAdapter)
public:
    QORMdgAlgoLayoutSEMAdapter() = default;

    // Distances in canvas units, measured between box borders:
    // - springLength: the ideal gap between two linked boxes (default 100);
    // - repulsion: strength of the push between boxes, in percent of the
    //   classic spring-embedder repulsion; 0 switches it off (default 100);
    // - repulsionRange: the gap beyond which boxes no longer push each other
    //   (default 150);
    // - initialStep: the farthest a box may move in the first iteration; the
    //   limit falls to nearly nothing by the last one (default 100);
    // - iterations: how many spring-model steps run; 0 only removes overlaps
    //   (default 80).
    // E_INVALIDARG, keeping the old values, when a distance is negative or
    // not finite.
    HRESULT SetValues(double springLength, double repulsion, double repulsionRange, double initialStep,
                      unsigned long iterations);

protected:
    void RunLayout(qor::layout::Graph& graph) const override;
    int ConnectorStyle() const override;

private:
    double _SpringLength = 100.0;
    double _Repulsion = 100.0;
    double _RepulsionRange = 150.0;
    double _InitialStep = 100.0;
    unsigned long _Iterations = 80;
};
