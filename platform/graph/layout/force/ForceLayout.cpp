#include "force/ForceLayout.h"

#include <algorithm>
#include <cmath>

#include "force/Adjacency.h"
#include "force/P1Start.h"
#include "force/P2Springs.h"
#include "force/P3OverlapRemoval.h"

namespace qor::layout {
namespace {

// Values a caller cannot mean (negative, not finite) fall back to the
// defaults or to zero, so that every phase can rely on sane options.
double Sane(double value, double fallback, double least) {
    return std::isfinite(value) ? std::max(value, least) : fallback;
}

ForceOptions Sanitised(const ForceOptions& o) {
    const ForceOptions d;
    ForceOptions s = o;
    s.springLength = Sane(o.springLength, d.springLength, 1.0);
    s.repulsion = Sane(o.repulsion, d.repulsion, 0.0);
    s.repulsionRange = Sane(o.repulsionRange, d.repulsionRange, 0.0);
    s.initialStep = Sane(o.initialStep, d.initialStep, 0.0);
    s.minGap = Sane(o.minGap, d.minGap, 0.0);
    return s;
}

}  // namespace

void LayoutForceDirected(Graph& graph, const ForceOptions& options) {
    const ForceOptions sane = Sanitised(options);
    const force::Adjacency adjacency(graph);
    force::PlaceStart(graph, adjacency, sane);
    force::RunSprings(graph, adjacency, sane);
    force::RemoveOverlaps(graph, sane);
}

}  // namespace qor::layout
