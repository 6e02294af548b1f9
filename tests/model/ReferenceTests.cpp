// The model checked against an independent reference: random pools of
// nodes, random operation sequences applied to a few live models (copies
// and assignments included) and to plain containers that say what the
// graph objects and the models must hold, compared after every step. The
// reference's own walk is checked against a breadth-first reachability
// whenever it rebuilds a neighbourhood.
//
// The reference keeps the graph as the node and link objects hold it (one
// list of attached link ends per node, in attachment order) apart from the
// models, because the objects are shared: a copy of a model lists the same
// nodes, and cleaning up or destroying one model disconnects them for all.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ModelFixtures.h"
#include "QORMdgLinkImpl.h"

namespace {

// One value serves three index spaces. As a key it is shared by the nodes that stand for no
// object, so one model takes at most one such node.
constexpr int kNone = -1;  // no node, no object, the null key
constexpr int kFromEnd = 0;
constexpr int kToEnd = 1;

// A model whose links are made with a flag the test chooses: 1 gives an
// activated link, anything else one the walk does not follow.
class ReferenceModel : public ModelTestModel {
public:
    // The end nodes play no part here; the name and linkFlag make the link. The handle takes its
    // own reference before Release gives up the one from new, so the link is still alive when
    // lastCreated is read from it.
    QORIMdgLink_var CreateNewLink(const QORIMdgNode_var&, const QORIMdgNode_var&,
                                  const QORUnicodeString& name) override {
        auto* link = new QORMdgLinkImpl(name, linkFlag);
        QORIMdgLink_var handle(link);
        link->Release();
        lastCreated = link->GetImpl(0);
        return handle;
    }
    int linkFlag = 1;
    // Identity of the newest link, used as a lookup key and never dereferenced. It holds no
    // reference and may outlive the link.
    void* lastCreated = nullptr;
};
using ReferenceModel_var = QORVar<ReferenceModel>;

// ---- the reference ----

struct RefLink {
    int from;
    int to;
    bool activated;
    // False once the link has left its nodes. The entry itself stays in Reference::links, so an
    // index remains a valid link id for the whole sequence.
    bool attached;
};

struct RefNode {
    int object = kNone;      // kNone: stands for no application object
    bool graphNode = false;  // offers QORILumGraphNode
    // Index 0 is the incoming side, 1 the outgoing one. A negative count means as many neighbours
    // as there are attached links, which makes the side expanded.
    int neighbours[2] = {-1, -1};
    // -1 is not yet determined; 0 or 1 is an answer that is kept until AddNode or DisconnectNode
    // clears it.
    int expandedCache[2] = {-1, -1};
    // A self-link has two entries here, one for each end.
    std::vector<std::pair<int, int>> ends;  // (link, end) in attachment order
};

// What one model holds.
struct RefModel {
    std::vector<int> nodes;
    std::vector<int> links;
    bool hasNodeTable = false;
    std::vector<int> keys;  // keys in the node table
    // Survives Cleanup, which only marks the neighbourhood for rebuilding.
    int active = kNone;
    bool activeChanged = true;
    // An absent table differs from an empty one: CompareState matches it against a null table
    // pointer in the model.
    std::optional<std::vector<int>> up;
    std::optional<std::vector<int>> down;
    int pendingFailures = 0;  // Update answers E_FAIL this many more times
};

// An argument of SetActiveObject or Contains.
struct Target {
    // Index counts in the pool's nodes for Node, in its objects for Object, and is ignored for
    // Null.
    enum Kind { Null, Node, Object } kind;
    int index;
};

class Reference {
public:
    std::vector<RefNode> nodes;
    std::vector<RefLink> links;
    std::vector<RefModel> models;

    // A node and the object it stands for give the same key: node 3 standing for object 1, and
    // object 1 itself, both give 1. A null target gives the same key as a node without an object,
    // so callers that must tell them apart look at the kind.
    int KeyOf(const Target& t) const {
        if (t.kind == Target::Node) return nodes[t.index].object;
        return t.kind == Target::Object ? t.index : kNone;
    }

    // Lists distinct neighbours in attachment order, an order that the comparisons depend on. If
    // node 2 has the ends (0, to), (1, from), (3, to) and links 0 and 3 come from nodes 4 and 5,
    // its incoming links are [0 3] and its incoming nodes [4 5].
    std::vector<int> Neighbours(int n, int end, bool wantNodes) const {
        std::vector<int> result;
        for (const auto& [link, linkEnd] : nodes[n].ends) {
            if (linkEnd != end) continue;
            const int item = wantNodes ? (end == kToEnd ? links[link].from : links[link].to) : link;
            if (std::find(result.begin(), result.end(), item) == result.end()) result.push_back(item);
        }
        return result;
    }
    std::vector<int> IncomingNodes(int n) const { return Neighbours(n, kToEnd, true); }
    std::vector<int> OutgoingNodes(int n) const { return Neighbours(n, kFromEnd, true); }
    std::vector<int> IncomingLinks(int n) const { return Neighbours(n, kToEnd, false); }
    std::vector<int> OutgoingLinks(int n) const { return Neighbours(n, kFromEnd, false); }

    // Takes the link out of both nodes while keeping the order of the remaining ends. A second
    // call does nothing, and for a self-link the second round finds nothing left to erase. Cached
    // expanded answers stay as they are.
    void Detach(int link) {
        RefLink& l = links[link];
        if (!l.attached) return;
        l.attached = false;
        for (int n : {l.from, l.to}) {
            auto& ends = nodes[n].ends;
            ends.erase(std::remove_if(ends.begin(), ends.end(), [link](const auto& e) { return e.first == link; }),
                       ends.end());
        }
    }
    void DisconnectNode(int n) {
        while (!nodes[n].ends.empty()) Detach(nodes[n].ends.back().first);
        // Only this node forgets its answers; the nodes at the other ends of the links keep
        // theirs, even though they have lost a link.
        nodes[n].expandedCache[0] = nodes[n].expandedCache[1] = -1;
    }
    // A link object lives while some model lists it; when it goes, it leaves its
    // nodes.
    void DropUnlistedLinks() {
        // Runs after each operation, because a copy may still list a link that another model has
        // dropped. Going through the models anew replaces a reference count.
        for (int link = 0; link < static_cast<int>(links.size()); ++link) {
            const bool listed = std::any_of(models.begin(), models.end(), [link](const RefModel& m) {
                return std::find(m.links.begin(), m.links.end(), link) != m.links.end();
            });
            if (!listed) Detach(link);
        }
    }

    // The first question fixes the answer. With a count of 2 and one attached link it is 0, and it
    // stays 0 when a second link arrives, until the cell is cleared. Model and reference must
    // therefore be asked at the same points of a sequence.
    unsigned char IsExpanded(int n, int side) {
        RefNode& node = nodes[n];
        if (!node.graphNode) return 1;
        if (node.expandedCache[side] == -1) {
            const int attached = static_cast<int>((side == 0 ? IncomingLinks(n) : OutgoingLinks(n)).size());
            const int wanted = node.neighbours[side] < 0 ? attached : node.neighbours[side];
            node.expandedCache[side] = attached == wanted ? 1 : 0;
        }
        return static_cast<unsigned char>(node.expandedCache[side]);
    }

    // Uniqueness goes by key, not by node: a second node for the same object is refused, and so is
    // a second node without an object. A refused node keeps its cached answers.
    HRESULT AddNode(RefModel& m, int n) {
        if (n == kNone) return E_FAIL;
        m.hasNodeTable = true;
        const int key = nodes[n].object;
        if (std::find(m.keys.begin(), m.keys.end(), key) != m.keys.end()) return E_FAIL;
        m.keys.push_back(key);
        m.nodes.push_back(n);
        // The node is shared, so this reset shows in the other models too.
        nodes[n].expandedCache[0] = nodes[n].expandedCache[1] = -1;  // Initialize
        return S_OK;
    }

    // Goes by key as well: if nodes 2 and 5 share object 1 and only 2 was added, node 5 is also
    // reported as contained. Null needs its own test, since the null key can be in the table
    // through a node without an object.
    unsigned char Contains(const RefModel& m, const Target& t) const {
        if (!m.hasNodeTable || t.kind == Target::Null) return 0;
        return std::find(m.keys.begin(), m.keys.end(), KeyOf(t)) != m.keys.end() ? 1 : 0;
    }

    // The duplicate test looks at the shared graph, so a link made through one model blocks the
    // same link in another. The reverse direction is a different link and is accepted. Neither
    // node has to be listed in the model.
    HRESULT AddLink(RefModel& m, int from, int to, int flag) {
        if (from == kNone || to == kNone) return E_FAIL;
        for (int link : OutgoingLinks(from)) {
            if (links[link].to == to) return E_FAIL;
        }
        const int id = static_cast<int>(links.size());
        links.push_back(RefLink{from, to, flag == 1, true});
        nodes[from].ends.emplace_back(id, kFromEnd);
        nodes[to].ends.emplace_back(id, kToEnd);
        m.links.push_back(id);
        return S_OK;
    }

    // Compares keys, so moving from one node to another of the same object changes nothing, and
    // neither does a node without an object when none is active. An object target leaves no active
    // node but still marks a change. The old tables stay until the next Refresh.
    void SetActiveObject(RefModel& m, const Target& t) const {
        const int current = m.active == kNone ? kNone : nodes[m.active].object;
        if (current == KeyOf(t)) return;
        m.active = t.kind == Target::Node ? t.index : kNone;
        m.activeChanged = true;
    }

    static bool Insert(std::optional<std::vector<int>>& table, int n) {
        if (!table) table.emplace();
        if (std::find(table->begin(), table->end(), n) != table->end()) return false;
        table->push_back(n);
        return true;
    }
    // Recursive on purpose: the plain statement of the walk.
    void Walk(RefModel& m, int n, bool incoming, bool outgoing) const {
        // Inserting before recursing is what ends the walk on cycles. With both flags the down
        // table decides whether it goes on; with neither flag nothing is inserted and no table is
        // made. The order is depth first: links 1 > 2, 1 > 3 and 2 > 4 give the down table [1 2 4
        // 3].
        bool inserted = false;
        if (incoming) inserted = Insert(m.up, n);
        if (outgoing) inserted = Insert(m.down, n);
        if (!inserted) return;
        if (incoming) {
            // Upwards the activated flag does not matter; downwards it does.
            for (int parent : IncomingNodes(n)) Walk(m, parent, true, false);
        }
        if (outgoing) {
            for (int link : OutgoingLinks(n)) {
                if (links[link].activated) Walk(m, links[link].to, false, true);
            }
        }
    }

    // Breadth first: upwards through incoming nodes, or downwards through
    // activated links; sorted.
    std::vector<int> Reachable(int start, bool upwards) const {
        std::vector<bool> seen(nodes.size(), false);
        std::vector<int> queue{start};
        seen[static_cast<std::size_t>(start)] = true;
        // Indexed rather than iterated, because the queue grows inside the loop. The start node is
        // in the result even when it has no links.
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const int n = queue[next];
            std::vector<int> step;
            if (upwards) {
                step = IncomingNodes(n);
            } else {
                for (int link : OutgoingLinks(n)) {
                    if (links[link].activated) step.push_back(links[link].to);
                }
            }
            for (int m : step) {
                if (!seen[static_cast<std::size_t>(m)]) {
                    seen[static_cast<std::size_t>(m)] = true;
                    queue.push_back(m);
                }
            }
        }
        // Sorting removes the difference in order: for the links 1 > 2, 1 > 3, 2 > 4 this search
        // finds [1 2 3 4] where Walk finds [1 2 4 3].
        return Sorted(queue);
    }
    static std::vector<int> Sorted(std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    }

    // Stands for the update that precedes a structural query. One call uses up at most one pending
    // failure, and the tables are rebuilt even when it fails.
    HRESULT Refresh(RefModel& m) const {
        HRESULT rc = S_OK;
        if (m.pendingFailures > 0) {
            --m.pendingFailures;
            rc = E_FAIL;
        }
        // Links added or removed later do not reach existing tables until the active node changes
        // or a clean-up sets the flag again.
        if (m.activeChanged) {
            // Clears what AddConnectedNodes may have put in as well. Without an active node both
            // tables stay absent.
            m.up.reset();
            m.down.reset();
            if (m.active != kNone) {
                // Both flags are needed: they create both tables, which the checks below
                // dereference.
                Walk(m, m.active, true, true);
                // The walk's sets, checked against plain reachability.
                EXPECT_EQ(Reachable(m.active, true), Sorted(*m.up));
                EXPECT_EQ(Reachable(m.active, false), Sorted(*m.down));
            }
            m.activeChanged = false;
        }
        return rc;
    }

    // Reaches beyond the model: its nodes lose links that other models list, and its links leave
    // nodes it never listed. The active node and the pending failures remain, so the next Refresh
    // rebuilds the neighbourhood from what is still attached.
    void Cleanup(RefModel& m) {
        for (int n : m.nodes) DisconnectNode(n);
        for (int link : m.links) Detach(link);
        m.hasNodeTable = false;
        m.keys.clear();
        m.up.reset();
        m.down.reset();
        m.activeChanged = true;
        m.nodes.clear();
        m.links.clear();
    }
};

// ---- the objects under test ----

struct Pool {
    std::vector<ModelAppObject_var> objects;
    std::vector<QORIMdgNode_var> nodes;
    // Borrowed pointers; the handles in nodes keep the objects alive.
    std::vector<ModelNode*> graphNodes;  // null for a plain node
    std::map<void*, int> nodeIndex;
    // Entries outlive their links. If a new link gets the address of a destroyed one, AddLink
    // overwrites the entry with the new id.
    std::map<void*, int> linkIndex;

    QORBaseUnknown_var Handle(const Target& t) const {
        if (t.kind == Target::Node) return QORBaseUnknown_var(nodes[t.index].get());
        if (t.kind == Target::Object) return QORBaseUnknown_var(objects[t.index].get());
        return QORBaseUnknown_var();
    }
    QORIMdgNode_var Node(int n) const { return n == kNone ? QORIMdgNode_var() : nodes[n]; }
    // Answers -2 for a null entry and -3 for an object that the index does not know. Neither is a
    // valid index, so a wrong list entry shows up as a mismatch instead of passing for a node or
    // link.
    int IndexOf(const std::map<void*, int>& index, const QORBaseUnknown_var& entry) const {
        if (!entry) return -2;
        const auto found = index.find(entry->GetImpl(0));
        return found == index.end() ? -3 : found->second;
    }
    std::vector<int> Indices(const QORListValQORBaseUnknown_var& list, const std::map<void*, int>& index) const {
        std::vector<int> result;
        for (const auto& entry : list) result.push_back(IndexOf(index, entry));
        return result;
    }
};

std::string Describe(const std::vector<int>& v) {
    std::ostringstream out;
    out << '[';
    for (std::size_t i = 0; i < v.size(); ++i) out << (i ? " " : "") << v[i];
    out << ']';
    return out.str();
}

std::string Describe(const Target& t) {
    if (t.kind == Target::Null) return "null";
    return (t.kind == Target::Node ? "node " : "object ") + std::to_string(t.index);
}

// One random sequence: its pool, its live models and their reference.
class Sequence {
public:
    // One seeded generator supplies all the choices, so adding, removing or reordering a draw
    // changes what a given seed produces.
    explicit Sequence(unsigned seed) : _Random(seed) {
        // The last object is a stranger that no node stands for.
        const int objectCount = Uniform(2, 7);
        // The bound is inclusive: an objectCount of 2 makes objects 0, 1 and 2, while nodes draw
        // from 0 and 1.
        for (int o = 0; o <= objectCount; ++o) pool.objects.push_back(MakeObject(std::to_string(o)));
        const int nodeCount = Uniform(3, 11);
        for (int n = 0; n < nodeCount; ++n) {
            // Some nodes share an application object, a few stand for none.
            const int object = Chance(8) ? kNone : Uniform(0, objectCount - 1);
            QORBaseUnknown* underlying = object == kNone ? nullptr : pool.objects[object].get();
            RefNode ref;
            ref.object = object;
            ref.graphNode = !Chance(6);
            if (ref.graphNode) {
                auto node = ModelNode_var::Adopt(new ModelNode(underlying));
                for (int side = 0; side < 2; ++side) {
                    // Node and reference get the same count in one statement. A side that is not
                    // chosen stays at -1 in the reference and at the node's own default.
                    if (Chance(3)) node->neighbours[side] = ref.neighbours[side] = Uniform(0, 3);
                }
                pool.graphNodes.push_back(node.get());
                // The pool takes its own handle before the local one goes out of scope.
                pool.nodes.emplace_back(node.get());
            } else {
                pool.graphNodes.push_back(nullptr);
                pool.nodes.emplace_back(QORIMdgNode_var::Adopt(new ModelPlainNode(underlying)));
            }
            pool.nodeIndex[pool.nodes.back()->GetImpl(0)] = n;
            reference.nodes.push_back(ref);
        }
        _Models.push_back(ReferenceModel_var::Adopt(new ReferenceModel));
        reference.models.emplace_back();
    }

    ~Sequence() {
        // Models first: their clean-up reaches the pool's nodes.
        _Models.clear();
    }

    // Applies one random operation to model and reference; describes it.
    std::string Step() {
        // Model 0 gets more than three quarters of the steps, so that one history grows long while
        // the others still interfere.
        const int m = Chance(4) ? Uniform(0, static_cast<int>(_Models.size()) - 1) : 0;
        ReferenceModel& model = *_Models[m];
        RefModel& ref = reference.models[m];
        std::ostringstream what;
        what << "model " << m << ": ";
        // The limits below are cumulative percentages: 44 still adds a link, 45 sets the active
        // object, and 78 to 99 are queries.
        const int op = Uniform(0, 99);
        if (op < 20) {
            const int n = Chance(15) ? kNone : AnyNode();
            what << "AddNode " << n;
            EXPECT_EQ(reference.AddNode(ref, n), model.AddNode(pool.Node(n)));
        } else if (op < 45) {
            AddLink(model, ref, what);
        } else if (op < 60) {
            const Target t = AnyTarget();
            what << "SetActiveObject " << Describe(t);
            reference.SetActiveObject(ref, t);
            EXPECT_EQ(S_OK, model.SetActiveObject(pool.Handle(t)));
        } else if (op < 66) {
            const int n = Chance(10) ? kNone : AnyNode();
            const bool in = Chance(2);
            const bool out = Chance(2);
            what << "AddConnectedNodes " << n << ' ' << in << out;
            // A call with neither direction still succeeds for a real node, although the walk then
            // does nothing.
            const HRESULT expected = n == kNone ? E_FAIL : S_OK;
            if (n != kNone) reference.Walk(ref, n, in, out);
            EXPECT_EQ(expected, model.AddConnectedNodes(pool.Node(n), in, out));
        } else if (op < 69) {
            what << "_Cleanup";
            reference.Cleanup(ref);
            model._Cleanup();
        } else if (op < 72) {
            what << "next Update fails";
            ++ref.pendingFailures;
            model.updateResults.push_back(E_FAIL);
        } else if (op < 75) {
            const int n = AnyNode();
            const int side = Uniform(0, 1);
            const int count = Uniform(-1, 3);
            what << "neighbour count of " << n << " side " << side << " = " << count;
            // No cached answer is cleared here, so the new count takes effect once the node's
            // cells are reset. For a plain node it is never looked at.
            reference.nodes[n].neighbours[side] = count;
            if (pool.graphNodes[n]) pool.graphNodes[n]->neighbours[side] = count;
        } else if (op < 78) {
            // Gets the index, not the references: growing or shrinking the vectors can leave model
            // and ref dangling, so neither is used after this call.
            Copies(m, what);
        } else {
            what << "queries";
            CompareStructure(m);
        }
        // Has to come after the operation and before the comparison, since dropping the last
        // listing of a link changes the neighbours of its nodes.
        reference.DropUnlistedLinks();
        return what.str();
    }

    // The reads that do not refresh the neighbourhood, for every live model.
    void CompareState() {
        for (int m = 0; m < static_cast<int>(_Models.size()); ++m) {
            SCOPED_TRACE("model " + std::to_string(m));
            ReferenceModel& model = *_Models[m];
            RefModel& ref = reference.models[m];
            // -2 is what IndexOf gives for a null handle.
            EXPECT_EQ(ref.active == kNone ? -2 : ref.active, pool.IndexOf(pool.nodeIndex, model.GetActiveObject()));
            EXPECT_EQ(ref.activeChanged, model._ActiveChanged != 0);
            EXPECT_EQ(ref.up.has_value(), model._UpTable != nullptr);
            EXPECT_EQ(ref.down.has_value(), model._DownTable != nullptr);
            for (int n = 0; n < static_cast<int>(pool.nodes.size()); ++n) {
                SCOPED_TRACE("node " + std::to_string(n));
                // A start value that is neither 0 nor 1 exposes an output the call did not write.
                unsigned char in = 9;
                unsigned char out = 9;
                EXPECT_EQ(S_OK, model.IsConnectedToActiveNode(pool.nodes[n], in, out));
                EXPECT_EQ(ref.up && std::count(ref.up->begin(), ref.up->end(), n) ? 1 : 0, in);
                EXPECT_EQ(ref.down && std::count(ref.down->begin(), ref.down->end(), n) ? 1 : 0, out);
                for (int side = 0; side < 2; ++side) {
                    // Asking fills the cells on both sides, so from the first comparison on, a
                    // changed link or count meets a cached answer.
                    EXPECT_EQ(reference.IsExpanded(n, side),
                              model.IsExpanded(pool.nodes[n], static_cast<QORILumGraphNode::GraphDirection>(side)))
                        << "side " << side;
                }
                const Target t{Target::Node, n};
                EXPECT_EQ(reference.Contains(ref, t), model.Contains(pool.Handle(t)));
            }
            for (int o = 0; o < static_cast<int>(pool.objects.size()); ++o) {
                const Target t{Target::Object, o};
                EXPECT_EQ(reference.Contains(ref, t), model.Contains(pool.Handle(t))) << "object " << o;
            }
            // Holds even when a node without an object was added and the null key is in use.
            EXPECT_EQ(0, model.Contains(QORBaseUnknown_var()));
        }
    }

    // The structural queries of one model; each refreshes the neighbourhood.
    void CompareStructure(int m) {
        ReferenceModel& model = *_Models[m];
        RefModel& ref = reference.models[m];
        QORListValQORBaseUnknown_var list;

        // One Refresh goes with one query, in the same order. With two pending failures GetNodes
        // and GetLinks are expected to fail and both GetConnectedNodes calls to succeed.
        HRESULT expected = reference.Refresh(ref);
        EXPECT_EQ(expected, model.GetNodes(list));
        EXPECT_EQ(SUCCEEDED(expected) ? ref.nodes : std::vector<int>(), pool.Indices(list, pool.nodeIndex));

        expected = reference.Refresh(ref);
        EXPECT_EQ(expected, model.GetLinks(list));
        // The list is reused, so after a failure this also checks that the entries of the previous
        // query are gone.
        EXPECT_EQ(SUCCEEDED(expected) ? ref.links : std::vector<int>(), pool.Indices(list, pool.linkIndex));

        // Up table then down table, each in walk order: the active node first.
        expected = reference.Refresh(ref);
        std::vector<int> walked;
        if (SUCCEEDED(expected)) {
            // A node in both tables is listed twice, as the active node is after a rebuild.
            for (const auto& table : {ref.up, ref.down}) {
                if (table) walked.insert(walked.end(), table->begin(), table->end());
            }
        }
        EXPECT_EQ(expected, model.GetConnectedNodes(list, 0));
        EXPECT_EQ(Describe(walked), Describe(pool.Indices(list, pool.nodeIndex)))
            << "up " << (ref.up ? Describe(*ref.up) : "none") << " down " << (ref.down ? Describe(*ref.down) : "none");

        expected = reference.Refresh(ref);
        std::vector<int> direct;
        if (SUCCEEDED(expected) && ref.active != kNone) {
            // Read from the links as they are now, not from the tables, and whether or not they
            // are activated. An active node with a self-link appears once on each side.
            direct = reference.IncomingNodes(ref.active);
            const auto outgoing = reference.OutgoingNodes(ref.active);
            direct.insert(direct.end(), outgoing.begin(), outgoing.end());
        }
        EXPECT_EQ(expected, model.GetConnectedNodes(list, 1));
        EXPECT_EQ(Describe(direct), Describe(pool.Indices(list, pool.nodeIndex)));
    }

    void CompareAllStructure() {
        for (int m = 0; m < static_cast<int>(_Models.size()); ++m) {
            SCOPED_TRACE("structure of model " + std::to_string(m));
            CompareStructure(m);
        }
    }

    bool Chance(int oneIn) { return Uniform(1, oneIn) == 1; }

    Pool pool;
    Reference reference;

private:
    // The standard leaves this distribution's algorithm open, so a seed reproduces its sequence
    // only with the same standard library.
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_Random); }
    int AnyNode() { return Uniform(0, static_cast<int>(pool.nodes.size()) - 1); }
    Target AnyTarget() {
        const int kind = Uniform(0, 9);
        if (kind == 0) return Target{Target::Null, 0};
        if (kind <= 2) return Target{Target::Object, Uniform(0, static_cast<int>(pool.objects.size()) - 1)};
        return Target{Target::Node, AnyNode()};
    }

    void AddLink(ReferenceModel& model, RefModel& ref, std::ostringstream& what) {
        int from = AnyNode();
        int to = AnyNode();
        const int shape = Uniform(0, 9);
        const auto& links = reference.links;
        if (shape == 0) {
            to = from;  // self-link
        } else if (shape <= 2 && !links.empty()) {
            // Drawn from detached links too. Repeating one of those is no duplicate, so the
            // outcome is left to Reference::AddLink.
            const RefLink& existing = links[static_cast<std::size_t>(Uniform(0, static_cast<int>(links.size()) - 1))];
            from = shape == 1 ? existing.from : existing.to;  // a duplicate, or the reverse link
            to = shape == 1 ? existing.to : existing.from;
        } else if (shape == 3) {
            (Chance(2) ? from : to) = kNone;
        }
        const int flag = Chance(4) ? Uniform(0, 2) : 1;
        what << "AddLink " << from << " > " << to << " flag " << flag;
        model.linkFlag = flag;
        // Cleared so that a call that creates no link cannot register the previous one under a new
        // id.
        model.lastCreated = nullptr;
        const HRESULT expected = reference.AddLink(ref, from, to, flag);
        EXPECT_EQ(expected, model.AddLink(pool.Node(from), pool.Node(to), "l"));
        if (SUCCEEDED(expected) && model.lastCreated) {
            // The reference has just appended the link, so its id is the last index.
            pool.linkIndex[model.lastCreated] = static_cast<int>(reference.links.size()) - 1;
        }
    }

    // Keeps between one and three models alive. A kind that is not possible falls through: a copy
    // with three live models becomes a destruction, and with one live model an assignment or
    // destruction becomes a self-assignment.
    void Copies(int m, std::ostringstream& what) {
        const int live = static_cast<int>(_Models.size());
        const int kind = Uniform(0, 2);
        if (kind == 0 && live < 3) {
            what << "copy constructed";
            _Models.push_back(ReferenceModel_var::Adopt(new ReferenceModel(*_Models[m])));
            reference.models.push_back(reference.models[m]);
        } else if (kind == 1 && live > 1) {
            // The offset is never 0 modulo live, so the target differs from m: with m = 2, live =
            // 3 and offset 1 it is model 0.
            const int target = (m + Uniform(1, live - 1)) % live;
            what << "assigned to model " << target;
            *_Models[target] = *_Models[m];
            // No Cleanup for the target: its former nodes stay connected, and links that it alone
            // listed go in DropUnlistedLinks.
            reference.models[target] = reference.models[m];
        } else if (live > 1) {
            what << "destroyed";
            // Destroying a model disconnects its nodes for the others, so the reference has to
            // clean up before it forgets the entry.
            reference.Cleanup(reference.models[m]);
            reference.models.erase(reference.models.begin() + m);
            _Models.erase(_Models.begin() + m);
        } else {
            what << "assigned to itself";
            // The reference is left alone, so the comparison expects the whole state to survive.
            ReferenceModel& same = *_Models[m];
            same = *_Models[m];
        }
    }

    std::mt19937 _Random;
    std::vector<ReferenceModel_var> _Models;
};

// Unset, non-numeric, zero and negative values all give the fallback.
int FromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// Runs one seeded sequence, stopping at its first mismatch; the operations
// so far are printed with it.
void RunSequence(unsigned seed, int steps) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Sequence sequence(seed);
    std::string history;
    for (int step = 0; step < steps && !::testing::Test::HasFailure(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        history += "\n  " + std::to_string(step) + ": " + sequence.Step();
        // Comes before the structural comparison, whose refreshes would hide an outdated
        // neighbourhood.
        sequence.CompareState();
        // Not after every step: the window between a change of active node
        // and the next refreshing query is part of what is checked.
        if (sequence.Chance(3)) sequence.CompareAllStructure();
    }
    if (!::testing::Test::HasFailure()) sequence.CompareAllStructure();
    if (::testing::Test::HasFailure()) ADD_FAILURE() << "operations:" << history;
}

TEST(ModelAgainstReference, RandomOperationSequences) {
    const int sequences = FromEnvironment("QOR_REFERENCE_SEQUENCES", 2000);
    const int steps = FromEnvironment("QOR_REFERENCE_STEPS", 30);
    // Stops at the first failing seed, which the trace names.
    for (int seed = 1; seed <= sequences && !HasFailure(); ++seed) RunSequence(static_cast<unsigned>(seed), steps);
}

}  // namespace
