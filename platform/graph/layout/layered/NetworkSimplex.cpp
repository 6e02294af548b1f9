#include "layered/NetworkSimplex.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>
#include <span>
#include <utility>

namespace qor::layout {
namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
// Negative cut values a search for the leaving edge compares. Since a pivot
// costs only its cycle and the smaller side of its cut, a long search no
// longer pays for itself: on random DAGs of 1,000 to 5,000 nodes 5 beats both
// 1 and 20 (time to the optimum, span within the budget).
constexpr std::size_t kCandidates = 5;

struct WeightedEdge {
    std::size_t from;
    std::size_t to;
    long long weight;
};

// One direction of every node's edges, in edge order, flat since the graph
// never changes: node v's arcs are arcs[start[v] .. start[v + 1]).
struct Arc {
    std::size_t edge;
    std::size_t other;  // the edge's far end
};

struct Arcs {
    std::vector<std::size_t> start;
    std::vector<Arc> arcs;

    void Build(std::size_t n, const std::vector<WeightedEdge>& edges, std::size_t WeightedEdge::*near,
               std::size_t WeightedEdge::*far) {
        start.assign(n + 1, 0);
        for (const WeightedEdge& e : edges) ++start[e.*near + 1];
        for (std::size_t v = 0; v < n; ++v) start[v + 1] += start[v];
        arcs.resize(edges.size());
        std::vector<std::size_t> fill(start.begin(), start.end() - 1);
        for (std::size_t e = 0; e < edges.size(); ++e) arcs[fill[edges[e].*near]++] = Arc{e, edges[e].*far};
    }

    std::span<const Arc> At(std::size_t v) const { return {arcs.data() + start[v], arcs.data() + start[v + 1]}; }
};

class Simplex {
public:
    Simplex(std::size_t n, const std::vector<Edge>& edges, const std::vector<std::size_t>& start, std::uint64_t budget)
        : n_(n), budget_(budget), rank_(start.begin(), start.end()) {
        // Parallel edges become one edge of their multiplicity.
        std::vector<std::pair<std::size_t, std::size_t>> ends;
        ends.reserve(edges.size());
        for (const Edge& e : edges) ends.emplace_back(e.from, e.to);
        std::sort(ends.begin(), ends.end());
        for (std::size_t i = 0; i < ends.size();) {
            std::size_t j = i;
            while (j < ends.size() && ends[j] == ends[i]) ++j;
            edges_.push_back(WeightedEdge{ends[i].first, ends[i].second, static_cast<long long>(j - i)});
            i = j;
        }
        balance_.assign(n, 0);
        for (const WeightedEdge& e : edges_) {
            balance_[e.from] += e.weight;
            balance_[e.to] -= e.weight;
        }
        out_.Build(n, edges_, &WeightedEdge::from, &WeightedEdge::to);
        in_.Build(n, edges_, &WeightedEdge::to, &WeightedEdge::from);
        onSide_.assign(n, 0);
        climbedFromU_.assign(n, 0);
        climbedFromW_.assign(n, 0);
    }

    // False only when the budget ran out before the tree spanned the graph;
    // `optimal_` tells whether the pivots then ran to the end.
    bool Run() {
        if (!FeasibleTree()) return false;
        Hang();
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

    // Grows each component's tree edge by edge, always along the boundary
    // edge of least slack (Prim's order), shifting the whole tree to make it
    // tight when it is not. The shift is one offset for the growing tree:
    // members store their rank minus it, and each boundary edge is filed
    // under the slack it would have at offset 0, in one heap for edges
    // leaving the tree (true slack = key - offset) and one for edges entering
    // it (key + offset), so a shift moves every key of a heap alike and
    // costs nothing. Edges whose far end joined meanwhile are dropped when
    // they surface.
    bool FeasibleTree() {
        using Entry = std::pair<long long, std::size_t>;  // key, edge
        using Heap = std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>>;
        std::vector<bool> reached(n_, false);
        std::vector<std::size_t> members;
        long long offset = 0;
        Heap leaving;
        Heap entering;
        auto join = [&](std::size_t v) {
            reached[v] = true;
            rank_[v] -= offset;
            members.push_back(v);
            for (const Arc& arc : out_.At(v)) {
                if (!reached[arc.other]) leaving.emplace(rank_[arc.other] - rank_[v] - 1, arc.edge);
            }
            for (const Arc& arc : in_.At(v)) {
                if (!reached[arc.other]) entering.emplace(rank_[v] - rank_[arc.other] - 1, arc.edge);
            }
            return Spend(1 + out_.At(v).size() + in_.At(v).size());
        };
        auto dropJoined = [&](Heap& heap) {
            while (!heap.empty() && reached[edges_[heap.top().second].from] && reached[edges_[heap.top().second].to]) {
                heap.pop();
                if (!Spend(1)) return false;
            }
            return true;
        };
        for (std::size_t root = 0; root < n_; ++root) {
            if (reached[root]) continue;
            offset = 0;
            members.clear();
            if (!join(root)) return false;
            for (;;) {
                if (!dropJoined(leaving) || !dropJoined(entering)) return false;
                if (leaving.empty() && entering.empty()) break;
                // Ties go to the lower edge index, so the tree depends on the
                // input alone.
                const bool out =
                    entering.empty() ||
                    (!leaving.empty() && Entry{leaving.top().first - offset, leaving.top().second} <
                                             Entry{entering.top().first + offset, entering.top().second});
                Heap& heap = out ? leaving : entering;
                const std::size_t e = heap.top().second;
                const long long slack = out ? heap.top().first - offset : heap.top().first + offset;
                heap.pop();
                // Moving the tree towards the newcomer by the least slack
                // keeps every other boundary edge feasible.
                offset += out ? slack : -slack;
                treeEdges_.push_back(e);
                if (!join(out ? edges_[e].to : edges_[e].from)) return false;
            }
            for (std::size_t v : members) rank_[v] += offset;
            if (!Spend(members.size())) return false;
        }
        return true;
    }

    // Parent edges, component roots and the balance and size of every
    // node's subtree, by one walk of each component's tree from its root.
    void Hang() {
        std::vector<std::vector<std::size_t>> adjacency(n_);
        for (std::size_t e : treeEdges_) {
            adjacency[edges_[e].from].push_back(e);
            adjacency[edges_[e].to].push_back(e);
        }
        firstChild_.assign(n_, kNone);
        nextSibling_.assign(n_, kNone);
        previousSibling_.assign(n_, kNone);
        parentEdge_.assign(n_, kNone);
        root_.assign(n_, kNone);
        subtree_ = balance_;
        size_.assign(n_, 1);
        std::vector<std::size_t> order;
        for (std::size_t top = 0; top < n_; ++top) {
            if (root_[top] != kNone) continue;
            order.assign(1, top);
            root_[top] = top;
            for (std::size_t i = 0; i < order.size(); ++i) {
                const std::size_t v = order[i];
                for (std::size_t e : adjacency[v]) {
                    if (e == parentEdge_[v]) continue;
                    const std::size_t w = Other(e, v);
                    parentEdge_[w] = e;
                    root_[w] = top;
                    Attach(w, v);
                    order.push_back(w);
                }
            }
            // Children come after their parents in `order`.
            for (std::size_t i = order.size(); i-- > 1;) {
                const std::size_t v = order[i];
                subtree_[Parent(v)] += subtree_[v];
                size_[Parent(v)] += size_[v];
            }
        }
    }

    std::size_t Parent(std::size_t v) const { return Other(parentEdge_[v], v); }

    void Attach(std::size_t v, std::size_t parent) {
        nextSibling_[v] = firstChild_[parent];
        previousSibling_[v] = kNone;
        if (firstChild_[parent] != kNone) previousSibling_[firstChild_[parent]] = v;
        firstChild_[parent] = v;
    }

    void Detach(std::size_t v, std::size_t parent) {
        (previousSibling_[v] != kNone ? nextSibling_[previousSibling_[v]] : firstChild_[parent]) = nextSibling_[v];
        if (nextSibling_[v] != kNone) previousSibling_[nextSibling_[v]] = previousSibling_[v];
    }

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

    // The nodes of the smaller side of a tree edge's cut, into `side_`,
    // marked with `sideStamp_` in `onSide_`; `sideIsBelow_` tells which side
    // it is. The subtree below the edge is its lower node's descendants, the
    // rest of the component its root's descendants but those.
    void CollectSmallerSide(std::size_t treeEdge) {
        const std::size_t c = Below(treeEdge);
        sideIsBelow_ = 2 * size_[c] <= size_[root_[c]];
        ++sideStamp_;
        side_.assign(1, sideIsBelow_ ? c : root_[c]);
        for (std::size_t i = 0; i < side_.size(); ++i) {
            const std::size_t v = side_[i];
            onSide_[v] = sideStamp_;
            for (std::size_t w = firstChild_[v]; w != kNone; w = nextSibling_[w]) {
                if (w != c) side_.push_back(w);
            }
        }
        Spend(2 * side_.size());
    }

    // Whether v lies below the tree edge of the last CollectSmallerSide.
    bool InBelow(std::size_t v) const { return (onSide_[v] == sideStamp_) == sideIsBelow_; }

    // The edge of least slack from the leaving edge's head side to its tail
    // side. Each such edge has one end on either side, so the smaller side's
    // nodes hold them all: their edges out of it when it is the head side,
    // into it when it is the tail side. Ties go to the first found, nearest
    // the top of the side in breadth-first order: on random DAGs that takes
    // a quarter fewer pivots than the least edge index.
    std::size_t EnteringEdge(std::size_t leaving) {
        const bool belowIsTail = Below(leaving) == edges_[leaving].from;
        CollectSmallerSide(leaving);
        const bool outward = sideIsBelow_ != belowIsTail;
        const Arcs& arcs = outward ? out_ : in_;
        std::size_t best = kNone;
        long long bestSlack = std::numeric_limits<long long>::max();
        std::uint64_t steps = 0;
        for (std::size_t v : side_) {
            const std::span<const Arc> at = arcs.At(v);
            steps += at.size();
            for (const Arc& arc : at) {
                if (onSide_[arc.other] == sideStamp_) continue;
                const long long slack = outward ? rank_[arc.other] - rank_[v] - 1 : rank_[v] - rank_[arc.other] - 1;
                if (slack < bestSlack) {
                    bestSlack = slack;
                    best = arc.edge;
                }
            }
        }
        Spend(steps);
        return best;
    }

    // The lowest common ancestor of u and w, climbing from both in turn until
    // one climb reaches a node the other has passed: the work is the length
    // of the two paths to it, not the depth of the tree.
    std::size_t CommonAncestor(std::size_t u, std::size_t w) {
        ++climbStamp_;
        climbedFromU_[u] = climbStamp_;
        climbedFromW_[w] = climbStamp_;
        std::uint64_t steps = 1;
        for (;; ++steps) {
            if (climbedFromW_[u] == climbStamp_) break;
            if (climbedFromU_[w] == climbStamp_) {
                u = w;
                break;
            }
            if (parentEdge_[u] != kNone) {
                u = Parent(u);
                climbedFromU_[u] = climbStamp_;
            }
            if (parentEdge_[w] != kNone) {
                w = Parent(w);
                climbedFromW_[w] = climbStamp_;
            }
        }
        Spend(steps);
        return u;
    }

    // Adds a balance and a size to the subtree of every node from v up to
    // (not including) `ancestor`. Returns the nodes changed.
    std::uint64_t AddAlongPath(std::size_t v, std::size_t ancestor, long long balance, std::size_t size, bool add) {
        std::uint64_t steps = 0;
        for (; v != ancestor; v = Parent(v), ++steps) {
            subtree_[v] += add ? balance : -balance;
            size_[v] = add ? size_[v] + size : size_[v] - size;
        }
        return steps;
    }

    // Swaps the edges and moves the smaller side of the leaving edge's cut
    // (collected by EnteringEdge) to tighten the entering one. Only the cycle
    // the entering edge closes changes its subtrees: with c below the
    // leaving edge and the entering edge joining a below it to b outside,
    // c's old subtree S now hangs from b by way of a. The path from c's old
    // parent up to the common ancestor of a and b loses S, the path from b up
    // to it gains S, and the path from a up to c turns over: each node on it
    // now holds all of S but what was under its old child on the path. Every
    // subtree off the cycle keeps its members and its balance, so beyond the
    // side that moves the update costs the cycle's length.
    void Exchange(std::size_t slot, std::size_t entering) {
        const std::size_t leaving = treeEdges_[slot];
        const std::size_t c = Below(leaving);
        const WeightedEdge& g = edges_[entering];
        const bool headBelow = InBelow(g.to);
        const std::size_t a = headBelow ? g.to : g.from;
        const std::size_t b = headBelow ? g.from : g.to;
        // Moving the subtree up by the slack when it holds the entering
        // edge's head (down when it holds the tail) tightens the entering edge
        // and leaves every other tree edge as it was; moving the rest of the
        // component the other way does the same, and layers count from each
        // component's least one in the end.
        const long long slack = Slack(g);
        const long long delta = (headBelow == sideIsBelow_) ? -slack : slack;
        for (std::size_t v : side_) rank_[v] += delta;
        std::uint64_t steps = side_.size();

        const long long balanceS = subtree_[c];
        const std::size_t sizeS = size_[c];
        const std::size_t p = Parent(c);
        const std::size_t ancestor = CommonAncestor(p, b);
        steps += AddAlongPath(p, ancestor, balanceS, sizeS, false) + AddAlongPath(b, ancestor, balanceS, sizeS, true);
        // Turn the path from a to c over, from a, which now hangs from b.
        path_.clear();
        for (std::size_t v = a;; v = Parent(v)) {
            Detach(v, Parent(v));
            path_.push_back(v);
            if (v == c) break;
        }
        std::size_t up = b;
        std::size_t newParentEdge = entering;
        long long balanceBelow = 0;
        std::size_t sizeBelow = 0;
        for (std::size_t v : path_) {
            const std::size_t oldParentEdge = parentEdge_[v];
            const long long oldBalance = subtree_[v];
            const std::size_t oldSize = size_[v];
            subtree_[v] = balanceS - balanceBelow;
            size_[v] = sizeS - sizeBelow;
            parentEdge_[v] = newParentEdge;
            Attach(v, up);
            balanceBelow = oldBalance;
            sizeBelow = oldSize;
            newParentEdge = oldParentEdge;
            up = v;
        }
        steps += 2 * path_.size();
        treeEdges_[slot] = entering;
        Spend(steps);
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
    std::vector<WeightedEdge> edges_;
    Arcs out_;  // each node's edges to its successors
    Arcs in_;   // and from its predecessors
    std::vector<long long> balance_;
    std::vector<std::size_t> treeEdges_;
    // The tree's children lists, linked through the nodes.
    std::vector<std::size_t> firstChild_;
    std::vector<std::size_t> nextSibling_;
    std::vector<std::size_t> previousSibling_;
    std::vector<std::size_t> parentEdge_;
    std::vector<std::size_t> root_;
    // Per node, over its subtree: the sum of balances (the cut value of its
    // parent edge, up to sign) and the number of nodes.
    std::vector<long long> subtree_;
    std::vector<std::size_t> size_;
    std::vector<std::size_t> side_;
    std::vector<std::size_t> path_;
    bool sideIsBelow_ = false;
    std::vector<std::uint64_t> onSide_;
    std::uint64_t sideStamp_ = 0;
    std::vector<std::uint64_t> climbedFromU_;
    std::vector<std::uint64_t> climbedFromW_;
    std::uint64_t climbStamp_ = 0;
};

}  // namespace

std::optional<SimplexLayering> NetworkSimplexLayers(std::size_t nodeCount, const std::vector<Edge>& edges,
                                                    const std::vector<std::size_t>& start, std::uint64_t budget) {
    Simplex simplex(nodeCount, edges, start, budget);
    if (!simplex.Run()) return std::nullopt;
    return SimplexLayering{simplex.Layers(), simplex.Optimal()};
}

}  // namespace qor::layout
