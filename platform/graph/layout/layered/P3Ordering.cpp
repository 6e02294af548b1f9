#include "layered/P3Ordering.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "layered/CrossingCount.h"
#include "layered/DummyAlignment.h"
#include "layered/LayerEnds.h"
#include "layered/Sifting.h"

namespace qor::layout {
namespace {

constexpr int kSweepsWithoutGain = 6;
// Steps of the sweeps (one per node and arc visited in a sweep, its
// transpositions and its count) and of the sifting passes (SiftingCost);
// both were set on random DAGs (bench/layout/LAYERED_NOTES.md).
constexpr std::uint64_t kOrderingBudget = 3'000'000;
constexpr std::uint64_t kSiftingBudget = 225'000'000;

// What each way of ordering spends where: by arcs, long sweeps with several
// transposition passes and one polishing round of up to four sifting passes;
// by lines, short sweeps without transpositions, for the polishing rounds do
// most of the work (and undo what transpositions do to dummies).
struct Plan {
    int maxSweeps;
    int transposePasses;  // after each sweep
    int maxRounds;        // of polishing
    int siftingPasses;    // in each round
    bool lines;           // dummies follow their lines and only boxes are sifted
};
constexpr Plan kByArcs{24, 4, 1, 4, false};
constexpr Plan kByLines{6, 0, 4, 3, true};
// How much fewer crossings must be to give up the order of the anchors.
constexpr double kClearGain = 0.25;
// Sifting follows every sweep round only where a pass costs at most this
// share of the sweep budget; larger graphs sift only the best order, after
// the sweeps.
constexpr std::uint64_t kSiftEveryRoundShare = 64;

void RenumberAll(LayeredGraph& g) {
    for (std::size_t k = 0; k < g.layers.size(); ++k) {
        g.Renumber(k);
    }
}

// Each node joins its layer when a depth-first walk first reaches it: along
// downward arcs from the top layer's nodes in order, or along upward arcs
// from the bottom layer's, two different starts for the restarts.
void DepthFirstOrder(LayeredGraph& g, bool fromBottom) {
    const std::vector<std::vector<Arc>>& arcs = fromBottom ? g.up : g.down;
    std::vector<std::vector<std::size_t>> layers(g.layers.size());
    std::vector<bool> seen(g.nodes.size(), false);
    std::vector<std::pair<std::size_t, std::size_t>> stack;  // node, next arc
    auto visit = [&](std::size_t v) {
        seen[v] = true;
        layers[g.nodes[v].layer].push_back(v);
        stack.emplace_back(v, 0);
    };
    for (std::size_t step = 0; step < g.layers.size(); ++step) {
        const std::size_t k = fromBottom ? g.layers.size() - 1 - step : step;
        for (std::size_t root : g.layers[k]) {
            if (seen[root]) {
                continue;
            }
            visit(root);
            while (!stack.empty()) {
                auto& [v, next] = stack.back();
                if (next == arcs[v].size()) {
                    stack.pop_back();
                    continue;
                }
                const std::size_t w = arcs[v][next++].node;
                if (!seen[w]) {
                    visit(w);
                }
            }
        }
    }
    g.layers = std::move(layers);
    RenumberAll(g);
}

// Anchored nodes take the slots anchored nodes hold, in the order of their
// anchors; every other node keeps its slot.
void ApplyAnchorOrder(LayeredGraph& g) {
    for (std::size_t k = 0; k < g.layers.size(); ++k) {
        std::vector<std::size_t>& layer = g.layers[k];
        std::vector<std::size_t> anchored;
        for (std::size_t v : layer) {
            if (g.nodes[v].IsAnchored()) anchored.push_back(v);
        }
        std::stable_sort(anchored.begin(), anchored.end(),
                         [&g](std::size_t a, std::size_t b) { return g.nodes[a].anchor < g.nodes[b].anchor; });
        std::size_t next = 0;
        for (std::size_t& v : layer) {
            if (g.nodes[v].IsAnchored()) v = anchored[next++];
        }
        g.Renumber(k);
    }
}

// A node and its sort key; its position breaks ties, which keeps the
// current order there and makes the order total, so an unstable sort
// (without a stable sort's buffer) gives the stable result.
struct Keyed {
    double key;
    std::size_t position;
    std::size_t node;

    bool operator<(const Keyed& other) const { return key != other.key ? key < other.key : position < other.position; }
};

struct BarycentreScratch {
    std::vector<Keyed> free;
    std::vector<Keyed> anchored;
};

// Sorts a layer by the mean position of each node's neighbours in the fixed
// layer; a node without neighbours there keeps its own position as its key.
// With keepAnchors, the anchored nodes keep the order of their anchors: their
// keys are raised to a running maximum and merged with the others', so only
// the free nodes move between them.
void SortByBarycentre(LayeredGraph& g, std::size_t layerIndex, bool towardsAbove, bool keepAnchors,
                      BarycentreScratch& s) {
    std::vector<std::size_t>& layer = g.layers[layerIndex];
    s.free.clear();
    s.anchored.clear();
    for (std::size_t v : layer) {
        const std::vector<Arc>& arcs = towardsAbove ? g.up[v] : g.down[v];
        double sum = 0.0;
        double weight = 0.0;
        for (const Arc& a : arcs) {
            sum += static_cast<double>(a.weight) * static_cast<double>(g.position[a.node]);
            weight += static_cast<double>(a.weight);
        }
        const double key = weight > 0.0 ? sum / weight : static_cast<double>(g.position[v]);
        if (keepAnchors && g.nodes[v].IsAnchored()) {
            s.anchored.push_back(Keyed{key, g.position[v], v});
        } else {
            s.free.push_back(Keyed{key, g.position[v], v});
        }
    }
    std::sort(s.free.begin(), s.free.end());
    // Equal anchors say nothing about order: within them the keys decide.
    std::sort(s.anchored.begin(), s.anchored.end(), [&g](const Keyed& a, const Keyed& b) {
        const double x = g.nodes[a.node].anchor;
        const double y = g.nodes[b.node].anchor;
        return x != y ? x < y : a < b;
    });
    for (std::size_t i = 1; i < s.anchored.size(); ++i) {
        s.anchored[i].key = std::max(s.anchored[i].key, s.anchored[i - 1].key);
    }
    // Merged by key alone, an anchored node first on ties.
    std::size_t i = 0;
    std::size_t j = 0;
    for (std::size_t& slot : layer) {
        const bool free = i == s.anchored.size() || (j < s.free.size() && s.free[j].key < s.anchored[i].key);
        slot = free ? s.free[j++].node : s.anchored[i++].node;
    }
    g.Renumber(layerIndex);
}

struct TransposeScratch {
    LayerEnds above;
    LayerEnds below;
    std::vector<std::size_t> slotOf;
    std::vector<std::size_t> slots;  // slot of each current position
};

// One left-to-right pass of adjacent swaps over a layer; returns by how much
// it lowered the crossings.
std::uint64_t TransposeLayer(LayeredGraph& g, std::size_t layerIndex, TransposeScratch& s, bool keepAnchors) {
    static const std::vector<std::size_t> kNone;
    std::vector<std::size_t>& layer = g.layers[layerIndex];
    const std::vector<std::size_t>& upper = layerIndex > 0 ? g.layers[layerIndex - 1] : kNone;
    const std::vector<std::size_t>& lower = layerIndex + 1 < g.layers.size() ? g.layers[layerIndex + 1] : kNone;
    s.above.Fill(g, layer, upper, g.up, g.down, s.slotOf);
    s.below.Fill(g, layer, lower, g.down, g.up, s.slotOf);
    s.slots.resize(layer.size());
    for (std::size_t i = 0; i < layer.size(); ++i) {
        s.slots[i] = i;
    }
    std::uint64_t gain = 0;
    for (std::size_t i = 0; i + 1 < layer.size(); ++i) {
        const std::size_t a = s.slots[i];
        const std::size_t b = s.slots[i + 1];
        const LayeredNode& left = g.nodes[layer[i]];
        const LayeredNode& right = g.nodes[layer[i + 1]];
        if (keepAnchors && left.IsAnchored() && right.IsAnchored() && left.anchor != right.anchor) {
            continue;
        }
        const std::uint64_t kept = s.above.Crossings(a, b) + s.below.Crossings(a, b);
        const std::uint64_t turned = s.above.Crossings(b, a) + s.below.Crossings(b, a);
        // A swap that ties (and leaves crossings) is taken too: it lets the
        // search drift along plateaus where strict gains run out, and the
        // best order seen is kept regardless.
        if (turned < kept || (turned == kept && kept > 0)) {
            std::swap(layer[i], layer[i + 1]);
            std::swap(s.slots[i], s.slots[i + 1]);
            gain += kept - turned;
        }
    }
    g.Renumber(layerIndex);
    return gain;
}

void Transpose(LayeredGraph& g, TransposeScratch& scratch, bool keepAnchors, int passes) {
    scratch.slotOf.resize(g.nodes.size());
    // Ties alone never end the passes early, gains do: a pass without any
    // strict gain is the last.
    for (int pass = 0; pass < passes; ++pass) {
        std::uint64_t gain = 0;
        for (std::size_t k = 0; k < g.layers.size(); ++k) {
            gain += TransposeLayer(g, k, scratch, keepAnchors);
        }
        if (gain == 0) {
            return;
        }
    }
}

void Sweep(LayeredGraph& g, bool downwards, bool keepAnchors, BarycentreScratch& scratch) {
    const std::size_t n = g.layers.size();
    for (std::size_t step = 1; step < n; ++step) {
        if (downwards) {
            SortByBarycentre(g, step, true, keepAnchors, scratch);
        } else {
            SortByBarycentre(g, n - 1 - step, false, keepAnchors, scratch);
        }
    }
}

struct Search {
    Plan plan;
    TransposeScratch scratch;
    BarycentreScratch barycentres;
    SiftScratch sift;
    std::uint64_t budget;
    std::uint64_t roundCost;  // steps of one sweep with its transpositions and count
    bool siftEvery;           // sift every layer after each round's transpositions

    bool Spend() {
        if (roundCost > budget) {
            budget = 0;
            return false;
        }
        budget -= roundCost;
        return true;
    }
};

// Sweeps with transpositions from the current order, for as long as they gain
// and the budget lasts; leaves the best order seen (the current one included)
// and returns its crossings.
std::uint64_t Improve(LayeredGraph& g, bool keepAnchors, bool firstDownwards, Search& search) {
    std::vector<std::vector<std::size_t>> best = g.layers;
    std::uint64_t bestCrossings = CountCrossings(g);
    int withoutGain = 0;
    for (int sweep = 0;
         sweep < search.plan.maxSweeps && bestCrossings > 0 && withoutGain < kSweepsWithoutGain && search.Spend();
         ++sweep) {
        Sweep(g, (sweep % 2 == 0) == firstDownwards, keepAnchors, search.barycentres);
        Transpose(g, search.scratch, keepAnchors, search.plan.transposePasses);
        if (search.siftEvery) {
            for (std::size_t k = 0; k < g.layers.size(); ++k) {
                SiftLayer(g, k, search.sift, keepAnchors, !search.plan.lines);
            }
        }
        const std::uint64_t crossings = CountCrossings(g);
        if (crossings < bestCrossings) {
            bestCrossings = crossings;
            best = g.layers;
            withoutGain = 0;
        } else {
            ++withoutGain;
        }
    }
    g.layers = std::move(best);
    RenumberAll(g);
    return bestCrossings;
}

// Rounds of sifting passes while they gain and the budget lasts, by lines
// each layer's dummies moved onto their lines just before it is sifted
// (DummyAlignment.h); by arcs, then a pass of transpositions for what the
// moved nodes left to swap (by lines, the next alignment would undo what it
// did to dummies). By lines, the crossings after each round count what the
// drawing will show, near enough, so the best round's order stays; a round
// without gain is the last. `fromDrawing`: the places of the aligned lines
// are phase 4's x (DummyAlignment.h). Returns the crossings of the order left.
std::uint64_t Polish(LayeredGraph& g, bool keepAnchors, Search& search, bool fromDrawing) {
    std::uint64_t budget = kSiftingBudget;
    const bool lines = search.plan.lines;
    const std::uint64_t cost = SiftingCost(g, !lines);
    search.scratch.slotOf.resize(g.nodes.size());
    std::vector<std::vector<std::size_t>> best;
    std::uint64_t bestCrossings = std::numeric_limits<std::uint64_t>::max();
    std::optional<DummyAligner> aligner;
    if (lines) aligner.emplace(g, fromDrawing);
    for (int round = 0; round < search.plan.maxRounds; ++round) {
        for (int pass = 0; pass < search.plan.siftingPasses && cost <= budget; ++pass) {
            budget -= cost;
            std::uint64_t gain = 0;
            for (std::size_t k = 0; k < g.layers.size(); ++k) {
                if (aligner) aligner->AlignLayer(g, k);
                gain += SiftLayer(g, k, search.sift, keepAnchors, !lines);
            }
            if (gain == 0) break;
        }
        if (!lines) {
            for (std::size_t k = 0; k < g.layers.size(); ++k) TransposeLayer(g, k, search.scratch, keepAnchors);
        }
        const std::uint64_t crossings = CountCrossings(g);
        if (crossings >= bestCrossings) break;
        bestCrossings = crossings;
        best = g.layers;
        if (cost > budget) break;
    }
    g.layers = std::move(best);
    RenumberAll(g);
    return bestCrossings;
}

// Two starts, each improved by sweeps; the better is polished, and it wins
// unless the order the graph came in with has no more crossings.
void SweepAndPolish(LayeredGraph& graph, const Plan& plan, bool anchors) {
    const std::vector<std::vector<std::size_t>> input = graph.layers;
    const std::uint64_t inputCrossings = CountCrossings(graph);
    std::uint64_t arcs = 0;
    for (const std::vector<Arc>& a : graph.down) arcs += a.size();
    const std::uint64_t siftCost = SiftingCost(graph, !plan.lines);
    const bool every = siftCost * kSiftEveryRoundShare <= kOrderingBudget;
    const std::uint64_t roundCost =
        (graph.nodes.size() + arcs) * static_cast<std::uint64_t>(plan.transposePasses + 2) + (every ? siftCost : 0);
    Search search{plan, {}, {}, {}, kOrderingBudget, roundCost, every};

    std::vector<std::vector<std::size_t>> best;
    std::uint64_t bestCrossings = std::numeric_limits<std::uint64_t>::max();
    for (const bool fromBottom : {false, true}) {
        DepthFirstOrder(graph, fromBottom);
        if (anchors) ApplyAnchorOrder(graph);
        const std::uint64_t crossings = Improve(graph, anchors, !fromBottom, search);
        if (crossings < bestCrossings) {
            bestCrossings = crossings;
            best = graph.layers;
        }
    }
    graph.layers = best;
    RenumberAll(graph);
    bestCrossings = Polish(graph, anchors, search, false);
    best = graph.layers;
    if (anchors) {
        // The order the caller's points give stays unless dropping it is
        // clearly better.
        const std::uint64_t freeCrossings = Improve(graph, false, true, search);
        if (static_cast<double>(freeCrossings) < (1.0 - kClearGain) * static_cast<double>(bestCrossings)) {
            return;
        }
        graph.layers = std::move(best);
    } else if (inputCrossings <= bestCrossings) {
        graph.layers = input;
    }
    RenumberAll(graph);
}

}  // namespace

void OrderLayers(LayeredGraph& graph, Ordering ordering) {
    const bool anchors =
        std::any_of(graph.nodes.begin(), graph.nodes.end(), [](const LayeredNode& n) { return n.IsAnchored(); });
    if (ordering != Ordering::ByLines && ordering != Ordering::ByArcs) {
        const bool lines = ordering != Ordering::SiftingOnly;
        Search search{lines ? kByLines : kByArcs, {}, {}, {}, 0, 0, false};
        // A first round by lines may cross more arcs than the order it
        // started from, which then stays.
        const std::vector<std::vector<std::size_t>> input = graph.layers;
        const std::uint64_t inputCrossings = CountCrossings(graph);
        if (Polish(graph, anchors, search, ordering == Ordering::LinesOnly) > inputCrossings) {
            graph.layers = input;
            RenumberAll(graph);
        }
        return;
    }
    SweepAndPolish(graph, ordering == Ordering::ByLines ? kByLines : kByArcs, anchors);
}

}  // namespace qor::layout
