#include "layered/NetworkSimplex.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

namespace qor::layout {
namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
// Negative cut values a search for the leaving edge compares.
constexpr std::size_t kCandidates = 20;

struct WeightedEdge {
    std::size_t from;
    std::size_t to;
    long long weight;
};

class Simplex {
public:
    Simplex(std::size_t n, const std::vector<Edge>& edges, const std::vector<std::size_t>& start, std::uint64_t budget)
        : n_(n), budget_(budget), rank_(start.begin(), start.end()), incident_(n) {
        // Parallel edges become one edge of their multiplicity.
        std::map<std::pair<std::size_t, std::size_t>, long long> merged;
        for (const Edge& e : edges) ++merged[{e.from, e.to}];
        for (const auto& [ends, weight] : merged) {
            incident_[ends.first].push_back(edges_.size());
            incident_[ends.second].push_back(edges_.size());
            edges_.push_back(WeightedEdge{ends.first, ends.second, weight});
        }
        balance_.assign(n, 0);
        for (const WeightedEdge& e : edges_) {
            balance_[e.from] += e.weight;
            balance_[e.to] -= e.weight;
        }
        inTree_.assign(edges_.size(), false);
        low_.assign(n, 0);
        lim_.assign(n, 0);
        subtree_.assign(n, 0);
        cursor_.assign(n, 0);
        nodeAt_.assign(n, 0);
    }

    // False only when the budget ran out before the tree spanned the graph;
    // `optimal_` tells whether the pivots then ran to the end.
    bool Run() {
        if (!FeasibleTree()) return false;
        NumberAll();
        std::size_t cursor = 0;
        while (budget_ > 0) {
            const std::size_t slot = LeavingSlot(cursor);
            if (slot == kNone) {
                optimal_ = true;
                break;
            }
            const std::size_t entering = EnteringEdge(treeEdges_[slot]);
            if (entering == kNone) break;  // cannot happen on a feasible tree; stay safe
            Exchange(slot, entering);
        }
        // Every pivot keeps the ranks feasible and the tree tight, so a
        // layering cut short by the budget is still a valid one.
        Normalise();
        return true;
    }

    bool Optimal() const { return optimal_; }

    std::vector<std::size_t> Layers() const {
        std::vector<std::size_t> out(n_);
        for (std::size_t v = 0; v < n_; ++v) out[v] = static_cast<std::size_t>(rank_[v]);
        return out;
    }

private:
    long long Slack(const WeightedEdge& e) const { return rank_[e.to] - rank_[e.from] - 1; }
    std::size_t Other(std::size_t edge, std::size_t v) const {
        return edges_[edge].from == v ? edges_[edge].to : edges_[edge].from;
    }

    // Charges work; once the budget is spent it stays at 0 and Run gives up.
    bool Spend(std::uint64_t steps) {
        if (steps > budget_) {
            budget_ = 0;
            return false;
        }
        budget_ -= steps;
        return true;
    }

    // Grows each component's tree along tight edges; when it is stuck, the
    // incident edge of least slack is made tight by shifting the whole tree.
    bool FeasibleTree() {
        std::vector<bool> reached(n_, false);
        std::vector<std::size_t> members;
        std::vector<std::size_t> queue;
        auto grow = [&](std::size_t from) {
            queue.assign(1, from);
            while (!queue.empty()) {
                const std::size_t v = queue.back();
                queue.pop_back();
                for (std::size_t e : incident_[v]) {
                    const std::size_t w = Other(e, v);
                    if (!reached[w] && Slack(edges_[e]) == 0) {
                        reached[w] = true;
                        inTree_[e] = true;
                        treeEdges_.push_back(e);
                        members.push_back(w);
                        queue.push_back(w);
                    }
                }
            }
        };
        for (std::size_t root = 0; root < n_; ++root) {
            if (reached[root]) continue;
            reached[root] = true;
            members.assign(1, root);
            grow(root);
            for (;;) {
                if (!Spend(members.size())) return false;
                std::size_t best = kNone;
                long long bestSlack = std::numeric_limits<long long>::max();
                for (std::size_t v : members) {
                    for (std::size_t e : incident_[v]) {
                        if (!reached[Other(e, v)] && Slack(edges_[e]) < bestSlack) {
                            bestSlack = Slack(edges_[e]);
                            best = e;
                        }
                    }
                    if (!Spend(incident_[v].size())) return false;
                }
                if (best == kNone) break;
                const long long delta = reached[edges_[best].from] ? bestSlack : -bestSlack;
                for (std::size_t v : members) rank_[v] += delta;
                const std::size_t newcomer = reached[edges_[best].from] ? edges_[best].to : edges_[best].from;
                reached[newcomer] = true;
                inTree_[best] = true;
                treeEdges_.push_back(best);
                members.push_back(newcomer);
                grow(newcomer);
                // Edges that became tight with this shift have slack 0 now and
                // win the next scan.
            }
        }
        return true;
    }

    // Post-order numbers, parent edges, component roots and subtree balances
    // (the cut values) for the subtree of `top`, numbered from `first`;
    // `top`'s own parent edge is left as it is. Returns the nodes visited.
    std::size_t Number(std::size_t top, std::size_t first, std::size_t root) {
        std::size_t counter = first;
        stack_.assign(1, top);
        cursor_[top] = 0;
        low_[top] = counter;
        subtree_[top] = balance_[top];
        root_[top] = root;
        while (!stack_.empty()) {
            const std::size_t v = stack_.back();
            if (cursor_[v] < treeAdjacency_[v].size()) {
                const std::size_t e = treeAdjacency_[v][cursor_[v]++];
                if (e == parentEdge_[v]) continue;
                const std::size_t w = Other(e, v);
                parentEdge_[w] = e;
                root_[w] = root;
                low_[w] = counter;
                subtree_[w] = balance_[w];
                cursor_[w] = 0;
                stack_.push_back(w);
                continue;
            }
            stack_.pop_back();
            nodeAt_[counter] = v;
            lim_[v] = counter++;
            if (!stack_.empty()) subtree_[stack_.back()] += subtree_[v];
        }
        return counter - first;
    }

    void NumberAll() {
        treeAdjacency_.assign(n_, {});
        for (std::size_t e : treeEdges_) {
            treeAdjacency_[edges_[e].from].push_back(e);
            treeAdjacency_[edges_[e].to].push_back(e);
        }
        parentEdge_.assign(n_, kNone);
        root_.assign(n_, kNone);
        std::size_t counter = 0;
        for (std::size_t v = 0; v < n_; ++v) {
            if (root_[v] == kNone) counter += Number(v, counter, v);
        }
    }

    bool InSubtree(std::size_t v, std::size_t top) const { return low_[top] <= lim_[v] && lim_[v] <= lim_[top]; }

    // The node below a tree edge: its subtree is one side of the edge's cut.
    std::size_t Below(std::size_t e) const {
        return parentEdge_[edges_[e].to] == e ? edges_[e].to : edges_[e].from;
    }

    long long CutValue(std::size_t e) const {
        const std::size_t c = Below(e);
        return c == edges_[e].from ? subtree_[c] : -subtree_[c];
    }

    // Searches the tree edges cyclically from where the last search stopped,
    // which spreads the pivots, and takes the most negative cut value among
    // the first kCandidates negative ones: far fewer pivots than the first
    // negative one, at a bounded cost per search.
    std::size_t LeavingSlot(std::size_t& cursor) {
        const std::size_t m = treeEdges_.size();
        std::size_t best = kNone;
        long long bestCut = 0;
        std::size_t found = 0;
        std::size_t i = 0;
        for (; i < m && found < kCandidates; ++i) {
            const std::size_t slot = (cursor + i) % m;
            const long long cut = CutValue(treeEdges_[slot]);
            if (cut < 0) {
                ++found;
                if (cut < bestCut) {
                    bestCut = cut;
                    best = slot;
                }
            }
        }
        Spend(i);
        if (best != kNone) cursor = (cursor + i) % m;
        return best;
    }

    // The edge of least slack from the leaving edge's head side to its tail
    // side, found among the edges of the subtree's nodes.
    std::size_t EnteringEdge(std::size_t leaving) {
        const std::size_t c = Below(leaving);
        const bool subtreeIsTail = c == edges_[leaving].from;
        std::size_t best = kNone;
        long long bestSlack = std::numeric_limits<long long>::max();
        for (std::size_t i = low_[c]; i <= lim_[c]; ++i) {
            const std::size_t v = nodeAt_[i];
            Spend(incident_[v].size());
            for (std::size_t e : incident_[v]) {
                const WeightedEdge& edge = edges_[e];
                // Seen from inside, the edge must point out of the subtree
                // when the subtree is the head side, into it otherwise.
                const bool wanted = subtreeIsTail ? edge.to == v : edge.from == v;
                if (inTree_[e] || !wanted || InSubtree(Other(e, v), c)) continue;
                if (Slack(edge) < bestSlack) {
                    bestSlack = Slack(edge);
                    best = e;
                }
            }
        }
        return best;
    }

    void Unlink(std::size_t v, std::size_t e) {
        std::vector<std::size_t>& adjacency = treeAdjacency_[v];
        *std::find(adjacency.begin(), adjacency.end(), e) = adjacency.back();
        adjacency.pop_back();
    }

    // Swaps the edges and renumbers only the subtree of the entering edge's
    // ends' lowest common ancestor: the leaving edge lies on the tree path
    // between those ends, so nothing outside that subtree changes.
    void Exchange(std::size_t slot, std::size_t entering) {
        const std::size_t leaving = treeEdges_[slot];
        const std::size_t c = Below(leaving);
        const WeightedEdge& g = edges_[entering];
        std::size_t ancestor = g.from;
        while (!InSubtree(g.to, ancestor)) {
            ancestor = Other(parentEdge_[ancestor], ancestor);
            Spend(1);
        }
        // The subtree holds the entering edge's head when it is the tail side;
        // moving it up by the slack (or down, when it holds the tail) tightens
        // the entering edge and leaves every other tree edge as it was.
        const long long slack = Slack(g);
        const long long delta = InSubtree(g.to, c) ? -slack : slack;
        for (std::size_t i = low_[c]; i <= lim_[c]; ++i) rank_[nodeAt_[i]] += delta;
        Unlink(edges_[leaving].from, leaving);
        Unlink(edges_[leaving].to, leaving);
        treeAdjacency_[g.from].push_back(entering);
        treeAdjacency_[g.to].push_back(entering);
        inTree_[leaving] = false;
        inTree_[entering] = true;
        treeEdges_[slot] = entering;
        Spend(Number(ancestor, low_[ancestor], root_[ancestor]) + lim_[c] - low_[c] + 1);
    }

    // Each component's least layer becomes 0.
    void Normalise() {
        std::vector<long long> least(n_, std::numeric_limits<long long>::max());
        for (std::size_t v = 0; v < n_; ++v) least[root_[v]] = std::min(least[root_[v]], rank_[v]);
        for (std::size_t v = 0; v < n_; ++v) rank_[v] -= least[root_[v]];
    }

    std::size_t n_;
    std::uint64_t budget_;
    bool optimal_ = false;
    std::vector<long long> rank_;
    std::vector<std::vector<std::size_t>> incident_;
    std::vector<WeightedEdge> edges_;
    std::vector<long long> balance_;
    std::vector<bool> inTree_;
    std::vector<std::size_t> treeEdges_;
    std::vector<std::vector<std::size_t>> treeAdjacency_;
    std::vector<std::size_t> cursor_;
    std::vector<std::size_t> nodeAt_;  // the node of each post-order number
    std::vector<std::size_t> stack_;
    std::vector<std::size_t> parentEdge_;
    std::vector<std::size_t> root_;
    std::vector<std::size_t> low_;
    std::vector<std::size_t> lim_;
    std::vector<long long> subtree_;
};

}  // namespace

std::optional<SimplexLayering> NetworkSimplexLayers(std::size_t nodeCount, const std::vector<Edge>& edges,
                                                    const std::vector<std::size_t>& start, std::uint64_t budget) {
    Simplex simplex(nodeCount, edges, start, budget);
    if (!simplex.Run()) return std::nullopt;
    return SimplexLayering{simplex.Layers(), simplex.Optimal()};
}

}  // namespace qor::layout
