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
// Negative cut values a search for the leaving edge compares while the pivots
// number fewer than the nodes. Since a pivot costs only its cycle and the
// smaller side of its cut, a long search does not pay for itself there: on
// random DAGs of 1,000 to 5,000 nodes 5 beats both 1 and 20. Past that many
// pivots the search compares every tree edge (see LeavingSlot).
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
        : _N(n), _Given(budget), _Budget(budget), _Rank(start.begin(), start.end()) {
        // Parallel edges become one edge of their multiplicity.
        std::vector<std::pair<std::size_t, std::size_t>> ends;
        ends.reserve(edges.size());
        for (const Edge& e : edges) ends.emplace_back(e.from, e.to);
        std::sort(ends.begin(), ends.end());
        for (std::size_t i = 0; i < ends.size();) {
            std::size_t j = i;
            while (j < ends.size() && ends[j] == ends[i]) ++j;
            _Edges.push_back(WeightedEdge{ends[i].first, ends[i].second, static_cast<long long>(j - i)});
            i = j;
        }
        _Balance.assign(n, 0);
        for (const WeightedEdge& e : _Edges) {
            _Balance[e.from] += e.weight;
            _Balance[e.to] -= e.weight;
        }
        _Out.Build(n, _Edges, &WeightedEdge::from, &WeightedEdge::to);
        _In.Build(n, _Edges, &WeightedEdge::to, &WeightedEdge::from);
        _OnSide.assign(n, 0);
        _ClimbedFromU.assign(n, 0);
        _ClimbedFromW.assign(n, 0);
    }

    // False only when the budget ran out before the tree spanned the graph;
    // `_Optimal` tells whether the pivots then ran to the end.
    bool Run() {
        if (!FeasibleTree()) return false;
        Hang();
        std::size_t cursor = 0;
        while (_Budget > 0) {
            const std::size_t slot = LeavingSlot(cursor);
            if (slot == kNone) {
                _Optimal = true;
                break;
            }
            const std::size_t entering = EnteringEdge(_TreeEdges[slot]);
            if (entering == kNone) break;  // cannot happen on a feasible tree; stay safe
            Exchange(slot, entering);
            ++_Pivots;
        }
        // Every pivot keeps the ranks feasible and the tree tight, so a
        // layering cut short by the budget is still a valid one.
        Normalise();
        // Cut short, raising shortened random DAGs of 5,000 boxes by 0.3%
        // without a layer less, and hit 0.5% more boxes: left as it stood.
        if (_Optimal) Raise();
        return true;
    }

    bool Optimal() const { return _Optimal; }
    std::uint64_t Pivots() const { return _Pivots; }
    std::uint64_t Steps() const { return _Given - _Budget; }

    std::vector<std::size_t> Layers() const {
        std::vector<std::size_t> out(_N);
        for (std::size_t v = 0; v < _N; ++v) out[v] = static_cast<std::size_t>(_Rank[v]);
        return out;
    }

private:
    long long Slack(const WeightedEdge& e) const { return _Rank[e.to] - _Rank[e.from] - 1; }
    std::size_t Other(std::size_t edge, std::size_t v) const {
        return _Edges[edge].from == v ? _Edges[edge].to : _Edges[edge].from;
    }

    // Charges work; once the budget is spent it stays at 0 and Run gives up.
    bool Spend(std::uint64_t steps) {
        if (steps > _Budget) {
            _Budget = 0;
            return false;
        }
        _Budget -= steps;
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
        std::vector<bool> reached(_N, false);
        std::vector<std::size_t> members;
        long long offset = 0;
        Heap leaving;
        Heap entering;
        auto join = [&](std::size_t v) {
            reached[v] = true;
            _Rank[v] -= offset;
            members.push_back(v);
            for (const Arc& arc : _Out.At(v)) {
                if (!reached[arc.other]) leaving.emplace(_Rank[arc.other] - _Rank[v] - 1, arc.edge);
            }
            for (const Arc& arc : _In.At(v)) {
                if (!reached[arc.other]) entering.emplace(_Rank[v] - _Rank[arc.other] - 1, arc.edge);
            }
            return Spend(1 + _Out.At(v).size() + _In.At(v).size());
        };
        auto dropJoined = [&](Heap& heap) {
            while (!heap.empty() && reached[_Edges[heap.top().second].from] && reached[_Edges[heap.top().second].to]) {
                heap.pop();
                if (!Spend(1)) return false;
            }
            return true;
        };
        for (std::size_t root = 0; root < _N; ++root) {
            if (reached[root]) continue;
            offset = 0;
            members.clear();
            if (!join(root)) return false;
            for (;;) {
                if (!dropJoined(leaving) || !dropJoined(entering)) return false;
                if (leaving.empty() && entering.empty()) break;
                // Ties go to the lower edge index, so the tree depends on the
                // input alone.
                const bool out = entering.empty() ||
                                 (!leaving.empty() && Entry{leaving.top().first - offset, leaving.top().second} <
                                                          Entry{entering.top().first + offset, entering.top().second});
                Heap& heap = out ? leaving : entering;
                const std::size_t e = heap.top().second;
                const long long slack = out ? heap.top().first - offset : heap.top().first + offset;
                heap.pop();
                // Moving the tree towards the newcomer by the least slack
                // keeps every other boundary edge feasible.
                offset += out ? slack : -slack;
                _TreeEdges.push_back(e);
                if (!join(out ? _Edges[e].to : _Edges[e].from)) return false;
            }
            for (std::size_t v : members) _Rank[v] += offset;
            if (!Spend(members.size())) return false;
        }
        return true;
    }

    // Parent edges, component roots and the balance and size of every
    // node's subtree, by one walk of each component's tree from its root.
    void Hang() {
        std::vector<std::vector<std::size_t>> adjacency(_N);
        for (std::size_t e : _TreeEdges) {
            adjacency[_Edges[e].from].push_back(e);
            adjacency[_Edges[e].to].push_back(e);
        }
        _FirstChild.assign(_N, kNone);
        _NextSibling.assign(_N, kNone);
        _PreviousSibling.assign(_N, kNone);
        _ParentEdge.assign(_N, kNone);
        _Root.assign(_N, kNone);
        _Subtree = _Balance;
        _Size.assign(_N, 1);
        std::vector<std::size_t> order;
        for (std::size_t top = 0; top < _N; ++top) {
            if (_Root[top] != kNone) continue;
            order.assign(1, top);
            _Root[top] = top;
            for (std::size_t i = 0; i < order.size(); ++i) {
                const std::size_t v = order[i];
                for (std::size_t e : adjacency[v]) {
                    if (e == _ParentEdge[v]) continue;
                    const std::size_t w = Other(e, v);
                    _ParentEdge[w] = e;
                    _Root[w] = top;
                    Attach(w, v);
                    order.push_back(w);
                }
            }
            // Children come after their parents in `order`.
            for (std::size_t i = order.size(); i-- > 1;) {
                const std::size_t v = order[i];
                _Subtree[Parent(v)] += _Subtree[v];
                _Size[Parent(v)] += _Size[v];
            }
        }
    }

    std::size_t Parent(std::size_t v) const { return Other(_ParentEdge[v], v); }

    void Attach(std::size_t v, std::size_t parent) {
        _NextSibling[v] = _FirstChild[parent];
        _PreviousSibling[v] = kNone;
        if (_FirstChild[parent] != kNone) _PreviousSibling[_FirstChild[parent]] = v;
        _FirstChild[parent] = v;
    }

    void Detach(std::size_t v, std::size_t parent) {
        (_PreviousSibling[v] != kNone ? _NextSibling[_PreviousSibling[v]] : _FirstChild[parent]) = _NextSibling[v];
        if (_NextSibling[v] != kNone) _PreviousSibling[_NextSibling[v]] = _PreviousSibling[v];
    }

    // The node below a tree edge: its subtree is one side of the edge's cut.
    std::size_t Below(std::size_t e) const { return _ParentEdge[_Edges[e].to] == e ? _Edges[e].to : _Edges[e].from; }

    long long CutValue(std::size_t e) const {
        const std::size_t c = Below(e);
        return c == _Edges[e].from ? _Subtree[c] : -_Subtree[c];
    }

    // Searches the tree edges cyclically from where the last search stopped,
    // which spreads the pivots, and takes the most negative cut value among
    // the first kCandidates negative ones: far fewer pivots than the first
    // negative one, at a bounded cost per search. On large graphs that rule
    // stalls, through long runs of pivots that barely shorten the span
    // (random DAGs of 5,000 nodes took 6,000 to 365,000 pivots, 16 million
    // to 1.3 billion steps), so once the pivots outnumber the nodes every
    // tree edge is compared and the most negative leaves: at most 32 million
    // steps on those graphs, while random DAGs of 1,000 nodes (seeds 1-20)
    // and 2,000 (seeds 21-30) reach the optimum before that.
    std::size_t LeavingSlot(std::size_t& cursor) {
        const std::size_t m = _TreeEdges.size();
        std::size_t best = kNone;
        long long bestCut = 0;
        std::size_t found = 0;
        std::size_t i = 0;
        const std::size_t wanted = _Pivots < _N ? kCandidates : m;
        for (; i < m && found < wanted; ++i) {
            const std::size_t slot = (cursor + i) % m;
            const long long cut = CutValue(_TreeEdges[slot]);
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

    // The nodes of the smaller side of a tree edge's cut, into `_Side`,
    // marked with `_SideStamp` in `_OnSide`; `_SideIsBelow` tells which side
    // it is. The subtree below the edge is its lower node's descendants, the
    // rest of the component its root's descendants but those.
    void CollectSmallerSide(std::size_t treeEdge) {
        const std::size_t c = Below(treeEdge);
        _SideIsBelow = 2 * _Size[c] <= _Size[_Root[c]];
        ++_SideStamp;
        _Side.assign(1, _SideIsBelow ? c : _Root[c]);
        for (std::size_t i = 0; i < _Side.size(); ++i) {
            const std::size_t v = _Side[i];
            _OnSide[v] = _SideStamp;
            for (std::size_t w = _FirstChild[v]; w != kNone; w = _NextSibling[w]) {
                if (w != c) _Side.push_back(w);
            }
        }
        Spend(2 * _Side.size());
    }

    // Whether v lies below the tree edge of the last CollectSmallerSide.
    bool InBelow(std::size_t v) const { return (_OnSide[v] == _SideStamp) == _SideIsBelow; }

    // The edge of least slack from the leaving edge's head side to its tail
    // side. Each such edge has one end on either side, so the smaller side's
    // nodes hold them all: their edges out of it when it is the head side,
    // into it when it is the tail side. Ties go to the first found, nearest
    // the top of the side in breadth-first order: on random DAGs that takes
    // a quarter fewer pivots than the least edge index.
    std::size_t EnteringEdge(std::size_t leaving) {
        const bool belowIsTail = Below(leaving) == _Edges[leaving].from;
        CollectSmallerSide(leaving);
        const bool outward = _SideIsBelow != belowIsTail;
        const Arcs& arcs = outward ? _Out : _In;
        std::size_t best = kNone;
        long long bestSlack = std::numeric_limits<long long>::max();
        std::uint64_t steps = 0;
        for (std::size_t v : _Side) {
            const std::span<const Arc> at = arcs.At(v);
            steps += at.size();
            for (const Arc& arc : at) {
                if (_OnSide[arc.other] == _SideStamp) continue;
                const long long slack = outward ? _Rank[arc.other] - _Rank[v] - 1 : _Rank[v] - _Rank[arc.other] - 1;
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
        ++_ClimbStamp;
        _ClimbedFromU[u] = _ClimbStamp;
        _ClimbedFromW[w] = _ClimbStamp;
        std::uint64_t steps = 1;
        for (;; ++steps) {
            if (_ClimbedFromW[u] == _ClimbStamp) break;
            if (_ClimbedFromU[w] == _ClimbStamp) {
                u = w;
                break;
            }
            if (_ParentEdge[u] != kNone) {
                u = Parent(u);
                _ClimbedFromU[u] = _ClimbStamp;
            }
            if (_ParentEdge[w] != kNone) {
                w = Parent(w);
                _ClimbedFromW[w] = _ClimbStamp;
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
            _Subtree[v] += add ? balance : -balance;
            _Size[v] = add ? _Size[v] + size : _Size[v] - size;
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
        const std::size_t leaving = _TreeEdges[slot];
        const std::size_t c = Below(leaving);
        const WeightedEdge& g = _Edges[entering];
        const bool headBelow = InBelow(g.to);
        const std::size_t a = headBelow ? g.to : g.from;
        const std::size_t b = headBelow ? g.from : g.to;
        // Moving the subtree up by the slack when it holds the entering
        // edge's head (down when it holds the tail) tightens the entering edge
        // and leaves every other tree edge as it was; moving the rest of the
        // component the other way does the same, and layers count from each
        // component's least one in the end.
        const long long slack = Slack(g);
        const long long delta = (headBelow == _SideIsBelow) ? -slack : slack;
        for (std::size_t v : _Side) _Rank[v] += delta;
        std::uint64_t steps = _Side.size();

        const long long balanceS = _Subtree[c];
        const std::size_t sizeS = _Size[c];
        const std::size_t p = Parent(c);
        const std::size_t ancestor = CommonAncestor(p, b);
        steps += AddAlongPath(p, ancestor, balanceS, sizeS, false) + AddAlongPath(b, ancestor, balanceS, sizeS, true);
        // Turn the path from a to c over, from a, which now hangs from b.
        _Path.clear();
        for (std::size_t v = a;; v = Parent(v)) {
            Detach(v, Parent(v));
            _Path.push_back(v);
            if (v == c) break;
        }
        std::size_t up = b;
        std::size_t newParentEdge = entering;
        long long balanceBelow = 0;
        std::size_t sizeBelow = 0;
        for (std::size_t v : _Path) {
            const std::size_t oldParentEdge = _ParentEdge[v];
            const long long oldBalance = _Subtree[v];
            const std::size_t oldSize = _Size[v];
            _Subtree[v] = balanceS - balanceBelow;
            _Size[v] = sizeS - sizeBelow;
            _ParentEdge[v] = newParentEdge;
            Attach(v, up);
            balanceBelow = oldBalance;
            sizeBelow = oldSize;
            newParentEdge = oldParentEdge;
            up = v;
        }
        steps += 2 * _Path.size();
        _TreeEdges[slot] = entering;
        Spend(steps);
    }

    // The optimum is seldom one layering: a node whose edges above and below
    // weigh alike may sit anywhere between its neighbours, and which of those
    // places the pivots end at depends on their path, which one edge more
    // changes throughout. The optimal layerings are the feasible ones in
    // which every edge that carries flow in the optimal dual (a tree edge of
    // positive cut value) stays tight, and that set holds its least member:
    // every node as high as any optimum allows, so also the fewest layers of
    // any. It is the longest path from a layer-0 source along each edge (+1)
    // and back along each pinned one (-1), found by Dijkstra on the lengths
    // the current ranks reduce to, all of them >= 0: an edge's slack, 0 back
    // along a tight edge, and a node's rank from the source.
    void Raise() {
        using Entry = std::pair<long long, std::size_t>;  // distance, node
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
        std::vector<long long> distance(_Rank.begin(), _Rank.end());
        std::vector<bool> pinned(_Edges.size(), false);
        for (std::size_t e : _TreeEdges) pinned[e] = CutValue(e) > 0;
        for (std::size_t v = 0; v < _N; ++v) queue.emplace(distance[v], v);
        while (!queue.empty()) {
            // Plain names, not a structured binding, for the lambda to capture.
            const long long d = queue.top().first;
            const std::size_t v = queue.top().second;
            queue.pop();
            if (d != distance[v]) continue;
            const auto relax = [&](std::size_t w, long long length) {
                if (d + length < distance[w]) {
                    distance[w] = d + length;
                    queue.emplace(distance[w], w);
                }
            };
            for (const Arc& arc : _Out.At(v)) relax(arc.other, _Rank[arc.other] - _Rank[v] - 1);
            for (const Arc& arc : _In.At(v)) {
                if (pinned[arc.edge]) relax(arc.other, 0);
            }
        }
        for (std::size_t v = 0; v < _N; ++v) _Rank[v] -= distance[v];
    }

    // Each component's least layer becomes 0.
    void Normalise() {
        std::vector<long long> least(_N, std::numeric_limits<long long>::max());
        for (std::size_t v = 0; v < _N; ++v) least[_Root[v]] = std::min(least[_Root[v]], _Rank[v]);
        for (std::size_t v = 0; v < _N; ++v) _Rank[v] -= least[_Root[v]];
    }

    std::size_t _N;
    std::uint64_t _Given;
    std::uint64_t _Budget;
    bool _Optimal = false;
    std::uint64_t _Pivots = 0;
    std::vector<long long> _Rank;
    std::vector<WeightedEdge> _Edges;
    Arcs _Out;  // each node's edges to its successors
    Arcs _In;   // and from its predecessors
    std::vector<long long> _Balance;
    std::vector<std::size_t> _TreeEdges;
    // The tree's children lists, linked through the nodes.
    std::vector<std::size_t> _FirstChild;
    std::vector<std::size_t> _NextSibling;
    std::vector<std::size_t> _PreviousSibling;
    std::vector<std::size_t> _ParentEdge;
    std::vector<std::size_t> _Root;
    // Per node, over its subtree: the sum of balances (the cut value of its
    // parent edge, up to sign) and the number of nodes.
    std::vector<long long> _Subtree;
    std::vector<std::size_t> _Size;
    std::vector<std::size_t> _Side;
    std::vector<std::size_t> _Path;
    bool _SideIsBelow = false;
    std::vector<std::uint64_t> _OnSide;
    std::uint64_t _SideStamp = 0;
    std::vector<std::uint64_t> _ClimbedFromU;
    std::vector<std::uint64_t> _ClimbedFromW;
    std::uint64_t _ClimbStamp = 0;
};

}  // namespace

std::optional<SimplexLayering> NetworkSimplexLayers(std::size_t nodeCount, const std::vector<Edge>& edges,
                                                    const std::vector<std::size_t>& start, std::uint64_t budget) {
    Simplex simplex(nodeCount, edges, start, budget);
    if (!simplex.Run()) return std::nullopt;
    return SimplexLayering{simplex.Layers(), simplex.Optimal(), simplex.Pivots(), simplex.Steps()};
}

}  // namespace qor::layout
