#include "layered/P1CycleRemoval.h"

#include <cstddef>
#include <set>
#include <utility>

namespace qor::layout {
namespace {

// The greedy sequence: every node gets a rank; edges from a higher rank to a
// lower one are the ones to reverse.
std::vector<std::size_t> GreedyRanks(const Graph& graph) {
    const std::size_t n = graph.boxes.size();
    std::vector<std::vector<std::size_t>> out(n);
    std::vector<std::vector<std::size_t>> in(n);
    std::vector<long> outDegree(n, 0);
    std::vector<long> inDegree(n, 0);
    for (const Edge& e : graph.edges) {
        if (e.from == e.to) {
            continue;
        }
        out[e.from].push_back(e.to);
        in[e.to].push_back(e.from);
        ++outDegree[e.from];
        ++inDegree[e.to];
    }

    // Nodes that are neither sink nor source wait in `pending`, ordered by
    // largest (out - in) first, then lowest index.
    std::set<std::pair<long, std::size_t>> pending;
    std::vector<std::size_t> sinks;
    std::vector<std::size_t> sources;
    std::vector<bool> removed(n, false);
    auto classify = [&](std::size_t v) {
        if (outDegree[v] == 0) {
            sinks.push_back(v);
        } else if (inDegree[v] == 0) {
            sources.push_back(v);
        } else {
            pending.emplace(inDegree[v] - outDegree[v], v);
        }
    };
    for (std::size_t v = 0; v < n; ++v) {
        classify(v);
    }

    // A node leaves `pending` when its degrees change; degrees only fall, so a
    // sink stays a sink and a source stays a source once queued, and every node
    // is queued at most once.
    auto lower = [&](std::size_t v, long& degree) {
        if (removed[v]) {
            return;
        }
        const bool wasPending = outDegree[v] > 0 && inDegree[v] > 0;
        if (wasPending) {
            pending.erase({inDegree[v] - outDegree[v], v});
        }
        --degree;
        if (wasPending) {
            classify(v);
        }
    };
    std::vector<std::size_t> rank(n, 0);
    std::size_t front = 0;
    std::size_t back = n;
    auto remove = [&](std::size_t v, bool toFront) {
        removed[v] = true;
        rank[v] = toFront ? front++ : --back;
        for (std::size_t w : out[v]) {
            lower(w, inDegree[w]);
        }
        for (std::size_t w : in[v]) {
            lower(w, outDegree[w]);
        }
    };

    std::size_t sinkNext = 0;
    std::size_t sourceNext = 0;
    while (front < back) {
        if (sinkNext < sinks.size()) {
            remove(sinks[sinkNext++], false);
        } else if (sourceNext < sources.size()) {
            remove(sources[sourceNext++], true);
        } else {
            const std::size_t v = pending.begin()->second;
            pending.erase(pending.begin());
            remove(v, true);
        }
    }
    return rank;
}

}  // namespace

std::vector<Edge> BreakCycles(const Graph& graph) {
    const std::vector<std::size_t> rank = GreedyRanks(graph);
    std::vector<Edge> result;
    result.reserve(graph.edges.size());
    for (const Edge& e : graph.edges) {
        if (e.from == e.to) {
            continue;
        }
        result.push_back(rank[e.from] < rank[e.to] ? e : Edge{e.to, e.from});
    }
    return result;
}

}  // namespace qor::layout
