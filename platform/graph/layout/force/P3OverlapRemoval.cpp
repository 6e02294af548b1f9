#include "force/P3OverlapRemoval.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace qor::layout::force {
namespace {

// Penetration that counts as touching, not overlapping: pushing by exactly the
// penetration leaves rounding errors of this order.
constexpr double kTolerance = 1e-7;

struct Inflated {
    const Graph& graph;
    double half;  // half the gap, added on every side
    double Left(std::size_t i) const { return graph.boxes[i].x - half; }
    double Right(std::size_t i) const { return graph.boxes[i].x + graph.boxes[i].width + half; }
    double Top(std::size_t i) const { return graph.boxes[i].y - half; }
    double Bottom(std::size_t i) const { return graph.boxes[i].y + graph.boxes[i].height + half; }
    double OverlapX(std::size_t i, std::size_t j) const {
        return std::min(Right(i), Right(j)) - std::max(Left(i), Left(j));
    }
    double OverlapY(std::size_t i, std::size_t j) const {
        return std::min(Bottom(i), Bottom(j)) - std::max(Top(i), Top(j));
    }
};

std::vector<std::size_t> ByLeftEdge(const Graph& graph) {
    std::vector<std::size_t> order(graph.boxes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return graph.boxes[a].x < graph.boxes[b].x; });
    return order;
}

// Pushes i and j apart if they overlap; true if they did.
bool Separate(Graph& graph, const Inflated& box, std::size_t i, std::size_t j) {
    const double ox = box.OverlapX(i, j);
    if (ox <= kTolerance) return false;
    const double oy = box.OverlapY(i, j);
    if (oy <= kTolerance) return false;
    Box& a = graph.boxes[i];
    Box& b = graph.boxes[j];
    if (ox <= oy) {
        const double ca = 2.0 * a.x + a.width;
        const double cb = 2.0 * b.x + b.width;
        const double shift = ((ca < cb || (ca == cb && i < j)) ? 0.5 : -0.5) * ox;
        a.x -= shift;
        b.x += shift;
    } else {
        const double ca = 2.0 * a.y + a.height;
        const double cb = 2.0 * b.y + b.height;
        const double shift = ((ca < cb || (ca == cb && i < j)) ? 0.5 : -0.5) * oy;
        a.y -= shift;
        b.y += shift;
    }
    return true;
}

bool SeparationRound(Graph& graph, const Inflated& box) {
    const std::vector<std::size_t> order = ByLeftEdge(graph);
    bool moved = false;
    for (std::size_t a = 0; a < order.size(); ++a) {
        const std::size_t i = order[a];
        for (std::size_t b = a + 1; b < order.size() && box.Left(order[b]) < box.Right(i); ++b)
            moved = Separate(graph, box, i, order[b]) || moved;
    }
    return moved;
}

// Pairwise pushes cannot settle a crowd that has no room. Every
// kRoundsBeforeRoom rounds that do not settle, the centres are spread about
// their centroid, which keeps the shape (and the stress after the best
// uniform scaling): by kGrowth, or more when the boxes (with their gaps)
// cover more than kMostCover of their bounding box.
constexpr double kMostCover = 0.25;
constexpr double kGrowth = 1.25;
constexpr int kRoundsBeforeRoom = 8;

void MakeRoom(Graph& graph, const Inflated& box) {
    double cover = 0.0;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    double meanX = 0.0, meanY = 0.0;
    const double n = static_cast<double>(graph.boxes.size());
    for (std::size_t i = 0; i < graph.boxes.size(); ++i) {
        cover += (box.Right(i) - box.Left(i)) * (box.Bottom(i) - box.Top(i));
        minX = std::min(minX, box.Left(i));
        minY = std::min(minY, box.Top(i));
        maxX = std::max(maxX, box.Right(i));
        maxY = std::max(maxY, box.Bottom(i));
        meanX += (graph.boxes[i].x + 0.5 * graph.boxes[i].width) / n;
        meanY += (graph.boxes[i].y + 0.5 * graph.boxes[i].height) / n;
    }
    const double area = (maxX - minX) * (maxY - minY);
    const double spread = cover > kMostCover * area ? std::max(kGrowth, std::sqrt(cover / (kMostCover * area)))
                                                    : kGrowth;
    for (Box& b : graph.boxes) {
        b.x = meanX + (b.x + 0.5 * b.width - meanX) * spread - 0.5 * b.width;
        b.y = meanY + (b.y + 0.5 * b.height - meanY) * spread - 0.5 * b.height;
    }
}

void FinalSweep(Graph& graph, const Inflated& box) {
    const std::vector<std::size_t> order = ByLeftEdge(graph);
    for (std::size_t a = 0; a < order.size(); ++a) {
        const std::size_t i = order[a];
        double left = box.Left(i);
        for (std::size_t b = 0; b < a; ++b) {
            const std::size_t j = order[b];
            if (box.OverlapY(i, j) > kTolerance) left = std::max(left, box.Right(j));
        }
        graph.boxes[i].x = left + box.half;
    }
}

}  // namespace

void RemoveOverlaps(Graph& graph, const ForceOptions& options, int rounds, bool patient) {
    const Inflated box{graph, 0.5 * options.minGap};
    for (int round = 0; patient && round < rounds; ++round)
        if (!SeparationRound(graph, box)) return;
    for (int round = 0; round < rounds; ++round) {
        if (!SeparationRound(graph, box)) return;
        if (round % kRoundsBeforeRoom == kRoundsBeforeRoom - 1) MakeRoom(graph, box);
    }
    FinalSweep(graph, box);
}

}  // namespace qor::layout::force
