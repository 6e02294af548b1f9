#pragma once

// Measurements on a drawing that the force-directed layout's tests check.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ForceGraphFamilies.h"
#include "LayoutGraph.h"
#include "force/Adjacency.h"

namespace qor::layout::checks {

inline double CentreX(const Box& b) { return b.x + 0.5 * b.width; }
inline double CentreY(const Box& b) { return b.y + 0.5 * b.height; }

// Pairs of boxes whose gap is below `gap` along both axes; a negative gap
// counts pairs that overlap by more than -gap on both axes.
inline std::size_t CloserPairs(const Graph& g, double gap) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < g.boxes.size(); ++i)
        for (std::size_t j = i + 1; j < g.boxes.size(); ++j) {
            const Box& a = g.boxes[i];
            const Box& b = g.boxes[j];
            const double gx = std::max(a.x, b.x) - std::min(a.x + a.width, b.x + b.width);
            const double gy = std::max(a.y, b.y) - std::min(a.y + a.height, b.y + b.height);
            if (gx < gap && gy < gap) ++count;
        }
    return count;
}

// sqrt(smaller / larger eigenvalue of the covariance of the box centres):
// 0 for boxes on a line, 1 for a round cloud.
inline double Flatness(const Graph& g) {
    const double n = static_cast<double>(g.boxes.size());
    double mx = 0.0, my = 0.0;
    for (const Box& b : g.boxes) {
        mx += CentreX(b) / n;
        my += CentreY(b) / n;
    }
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (const Box& b : g.boxes) {
        sxx += (CentreX(b) - mx) * (CentreX(b) - mx);
        syy += (CentreY(b) - my) * (CentreY(b) - my);
        sxy += (CentreX(b) - mx) * (CentreY(b) - my);
    }
    const double half = 0.5 * (sxx + syy);
    const double root = std::sqrt(0.25 * (sxx - syy) * (sxx - syy) + sxy * sxy);
    return half + root > 0.0 ? std::sqrt(std::max(half - root, 0.0) / (half + root)) : 0.0;
}

inline double CentreDistance(const Graph& g, std::size_t i, std::size_t j) {
    return std::hypot(CentreX(g.boxes[i]) - CentreX(g.boxes[j]), CentreY(g.boxes[i]) - CentreY(g.boxes[j]));
}

struct LinkedAndUnlinked {
    double linked = 0.0;    // mean centre distance over linked pairs
    double unlinked = 0.0;  // mean centre distance over unlinked pairs
    bool bothExist = false;
};

inline LinkedAndUnlinked MeanDistances(const Graph& g) {
    std::set<std::pair<std::size_t, std::size_t>> links;
    for (const Edge& e : g.edges)
        if (e.from != e.to) links.insert({std::min(e.from, e.to), std::max(e.from, e.to)});
    LinkedAndUnlinked m;
    std::size_t linked = 0, unlinked = 0;
    for (std::size_t i = 0; i < g.boxes.size(); ++i)
        for (std::size_t j = i + 1; j < g.boxes.size(); ++j) {
            const double d = CentreDistance(g, i, j);
            if (links.count({i, j}) != 0) {
                m.linked += d;
                ++linked;
            } else {
                m.unlinked += d;
                ++unlinked;
            }
        }
    m.bothExist = linked > 0 && unlinked > 0;
    if (linked > 0) m.linked /= static_cast<double>(linked);
    if (unlinked > 0) m.unlinked /= static_cast<double>(unlinked);
    return m;
}

inline bool AllFinite(const Graph& g) {
    return std::all_of(g.boxes.begin(), g.boxes.end(),
                       [](const Box& b) { return std::isfinite(b.x) && std::isfinite(b.y); });
}

// Everything but the points: sizes and flags, which no phase may change.
inline bool SameSizesAndFlags(const Graph& a, const Graph& b) {
    if (a.boxes.size() != b.boxes.size()) return false;
    for (std::size_t i = 0; i < a.boxes.size(); ++i)
        if (a.boxes[i].width != b.boxes[i].width || a.boxes[i].height != b.boxes[i].height ||
            a.boxes[i].placed != b.boxes[i].placed)
            return false;
    return true;
}

inline bool SamePoints(const Graph& a, const Graph& b) {
    if (a.boxes.size() != b.boxes.size()) return false;
    for (std::size_t i = 0; i < a.boxes.size(); ++i)
        if (a.boxes[i].x != b.boxes[i].x || a.boxes[i].y != b.boxes[i].y) return false;
    return true;
}

// Scale-normalised stress over all connected pairs, with hop distances as
// targets: 1 - A^2 / (P B), A = sum e/d, B = sum e^2/d^2. 0 for a drawing
// whose distances are proportional to the hops.
inline double NormalisedStress(const Graph& g) {
    const force::Adjacency adjacency(g);
    const std::size_t n = g.boxes.size();
    double a = 0.0, b = 0.0, pairs = 0.0;
    std::vector<int> hops(n);
    std::vector<std::size_t> queue;
    for (std::size_t s = 0; s < n; ++s) {
        std::fill(hops.begin(), hops.end(), -1);
        hops[s] = 0;
        queue.assign(1, s);
        for (std::size_t head = 0; head < queue.size(); ++head)
            for (std::size_t v : adjacency.Neighbours(queue[head]))
                if (hops[v] < 0) {
                    hops[v] = hops[queue[head]] + 1;
                    queue.push_back(v);
                }
        for (std::size_t t = s + 1; t < n; ++t) {
            if (hops[t] <= 0) continue;
            const double ratio = checks::CentreDistance(g, s, t) / hops[t];
            a += ratio;
            b += ratio * ratio;
            pairs += 1.0;
        }
    }
    return pairs > 0.0 && b > 0.0 ? 1.0 - a * a / (pairs * b) : 0.0;
}

// Every family under every start, as (name, graph) rows for parameterised
// tests.
inline std::vector<families::NamedGraph> FamiliesUnderStarts() {
    std::vector<families::NamedGraph> rows;
    for (const families::NamedGraph& family : families::ForceFamilies())
        for (const families::NamedStart& start : families::Starts())
            rows.push_back({family.name + "_" + start.name, start.apply(family.graph)});
    return rows;
}

// GoogleTest parameter names from the rows' own name field.
template <typename Row>
std::string NameOf(const testing::TestParamInfo<Row>& row) {
    return std::string(row.param.name);
}

}  // namespace qor::layout::checks
