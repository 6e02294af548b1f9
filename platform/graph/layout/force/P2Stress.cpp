#include "force/P2Stress.h"

#include <cmath>
#include <vector>

#include "force/Descent.h"
#include "force/SeparatingScale.h"
#include "force/StressTerms.h"
#include "force/TermsOf.h"
#include "force/WarmStart.h"

namespace qor::layout::force {
namespace {

// A fresh drawing is scaled up until this share of its overlapping pairs
// come apart, by at most kMostSpread.
constexpr double kSeparatedShare = 0.9;
constexpr double kMostSpread = 4.0;
// How far, in units of a link, a box that keeps its start may drift at
// keptDrift 100: little enough that the old boxes, which came free of
// overlaps, leave overlap removal only the few the new boxes make.
constexpr double kKeptDrift = 0.01;

}  // namespace

bool RunStress(Graph& graph, const Adjacency& adjacency, const ForceOptions& options, const std::vector<bool>& warm) {
    const std::size_t n = graph.boxes.size();
    bool earlier = false;
    if (n < 2 || options.iterations == 0) return earlier;
    std::vector<double> radius(n);
    double meanRadius = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        radius[i] = 0.5 * std::hypot(graph.boxes[i].width, graph.boxes[i].height);
        meanRadius += radius[i] / static_cast<double>(n);
    }
    const double unit = options.linkGap + 2.0 * meanRadius;

    std::vector<std::vector<std::size_t>> components(adjacency.ComponentCount());
    for (std::size_t i = 0; i < n; ++i) components[adjacency.ComponentOf()[i]].push_back(i);
    std::vector<std::size_t> slot(n);
    for (std::size_t c = 0; c < components.size(); ++c) {
        const auto& nodes = components[c];
        const std::size_t m = nodes.size();
        if (m < 2) continue;
        std::vector<double> xy(2 * m), extra(m);
        double meanX = 0.0;
        double meanY = 0.0;
        for (std::size_t s = 0; s < m; ++s) {
            const Box& b = graph.boxes[nodes[s]];
            slot[nodes[s]] = s;
            xy[2 * s] = (b.x + 0.5 * b.width) / unit;
            xy[2 * s + 1] = (b.y + 0.5 * b.height) / unit;
            meanX += xy[2 * s] / static_cast<double>(m);
            meanY += xy[2 * s + 1] / static_cast<double>(m);
            extra[s] = kSizeShare * (radius[nodes[s]] - meanRadius) / unit;
        }
        const Component component{adjacency, nodes, slot, extra, options.distantWeight / 100.0};
        Terms terms = TermsOf(component, options.pivots);
        const StartJudgement start = JudgeStart(component, terms, xy, warm[c]);
        const bool kept = start.earlier;
        earlier = earlier || kept;
        for (double& v : xy) v /= start.scale;
        std::vector<bool> held(m, false);
        for (std::size_t s = 0; s < m; ++s) held[s] = kept && graph.boxes[nodes[s]].placed && start.fits[s];
        Descend(terms, xy, held, kKeptDrift * options.keptDrift / 100.0, options.iterations);
        terms = {};  // the largest thing the phase holds, done with
        for (double& v : xy) v *= start.scale;
        // A fresh drawing goes back to where its start was; a kept one is
        // anchored by its old boxes already.
        double afterX = kept ? meanX : 0.0;
        double afterY = kept ? meanY : 0.0;
        for (std::size_t s = 0; !kept && s < m; ++s) {
            afterX += xy[2 * s] / static_cast<double>(m);
            afterY += xy[2 * s + 1] / static_cast<double>(m);
        }
        std::vector<double> cx(m), cy(m), hx(m), hy(m);
        for (std::size_t s = 0; s < m; ++s) {
            const Box& b = graph.boxes[nodes[s]];
            cx[s] = (xy[2 * s] - afterX) * unit;
            cy[s] = (xy[2 * s + 1] - afterY) * unit;
            hx[s] = 0.5 * b.width;
            hy[s] = 0.5 * b.height;
        }
        // Kept drawings keep their scale, or every old box would move.
        const double spread = kept ? 1.0
                                   : SeparatingScale(cx, cy, hx, hy, options.minGap, kSeparatedShare, kMostSpread);
        for (std::size_t s = 0; s < m; ++s) {
            Box& b = graph.boxes[nodes[s]];
            b.x = cx[s] * spread + meanX * unit - hx[s];
            b.y = cy[s] * spread + meanY * unit - hy[s];
        }
    }
    return earlier;
}

}  // namespace qor::layout::force
