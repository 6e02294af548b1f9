#pragma once

// Generated families of layout graphs for tests and benchmarks. Every random
// family takes an explicit seed and uses its own generator (not <random>'s
// distributions, whose results differ between standard libraries), so a seed
// names the same graph everywhere.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "LayoutGraph.h"
#include "SeededRandom.h"

namespace qor::layout::families {

// The platform's generator, with the range reduction the families were
// drawn with (a modulo, whose bias is irrelevant at these sizes), so that a
// seed keeps naming the same graph.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : _Random(seed) {}

    std::uint64_t Next() { return _Random.Next(); }
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }
    double Between(double low, double high) { return _Random.Between(low, high); }

private:
    qor::layout::SeededRandom _Random;
};

inline Graph Boxes(std::size_t count, double width = 40.0, double height = 20.0) {
    Graph g;
    g.boxes.assign(count, Box{width, height});
    return g;
}

// 0 -> 1 -> ... -> count-1.
inline Graph Path(std::size_t count) {
    Graph g = Boxes(count);
    for (std::size_t v = 1; v < count; ++v) {
        g.edges.push_back(Edge{v - 1, v});
    }
    return g;
}

// Path(count) closed by count-1 -> 0.
inline Graph Cycle(std::size_t count) {
    Graph g = Path(count);
    g.edges.push_back(Edge{count - 1, 0});
    return g;
}

// A tree with edges from parent to child; each node's parent is a random
// earlier node.
inline Graph RandomTree(std::size_t count, std::uint64_t seed) {
    SeededRandom random(seed);
    Graph g = Boxes(count);
    for (std::size_t v = 1; v < count; ++v) {
        g.edges.push_back(Edge{random.Below(v), v});
    }
    return g;
}

// edgesPerNode * count edges, each from a random node to a random later one
// (so acyclic; parallel edges may occur).
inline Graph RandomDag(std::size_t count, double edgesPerNode, std::uint64_t seed) {
    SeededRandom random(seed);
    Graph g = Boxes(count);
    const auto edgeCount = static_cast<std::size_t>(edgesPerNode * static_cast<double>(count));
    for (std::size_t i = 0; count > 1 && i < edgeCount; ++i) {
        std::size_t a = random.Below(count);
        std::size_t b = random.Below(count - 1);
        b += b >= a ? 1 : 0;
        g.edges.push_back(a < b ? Edge{a, b} : Edge{b, a});
    }
    return g;
}

// Like RandomDag but each edge keeps its random direction, so there are cycles;
// self-loops are allowed too.
inline Graph RandomDigraph(std::size_t count, double edgesPerNode, std::uint64_t seed) {
    SeededRandom random(seed);
    Graph g = Boxes(count);
    const auto edgeCount = static_cast<std::size_t>(edgesPerNode * static_cast<double>(count));
    for (std::size_t i = 0; count > 0 && i < edgeCount; ++i) {
        g.edges.push_back(Edge{random.Below(count), random.Below(count)});
    }
    return g;
}

// Every edge repeated `copies` times in all.
inline Graph WithParallelEdges(Graph g, std::size_t copies) {
    const std::vector<Edge> once = g.edges;
    for (std::size_t c = 1; c < copies; ++c) {
        g.edges.insert(g.edges.end(), once.begin(), once.end());
    }
    return g;
}

// Gives each box a random size in [minSide, maxSide] x [minSide, maxSide].
inline Graph WithRandomSizes(Graph g, std::uint64_t seed, double minSide = 10.0, double maxSide = 120.0) {
    SeededRandom random(seed);
    for (Box& b : g.boxes) {
        b.width = random.Between(minSide, maxSide);
        b.height = random.Between(minSide, maxSide);
    }
    return g;
}

// The same graph with its boxes renumbered by a random permutation and its
// edges in a random order: nodes "added out of order".
inline Graph Shuffled(const Graph& g, std::uint64_t seed) {
    SeededRandom random(seed);
    std::vector<std::size_t> newIndex(g.boxes.size());
    for (std::size_t i = 0; i < newIndex.size(); ++i) {
        newIndex[i] = i;
    }
    for (std::size_t i = newIndex.size(); i > 1; --i) {
        std::swap(newIndex[i - 1], newIndex[random.Below(i)]);
    }
    Graph out;
    out.boxes.resize(g.boxes.size());
    for (std::size_t i = 0; i < g.boxes.size(); ++i) {
        out.boxes[newIndex[i]] = g.boxes[i];
    }
    for (const Edge& e : g.edges) {
        out.edges.push_back(Edge{newIndex[e.from], newIndex[e.to]});
    }
    for (std::size_t i = out.edges.size(); i > 1; --i) {
        std::swap(out.edges[i - 1], out.edges[random.Below(i)]);
    }
    return out;
}

// a and b side by side in one graph, b's boxes after a's.
inline Graph DisjointUnion(Graph a, const Graph& b) {
    const std::size_t base = a.boxes.size();
    a.boxes.insert(a.boxes.end(), b.boxes.begin(), b.boxes.end());
    for (const Edge& e : b.edges) {
        a.edges.push_back(Edge{e.from + base, e.to + base});
    }
    return a;
}

struct NamedGraph {
    std::string name;  // usable as a GoogleTest parameter name: letters, digits, underscores
    Graph graph;
};

// One of each family, small enough for checks that are quadratic, with the
// perturbations that expose hidden assumptions: sizes of their own, nodes out
// of order, parallel edges, several components, loops.
inline std::vector<NamedGraph> StandardFamilies() {
    return {
        {"Empty", Graph{}},
        {"OneNode", Boxes(1)},
        {"IsolatedNodes", Boxes(5)},
        {"SelfLoopsOnly", Graph{Boxes(3).boxes, {{0, 0}, {1, 1}, {1, 1}}}},
        {"TwoCycle", Graph{Boxes(2).boxes, {{0, 1}, {1, 0}}}},
        {"Path", Path(12)},
        {"Cycle", Cycle(9)},
        {"ParallelEdges", WithParallelEdges(Path(5), 3)},
        {"Tree", RandomTree(60, 11)},
        {"TreeShuffled", Shuffled(RandomTree(60, 12), 13)},
        {"DagSparse", RandomDag(80, 1.0, 21)},
        {"DagDense", WithRandomSizes(RandomDag(60, 3.0, 22), 23)},
        {"DagShuffled", Shuffled(WithRandomSizes(RandomDag(100, 1.5, 24), 25), 26)},
        {"DagMultiEdges", WithParallelEdges(RandomDag(40, 1.5, 27), 2)},
        {"Digraph", WithRandomSizes(RandomDigraph(80, 2.0, 31), 32)},
        {"DigraphShuffled", Shuffled(RandomDigraph(120, 1.5, 33), 34)},
        {"Disconnected", DisjointUnion(DisjointUnion(Cycle(4), Boxes(2)), WithRandomSizes(RandomDag(30, 1.5, 41), 42))},
    };
}

// True when the edges, self-loops aside, contain no directed cycle.
inline bool IsAcyclic(std::size_t nodeCount, const std::vector<Edge>& edges) {
    std::vector<std::vector<std::size_t>> successors(nodeCount);
    std::vector<std::size_t> waiting(nodeCount, 0);
    for (const Edge& e : edges) {
        if (e.from != e.to) {
            successors[e.from].push_back(e.to);
            ++waiting[e.to];
        }
    }
    std::vector<std::size_t> ready;
    for (std::size_t v = 0; v < nodeCount; ++v) {
        if (waiting[v] == 0) {
            ready.push_back(v);
        }
    }
    std::size_t done = 0;
    while (!ready.empty()) {
        const std::size_t v = ready.back();
        ready.pop_back();
        ++done;
        for (std::size_t w : successors[v]) {
            if (--waiting[w] == 0) {
                ready.push_back(w);
            }
        }
    }
    return done == nodeCount;
}

// Layers as a viewer's bands give them around `active`: a box d links before
// it (d steps along a shortest directed path to it) goes d layers above it, one
// d links after it d layers below, the nearer side winning (below on a tie);
// boxes reached neither way stay free. Links among the boxes run as they
// were, so many run flat, upward or across several bands.
inline Graph WithBands(Graph g, std::size_t active) {
    const std::size_t n = g.boxes.size();
    if (active >= n) return g;
    static constexpr std::size_t kFar = static_cast<std::size_t>(-1);
    auto distances = [&g, n, active](bool forward) {
        std::vector<std::vector<std::size_t>> next(n);
        for (const Edge& e : g.edges) (forward ? next[e.from] : next[e.to]).push_back(forward ? e.to : e.from);
        std::vector<std::size_t> d(n, kFar);
        std::vector<std::size_t> queue{active};
        d[active] = 0;
        for (std::size_t i = 0; i < queue.size(); ++i) {
            for (std::size_t w : next[queue[i]]) {
                if (d[w] != kFar) continue;
                d[w] = d[queue[i]] + 1;
                queue.push_back(w);
            }
        }
        return d;
    };
    const std::vector<std::size_t> after = distances(true);
    const std::vector<std::size_t> before = distances(false);
    std::size_t deepest = 0;
    for (std::size_t v = 0; v < n; ++v) {
        if (before[v] != kFar && before[v] < after[v]) deepest = std::max(deepest, before[v]);
    }
    for (std::size_t v = 0; v < n; ++v) {
        if (before[v] != kFar && before[v] < after[v]) {
            g.boxes[v].layer = static_cast<int>(deepest - before[v]);
        } else if (after[v] != kFar) {
            g.boxes[v].layer = static_cast<int>(deepest + after[v]);
        }
    }
    return g;
}

// Each box, with probability givenShare, a random layer of `layers`, spaced
// three apart so that the layout must close the gaps; the others free.
inline Graph WithRandomLayers(Graph g, std::uint64_t seed, std::size_t layers, double givenShare) {
    SeededRandom random(seed);
    for (Box& b : g.boxes) {
        if (random.Between(0.0, 1.0) < givenShare) b.layer = static_cast<int>(3 * random.Below(layers));
    }
    return g;
}

// Each edge, with probability share, a label of a random size.
inline Graph WithRandomLabels(Graph g, std::uint64_t seed, double share) {
    SeededRandom random(seed);
    for (Edge& e : g.edges) {
        if (random.Between(0.0, 1.0) >= share) continue;
        e.labelWidth = random.Between(8.0, 90.0);
        e.labelHeight = random.Between(6.0, 24.0);
    }
    return g;
}

// A hub's neighbourhood as a viewer's bands give it: `count` boxes of mixed
// widths in given layer 0, each linked down to the hub in layer 1 and, with
// probability flatShare, to each later box of its band, so that most links
// run flat and turn in the one channel between the two bands.
inline Graph HubBands(std::size_t count, double flatShare, std::uint64_t seed) {
    SeededRandom random(seed);
    Graph g;
    Box hub{120.0, 40.0};
    hub.layer = 1;
    g.boxes.push_back(hub);
    for (std::size_t v = 1; v <= count; ++v) {
        Box b{random.Between(60.0, 180.0), 40.0};
        b.layer = 0;
        g.boxes.push_back(b);
        g.edges.push_back(Edge{v, 0});
    }
    for (std::size_t a = 1; a <= count; ++a) {
        for (std::size_t b = a + 1; b <= count; ++b) {
            if (random.Between(0.0, 1.0) < flatShare) g.edges.push_back(Edge{a, b});
        }
    }
    return g;
}

// The standard families as a viewer would hand them over: with bands around
// box 0, with given layers for some boxes only, and with labels, alone and
// together with bands; and hubs' neighbourhoods in two bands, with and
// without labels.
inline std::vector<NamedGraph> GivenLayerFamilies() {
    std::vector<NamedGraph> out;
    std::uint64_t seed = 101;
    for (const NamedGraph& g : StandardFamilies()) {
        out.push_back({g.name + "_Bands", WithBands(g.graph, 0)});
        out.push_back({g.name + "_SomeLayers", WithRandomLayers(g.graph, seed++, 4, 0.5)});
        out.push_back({g.name + "_Labels", WithRandomLabels(g.graph, seed++, 0.4)});
        out.push_back({g.name + "_BandsLabels", WithRandomLabels(WithBands(g.graph, 0), seed++, 0.4)});
    }
    for (const auto& [name, count, flatShare] :
         {std::tuple{"HubBandsFew", 8, 0.3}, std::tuple{"HubBandsMany", 30, 0.15}}) {
        const Graph g = HubBands(static_cast<std::size_t>(count), flatShare, seed++);
        out.push_back({name, g});
        out.push_back({std::string(name) + "_Labels", WithRandomLabels(g, seed++, 0.8)});
    }
    return out;
}

}  // namespace qor::layout::families
