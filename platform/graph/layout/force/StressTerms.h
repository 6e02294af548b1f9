#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "force/Adjacency.h"
#include "SeededRandom.h"
#include "force/PivotTerms.h"

namespace qor::layout::force {

// A stress term between slots i and j: target distance d (in units of U),
// the share of its error that moves i is min(wi * eta, 1), likewise j.
struct Term {
    std::uint32_t i;
    std::uint32_t j;
    float d;
    float wi;
    float wj;
};

// One connected component as the term builders see it: its boxes numbered by
// slot, their size extras and the weight of the pairs that are not linked.
struct Component {
    const Adjacency& adjacency;
    const std::vector<std::size_t>& nodes;  // increasing
    const std::vector<std::size_t>& slot;   // node -> index in nodes
    const std::vector<double>& extra;       // per slot: (r_i - r) / U
    double distantWeight;                   // share, 1 = plain stress

    std::size_t Size() const { return nodes.size(); }

    // Hop distances from slot source; -1 for none (cannot happen inside one
    // component, but keeps the loop honest).
    void Hops(std::size_t source, int* dist, std::vector<std::uint32_t>& queue) const {
        std::fill(dist, dist + Size(), -1);
        queue.clear();
        queue.push_back(static_cast<std::uint32_t>(source));
        dist[source] = 0;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const std::uint32_t u = queue[head];
            for (std::size_t v : adjacency.Neighbours(nodes[u])) {
                const std::size_t s = slot[v];
                if (dist[s] >= 0) continue;
                dist[s] = dist[u] + 1;
                queue.push_back(static_cast<std::uint32_t>(s));
            }
        }
    }

    double Target(int hops, std::size_t i, std::size_t j) const {
        return static_cast<double>(hops) + extra[i] + extra[j];
    }
    double Weight(int hops, double target) const { return (hops > 1 ? distantWeight : 1.0) / (target * target); }
};

// A term that moves neither end is left out.
inline void AddTerm(std::vector<Term>& terms, std::size_t i, std::size_t j, double d, double wi, double wj) {
    if (wi <= 0.0 && wj <= 0.0) return;
    terms.push_back(Term{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), static_cast<float>(d),
                         static_cast<float>(wi), static_cast<float>(wj)});
}

// The links of c, each once, weighted as plain stress (1 / target^2).
inline void AddLinkTerms(const Component& c, std::vector<Term>& terms) {
    for (std::size_t u = 0; u < c.Size(); ++u)
        for (std::size_t v : c.adjacency.Neighbours(c.nodes[u])) {
            const std::size_t s = c.slot[v];
            if (s <= u) continue;
            const double d = c.Target(1, u, s);
            AddTerm(terms, u, s, d, 1.0 / (d * d), 1.0 / (d * d));
        }
}

// All the terms of a component: pairs listed one by one, and far terms
// against pivots (none for small components).
struct Terms {
    std::vector<Term> pairs;
    PivotTerms pivots;

    // Calls f(i, j, d, wi, wj) for every term.
    template <typename F>
    void ForEach(F f) const {
        for (const Term& t : pairs) f(t.i, t.j, t.d, t.wi, t.wj);
        pivots.ForEach([&](std::size_t i, std::size_t p, unsigned h) {
            const float d = pivots.Target(i, p, h);
            f(i, pivots.slots[p], d, pivots.Weight(p, h, d), 0.0f);
        });
    }
};

// The fixed seed of the phase's random draws (sampled partners, the term
// order), so that the same graph gives the same drawing.
inline constexpr std::uint64_t kShuffleSeed = 0x5EED5EEDULL;

// Starts the terms of c that sparse and random pivots share: its link terms,
// and room for far terms against pivotCount pivots (at most c's size), the
// rows shuffled by random. The pivots' count, 0 when far terms would move
// nothing.
inline std::size_t StartPivotTerms(const Component& c, std::size_t pivotCount, Terms& terms, SeededRandom& random) {
    terms.pairs.reserve(c.adjacency.Links().size());
    AddLinkTerms(c, terms.pairs);
    if (c.distantWeight <= 0.0) return 0;
    const std::size_t k = std::clamp<std::size_t>(pivotCount, 1, c.Size());
    terms.pivots.Start(c, k, random);
    return k;
}

}  // namespace qor::layout::force
