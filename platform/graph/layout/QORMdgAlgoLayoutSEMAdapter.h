#pragma once

#include "QORClassMacros.h"
#include "QORMdgAlgoLayoutAdapter.h"
#include "QORPlatformExport.h"

// The force-directed layout, by stress: boxes h links apart aim at h times
// the length of a link, solved by stochastic gradient descent (see
// force/ForceLayout.h). It starts from the nodes' current points, so a graph
// that grows keeps its shape, and redraws a start that is degenerate (all on a
// line or at one point); it ends with no two boxes overlapping. Connectors go
// where the line between the two box centres leaves each box.
class QOR_PLATFORM_EXPORT QORMdgAlgoLayoutSEMAdapter : public QORMdgAlgoLayoutAdapter {
    QOR_DECLARE_CLASS(QORMdgAlgoLayoutSEMAdapter)
public:
    QORMdgAlgoLayoutSEMAdapter() = default;

    // - linkGap: the ideal gap between two linked boxes, in canvas units,
    //   measured between the circles round their corners (default 100);
    // - distantWeight: how much the pairs that are not linked count, in
    //   percent of plain stress; less shortens the links at the cost of the
    //   global shape (default 100);
    // - pivots: the far terms per node in components of more than 800
    //   nodes: random partners in sampled stress (networks of small
    //   diameter) or the pivots of sparse stress (the rest) (default 150);
    // - keptDrift: how far the nodes that keep their points from an earlier
    //   layout may drift, in percent of a hundredth of a link; at 100 they
    //   move by at most 1 % of a link before overlaps are removed, 0 pins
    //   them (default 100);
    // - iterations: the most passes of the gradient descent, which anneals
    //   over the first 30 and stops once settled; 0 only removes overlaps
    //   (default 80).
    // The model's SetValues(100.0, 100.0, 150.0, 100.0, 80) are these
    // defaults. E_INVALIDARG, keeping the old values, when a value is negative
    // or not finite.
    HRESULT SetValues(double linkGap, double distantWeight, double pivots, double keptDrift, unsigned long iterations);

protected:
    void RunLayout(qor::layout::Graph& graph) const override;
    int ConnectorStyle() const override;

private:
    double _LinkGap = 100.0;
    double _DistantWeight = 100.0;
    double _Pivots = 150.0;
    double _KeptDrift = 100.0;
    unsigned long _Iterations = 80;
};
