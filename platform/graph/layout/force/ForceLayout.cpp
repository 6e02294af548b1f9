#include "force/ForceLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "force/Adjacency.h"
#include "force/P1Start.h"
#include "force/P2Stress.h"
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
    s.linkGap = Sane(o.linkGap, d.linkGap, 1.0);
    s.distantWeight = Sane(o.distantWeight, d.distantWeight, 0.0);
    s.pivots = Sane(o.pivots, d.pivots, 1.0);
    s.keptDrift = Sane(o.keptDrift, d.keptDrift, 0.0);
    s.minGap = Sane(o.minGap, d.minGap, 0.0);
    return s;
}

}  // namespace

void LayoutForceDirected(Graph& graph, const ForceOptions& options) {
    const ForceOptions sane = Sanitised(options);
    const force::Adjacency adjacency(graph);
    const std::vector<bool> warm = force::PlaceStart(graph, adjacency, sane);
    const bool earlier = force::RunStress(graph, adjacency, sane, warm);
    force::RemoveOverlaps(graph, sane, force::kOverlapRounds, earlier);
}

}  // namespace qor::layout
