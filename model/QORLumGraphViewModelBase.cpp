/*
 * Keeps the nodes and links of a graph view, finds what is connected to the active node and runs a
 * layout over the whole. GetNodes, GetLinks, GetConnectedNodes and PerformLayout start with
 * _Update, which lets the deriving model fill the store and then, after a change of active node,
 * walks the graph from it into the up and down tables. Nodes are held twice, by handles in a list
 * and by raw pointers in a hash table, so the two must change together. Changes to the graph are
 * announced through QORMdgNoteGraphChange.
 */
#include "QORLumGraphViewModelBase.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "QORApplicationFrame.h"
#include "QORIMdgConnector.h"
#include "QORMdgAlgoLayoutSEMAdapter.h"
#include "QORMdgAlgoLayoutSugiyamaAdapter.h"
#include "QORMdgGraphChanges.h"
#include "QORMdgLinkImpl.h"
#include "QORMdgNodeAdapter.h"

QOR_IMPLEMENT_CLASS(QORLumGraphViewModelBase, QORViewModel, "LumenSharedUI")

namespace {

// The node key: the implementation of the application object a node stands
// for, or of the object itself when it is not a graph node; null for a node
// without application object.
QORBaseUnknown* NodeKey(QORBaseUnknown* p) {
    QORBaseUnknown_var object(p);
    const QORIMdgNode_var node(object);
    if (node) object = node->GetUnderlyingObject();
    // GetImpl(0) brings different interface pointers to one object down to one address. The result
    // carries no reference, because the handle is released on return; callers here hash, compare
    // or sort it as an address and do not call through it.
    return object ? object->GetImpl(0) : nullptr;
}

// The cast from void* makes no pointer adjustment, so it relies on the tables being filled with
// what GetImpl(0) returned and with no other kind of pointer.
QORBaseUnknown* Entry(void* tableEntry) { return static_cast<QORBaseUnknown*>(tableEntry); }

// The force-directed algorithm's values (QORMdgAlgoLayoutSEMAdapter::SetValues).
struct ForceValues {
    double linkGap;
    double distantWeight;
    double pivots;
    double keptDrift;
    unsigned long iterations;
};
constexpr ForceValues kForceValues{100.0, 100.0, 150.0, 100.0, 80};

QORIMdgConnector_var ConnectorAt(const QORIMdgLink_var& link, int end) {
    QORIMdgConnector* connector = nullptr;
    link->GetConnector(end, connector);
    return QORIMdgConnector_var::Adopt(connector);
}

// Whether a link from -> to is attached already. The graph is the record, not
// this model: its nodes may be shared with other models and disconnected by
// them. An adapter answers from the shorter of the two sides' ends, so a hub's
// links cost the degree of their other ends; other nodes are scanned through
// their outgoing links.
bool Linked(const QORIMdgNode_var& from, const QORIMdgNode_var& to) {
    // The test has a direction: an existing link from A to B does not stop a later one from B to
    // A.
    if (auto* adapter = dynamic_cast<QORMdgNodeAdapter*>(from->GetImpl(0))) return adapter->LinksTo(to.get());
    QORListValQORBaseUnknown_var existing;
    from->GetOutgoingLinks(existing);
    // The lists count from 1, so the last valid index is Size() itself.
    for (int i = 1; i <= existing.Size(); ++i) {
        const QORIMdgLink_var link(existing[i]);
        if (!link) continue;
        const QORIMdgConnector_var connector = ConnectorAt(link, QORMdgTo);
        if (!connector) continue;
        QORIMdgNode* owner = nullptr;
        connector->GetOwnerNode(owner);
        const QORIMdgNode_var heldOwner = QORIMdgNode_var::Adopt(owner);
        // The owner is compared through IsEqual and not by address, since an interface offered
        // through a tie has another address than the node it stands for.
        if (heldOwner && heldOwner->IsEqual(to.get())) return true;
    }
    return false;
}

// The order of _SortCompareNodeHandlers (stable, by the key's address) with
// each key worked out once rather than at every comparison.
void SortByNodeKey(QORListValQORBaseUnknown_var& nodes) {
    // The pairs hold counted handles, which keep the nodes alive while the list is emptied and
    // refilled below.
    std::vector<std::pair<std::uintptr_t, QORBaseUnknown_var>> keyed;
    keyed.reserve(static_cast<std::size_t>(nodes.Size()));
    for (const QORBaseUnknown_var& node : nodes) {
        keyed.emplace_back(reinterpret_cast<std::uintptr_t>(NodeKey(node.get())), node);
    }
    // Nodes with equal keys stay in their earlier order, and those without application object come
    // first with key 0: keys 0x30, 0, 0x10 end as 0, 0x10, 0x30. The order follows addresses, so
    // it can differ from one run of the program to the next.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    nodes.RemoveAll(0);
    for (auto& [key, node] : keyed) nodes.Append(std::move(node));
}

}  // namespace

// Both flags start at 1: a new model has yet to be laid out, and its first _Update goes through
// the neighbourhood step even with no active node.
QORLumGraphViewModelBase::QORLumGraphViewModelBase()
    : _LayoutAlgorithm(QORILumGraphViewModel::LayeredLayout), _LayoutNeeded(1), _ActiveChanged(1) {}

namespace {
std::unique_ptr<QORSysSimpleHashTable> CopyOf(const std::unique_ptr<QORSysSimpleHashTable>& table) {
    return table ? std::make_unique<QORSysSimpleHashTable>(*table) : nullptr;
}
}  // namespace

// QORBaseUnknown is a virtual base, which the most derived class initialises; left out here, it
// would be default-constructed instead of copied. The lists copy handles, so both models refer to
// the same node and link objects, while each owns its hash tables.
QORLumGraphViewModelBase::QORLumGraphViewModelBase(const QORLumGraphViewModelBase& other)
    : QORBaseUnknown(other),
      QORViewModel(other),
      _LayoutAlgorithm(other._LayoutAlgorithm),
      _LayoutDirection(other._LayoutDirection),
      _ActiveNode(other._ActiveNode),
      _Nodes(other._Nodes),
      _Links(other._Links),
      _NodeTable(CopyOf(other._NodeTable)),
      _UpTable(CopyOf(other._UpTable)),
      _DownTable(CopyOf(other._DownTable)),
      _LayoutNeeded(other._LayoutNeeded),
      _ActiveChanged(other._ActiveChanged) {}

QORLumGraphViewModelBase& QORLumGraphViewModelBase::operator=(const QORLumGraphViewModelBase& other) {
    if (this == &other) return *this;
    QORViewModel::operator=(other);
    // The copies are made before the old tables go, so nothing is left
    // half-assigned if an allocation fails.
    std::unique_ptr<QORSysSimpleHashTable> nodeTable = CopyOf(other._NodeTable);
    std::unique_ptr<QORSysSimpleHashTable> upTable = CopyOf(other._UpTable);
    std::unique_ptr<QORSysSimpleHashTable> downTable = CopyOf(other._DownTable);
    _NodeTable = std::move(nodeTable);
    _UpTable = std::move(upTable);
    _DownTable = std::move(downTable);
    _LayoutAlgorithm = other._LayoutAlgorithm;
    _LayoutDirection = other._LayoutDirection;
    _ActiveNode = other._ActiveNode;
    _Nodes = other._Nodes;
    _Links = other._Links;
    _LayoutNeeded = other._LayoutNeeded;
    _ActiveChanged = other._ActiveChanged;
    QORMdgNoteGraphChange();
    return *this;
}

// While this destructor runs, a virtual call reaches this class's CleanupNode and no override. A
// deriving model that needs its own CleanupNode must call _Cleanup in its own destructor; the call
// here then finds empty lists.
QORLumGraphViewModelBase::~QORLumGraphViewModelBase() { _Cleanup(); }

// The hash and the comparison both go through NodeKey and have to stay in step: two nodes that
// compare equal must hash alike, or a lookup would miss the entry.
std::unique_ptr<QORSysSimpleHashTable> QORLumGraphViewModelBase::_NewNodeTable() {
    return std::make_unique<QORSysSimpleHashTable>(0, &QORLumGraphViewModelBase::_HashNode,
                                                   &QORLumGraphViewModelBase::_CompareNodes);
}

// Unlike the node table, these use the library's simple hash and comparison and not the
// application object's identity, so lookups must pass the same GetImpl(0) pointer that was
// inserted.
std::unique_ptr<QORSysSimpleHashTable> QORLumGraphViewModelBase::_NewNeighbourhoodTable() {
    return std::make_unique<QORSysSimpleHashTable>(0, &QORSimpleHashIt, &QORSimpleHashCompare);
}

// ---- node identity ----

unsigned int QORLumGraphViewModelBase::_HashNode(QORBaseUnknown* p) {
    // The low three bits are dropped because they are zero in addresses aligned to 8 bytes and
    // would leave buckets unused: 0x1000 and 0x1008 give 0x200 and 0x201. A null key hashes to 0.
    return static_cast<unsigned int>(reinterpret_cast<std::uint64_t>(NodeKey(p)) >> 3);
}

// Gives 1 for equal, the reverse of a sort comparison such as _SortCompareNodeHandlers, where
// equal is 0. Two null arguments count as equal, which SetActiveObject relies on.
int QORLumGraphViewModelBase::_CompareNodes(QORBaseUnknown* a, QORBaseUnknown* b) {
    return NodeKey(a) == NodeKey(b) ? 1 : 0;
}

QORBaseUnknown_var QORLumGraphViewModelBase::_GetUnderlyingObject(const QORBaseUnknown_var& object) {
    QORBaseUnknown_var result = object;
    const QORIMdgNode_var node(object);
    if (node) result = node->GetUnderlyingObject();
    return result;
}

int QORLumGraphViewModelBase::_SortCompareNodeHandlers(QORBaseUnknown_var* a, QORBaseUnknown_var* b) {
    const auto keyA = reinterpret_cast<std::uintptr_t>(NodeKey(a->get()));
    const auto keyB = reinterpret_cast<std::uintptr_t>(NodeKey(b->get()));
    if (keyA == keyB) return 0;
    // The sign is chosen by comparison, since the difference of two addresses may not fit in an
    // int.
    return keyA < keyB ? -1 : 1;
}

// ---- node store ----

unsigned char QORLumGraphViewModelBase::Contains(const QORBaseUnknown_var& object) {
    if (!_NodeTable || !object) return 0;
    // A node and its application object find the same entry: if node N stands for object P, both N
    // and P have the key P, so either one gives 1.
    return _NodeTable->Locate(object->GetImpl(0)) ? 1 : 0;
}

HRESULT QORLumGraphViewModelBase::AddNode(const QORIMdgNode_var& node) {
    if (!node) return E_FAIL;
    if (!_NodeTable) _NodeTable = _NewNodeTable();
    // Nodes without application object share the null key, so the store takes one of them and
    // refuses the next with E_FAIL.
    if (Contains(QORBaseUnknown_var(node.get()))) return E_FAIL;
    // The table stores a bare pointer; the handle appended to _Nodes is what keeps the node alive.
    // Removing a node from the list alone would leave a dangling entry that the next lookup could
    // read.
    _NodeTable->Insert(node->GetImpl(0));
    _Nodes.Append(QORBaseUnknown_var(node.get()));
    node->Initialize();
    QORMdgNoteGraphChange();
    return S_OK;
}

void QORLumGraphViewModelBase::CleanupNode(const QORIMdgNode_var& node) {
    if (node) node->Disconnect();
}

HRESULT QORLumGraphViewModelBase::Update() { return E_NOTIMPL; }

HRESULT QORLumGraphViewModelBase::GetNodes(QORListValQORBaseUnknown_var& nodes) {
    // Emptied before the refresh, so a failing Update leaves the caller with an empty list and not
    // with old contents.
    nodes.RemoveAll(0);
    const HRESULT rc = _Update();
    if (FAILED(rc)) return rc;
    nodes = _Nodes;
    return rc;
}

HRESULT QORLumGraphViewModelBase::GetLinks(QORListValQORBaseUnknown_var& links) {
    links.RemoveAll(0);
    const HRESULT rc = _Update();
    if (FAILED(rc)) return rc;
    links = _Links;
    return rc;
}

// ---- active node and neighbourhood ----

HRESULT QORLumGraphViewModelBase::SetActiveObject(const QORBaseUnknown_var& object) {
    // Returning before the flag is set keeps the tables already walked. Passing null while no node
    // is active also ends here.
    if (_CompareNodes(_ActiveNode.get(), object.get())) return S_OK;
    // The conversion gives null for an object that is not a graph node; such an object is not
    // looked up in the store.
    _ActiveNode = QORIMdgNode_var(object);
    // The walk waits for the next _Update, so several changes in a row cost one walk. Until then
    // IsConnectedToActiveNode still answers for the earlier active node.
    _ActiveChanged = 1;
    // The expand buttons of the nodes it touches look different now.
    QORMdgNoteGraphChange();
    return S_OK;
}

QORBaseUnknown_var QORLumGraphViewModelBase::GetActiveObject() { return QORBaseUnknown_var(_ActiveNode.get()); }

HRESULT QORLumGraphViewModelBase::_Update() {
    // Update comes first so that the walk below sees the links it has just made. Its result does
    // not stop the walk; a failure is passed on for the caller to check.
    const HRESULT rc = Update();
    if (_ActiveChanged) {
        _UpTable.reset();
        _DownTable.reset();
        if (_ActiveNode) AddConnectedNodes(_ActiveNode, 1, 1);
        _ActiveChanged = 0;
    }
    return rc;
}

HRESULT QORLumGraphViewModelBase::AddConnectedNodes(const QORIMdgNode_var& node, unsigned char incoming,
                                                    unsigned char outgoing) {
    if (!node) return E_FAIL;
    // Depth first in list order, as a recursion would go, but on an explicit
    // stack: a chain of a million connections must not exhaust the thread's
    // stack. A frame is one node being walked on one side (the first frame
    // may walk both: incoming first, then outgoing).
    struct Frame {
        Frame(QORIMdgNode_var walked, bool up, bool down) : node(std::move(walked)), incoming(up), outgoing(down) {}
        QORIMdgNode_var node;
        bool incoming;
        bool outgoing;
        bool entered = false;
        bool onOutgoingSide = false;
        QORListValQORBaseUnknown_var list;
        int position = 0;
    };
    std::vector<Frame> stack;
    stack.emplace_back(node, incoming != 0, outgoing != 0);
    // Example with links A -> B -> C and B active, called with both sides: B enters both tables,
    // then A is recorded on the up side, and after that C on the down side. With neither side
    // requested nothing is inserted, and the first frame is dropped at once.
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (!frame.entered) {
            frame.entered = true;
            int inserted = 0;
            if (frame.incoming) {
                if (!_UpTable) _UpTable = _NewNeighbourhoodTable();
                inserted = _UpTable->Insert(frame.node->GetImpl(0));
            }
            if (frame.outgoing) {
                if (!_DownTable) _DownTable = _NewNeighbourhoodTable();
                inserted = _DownTable->Insert(frame.node->GetImpl(0));
            }
            // Only the last insertion decides: a node already met on that
            // side ends the walk there, which is what makes it end on cycles.
            if (inserted != 1) {
                stack.pop_back();
                continue;
            }
            frame.onOutgoingSide = !frame.incoming;
            if (frame.incoming) {
                frame.node->GetIncomingNodes(frame.list);
            } else {
                frame.node->GetOutgoingLinks(frame.list);
            }
        }
        // When the incoming list is used up, a frame that walks both sides stays on the stack and
        // starts again at position 0 with its outgoing links; any other frame is finished.
        if (frame.position >= frame.list.Size()) {
            if (!frame.onOutgoingSide && frame.outgoing) {
                frame.onOutgoingSide = true;
                frame.position = 0;
                frame.node->GetOutgoingLinks(frame.list);
                continue;
            }
            stack.pop_back();
            continue;
        }
        // The position counts entries already taken, so adding one first gives the list's index
        // from 1. It has to advance before a push, because a growing stack moves its frames and
        // leaves the reference invalid.
        const QORBaseUnknown_var entry = frame.list[++frame.position];
        if (!frame.onOutgoingSide) {
            QORIMdgNode_var parent(entry);
            if (parent) stack.emplace_back(std::move(parent), true, false);  // frame is stale from here
            continue;
        }
        const QORIMdgLink_var link(entry);
        // A link that is not activated ends the walk on this branch. The incoming side has no such
        // test, since it is given nodes and not links.
        if (!link || !link->IsActivated()) continue;
        QORIMdgNode* target = nullptr;
        link->GetNode(QORMdgTo, target);
        if (target) stack.emplace_back(QORIMdgNode_var::Adopt(target), false, true);
    }
    return S_OK;
}

HRESULT QORLumGraphViewModelBase::GetConnectedNodes(QORListValQORBaseUnknown_var& nodes, unsigned char direct) {
    nodes.RemoveAll(0);
    const HRESULT rc = _Update();
    if (FAILED(rc)) return rc;
    // Direct neighbours are asked of the active node itself, incoming before outgoing, without
    // using the tables.
    if (direct) {
        if (_ActiveNode) {
            QORListValQORBaseUnknown_var neighbours;
            _ActiveNode->GetIncomingNodes(neighbours);
            nodes.Append(neighbours);
            _ActiveNode->GetOutgoingNodes(neighbours);
            nodes.Append(neighbours);
        }
        return rc;
    }
    // The up side is listed before the down side. A node found on both sides, as the active node
    // is, appears once for each table.
    for (const QORSysSimpleHashTable* table : {_UpTable.get(), _DownTable.get()}) {
        if (!table) continue;
        // Table entries are counted from 0, unlike those of the lists.
        for (int i = 0; i < table->Size(); ++i) nodes.Append(QORBaseUnknown_var(Entry(table->Get(i))));
    }
    return rc;
}

HRESULT QORLumGraphViewModelBase::IsConnectedToActiveNode(const QORIMdgNode_var& node, unsigned char& incoming,
                                                          unsigned char& outgoing) {
    incoming = 0;
    outgoing = 0;
    if (!node) return E_FAIL;
    // The tables were filled with GetImpl(0) pointers, so the lookup needs the same; the interface
    // pointer may be that of a tie.
    void* p = node->GetImpl(0);
    incoming = _UpTable && _UpTable->Locate(p) ? 1 : 0;
    outgoing = _DownTable && _DownTable->Locate(p) ? 1 : 0;
    return S_OK;
}

void QORLumGraphViewModelBase::_Cleanup() {
    for (int i = 1; i <= _Nodes.Size(); ++i) {
        const QORIMdgNode_var node(_Nodes[i]);
        if (!node) continue;
        node->Disconnect();
        // The node is already disconnected at this point, so an override of CleanupNode need not
        // call the base version for that.
        CleanupNode(node);
    }
    for (int i = 1; i <= _Links.Size(); ++i) {
        const QORIMdgLink_var link(_Links[i]);
        if (link) link->Disconnect();
    }
    // Dropped before the list releases the nodes: hashing or comparing an entry asks the node for
    // its application object, which needs a living node.
    _NodeTable.reset();
    // The neighbourhood tables hold raw pointers to the nodes that the lists
    // are about to release: they go too, and the next refresh walks again.
    _UpTable.reset();
    _DownTable.reset();
    // The active node is kept, so the next _Update walks from the same node again.
    _ActiveChanged = 1;
    _Nodes.RemoveAll(0);
    _Links.RemoveAll(0);
    QORMdgNoteGraphChange();
}

// ---- links ----

HRESULT QORLumGraphViewModelBase::AddLink(const QORIMdgNode_var& from, const QORIMdgNode_var& to,
                                          const QORUnicodeString& name) {
    if (!from || !to || Linked(from, to)) return E_FAIL;
    const QORIMdgLink_var link = CreateNewLink(from, to, name);
    if (!link) return E_FAIL;
    link->Initialize();
    // A failure here returns before the link is listed, and the local handle gives it up.
    HRESULT rc = from->AddConnector(ConnectorAt(link, QORMdgFrom).get());
    if (FAILED(rc)) return rc;
    rc = to->AddConnector(ConnectorAt(link, QORMdgTo).get());
    // The link hangs on its from node by now, so it is listed even when the second attachment
    // failed; _Cleanup can then disconnect it. The caller still gets the failure.
    _Links.Append(QORBaseUnknown_var(link.get()));
    QORMdgNoteGraphChange();
    return rc;
}

QORIMdgLink_var QORLumGraphViewModelBase::CreateNewLink(const QORIMdgNode_var&, const QORIMdgNode_var&,
                                                        const QORUnicodeString& name) {
    return QORIMdgLink_var::Adopt(new QORMdgLinkImpl(name, 1));
}

unsigned char QORLumGraphViewModelBase::IsExpanded(const QORIMdgNode_var& node,
                                                   QORILumGraphNode::GraphDirection direction) {
    const QORILumGraphNode_var graphNode(node);
    return graphNode ? graphNode->IsExpanded(direction) : 1;
}

unsigned char QORLumGraphViewModelBase::IsLinkInversed(const QORIMdgLink_var&) { return 0; }

// The group functions return without writing to their out parameters, so a caller must test the
// result before using the group or the list.
HRESULT QORLumGraphViewModelBase::AddGroupOfLinks(QORIMdgGroupOfLinks*&) { return E_FAIL; }
HRESULT QORLumGraphViewModelBase::GetGroupsOfLinks(QORListValQORBaseUnknown_var&) { return E_FAIL; }
HRESULT QORLumGraphViewModelBase::LookForGroupOfLinks(QORIMdgLink*, QORIMdgGroupOfLinks*&, int) { return E_FAIL; }
HRESULT QORLumGraphViewModelBase::RemoveGroupOfLinks(QORIMdgGroupOfLinks*) { return E_FAIL; }
void QORLumGraphViewModelBase::ResynchronizeSource() {}
void QORLumGraphViewModelBase::Dump() const {}

// ---- presentation ----

QORUnicodeString QORLumGraphViewModelBase::GetNodeIcon(const QORIMdgNode_var& node) {
    const QORILumGraphNode_var graphNode(node);
    return graphNode ? graphNode->GetIcon() : QORUnicodeString();
}

QORUnicodeString QORLumGraphViewModelBase::GetNodeIconMask(const QORIMdgNode_var& node, int& x, int& y) {
    // Set first, so that a node that is not a QORILumGraphNode leaves the caller with 0, 0 and not
    // with undefined values.
    x = 0;
    y = 0;
    const QORILumGraphNode_var graphNode(node);
    return graphNode ? graphNode->GetIconMask(x, y) : QORUnicodeString();
}

QORPixelImage* QORLumGraphViewModelBase::GetNodeImage(const QORIMdgNode_var& node) {
    const QORILumGraphNode_var graphNode(node);
    return graphNode ? graphNode->GetImage() : nullptr;
}

// ---- layout ----

unsigned char QORLumGraphViewModelBase::IsLayoutNeeded() { return _LayoutNeeded; }

void QORLumGraphViewModelBase::SetLayoutAlgorithm(QORILumGraphViewModel::LayoutAlgorithm algorithm) {
    _LayoutAlgorithm = algorithm;
}

void QORLumGraphViewModelBase::SetLayoutDirection(QORMdgDirection direction) { _LayoutDirection = direction; }

void QORLumGraphViewModelBase::GetLayoutValues(long& a, long& b) {
    a = kDefaultLayerGap;
    b = kDefaultBoxGap;
}

void QORLumGraphViewModelBase::ConfigureLayout(QORMdgAlgoLayoutAdapter&) {}

HRESULT QORLumGraphViewModelBase::PerformLayout() {
    const QORIMdgGraphManager_var manager(static_cast<QORBaseUnknown*>(this));
    HRESULT rc = _Update();
    if (FAILED(rc)) return rc;
    // Sorted after the refresh, so nodes just added take part. This reorders the store itself:
    // from here on GetNodes gives the sorted order and not the order of adding.
    SortByNodeKey(_Nodes);
    QORMdgNoteGraphChange();

    QORVar<QORMdgAlgoLayoutAdapter> algorithm;
    // Value 0 takes the layered algorithm; every other value takes the force-directed one.
    if (_LayoutAlgorithm == 0) {
        const auto layered = QORVar<QORMdgAlgoLayoutSugiyamaAdapter>::Adopt(new QORMdgAlgoLayoutSugiyamaAdapter);
        // Preset so that an override of GetLayoutValues that sets one value keeps the default of
        // the other: setting just a to 200 gives 200 and 60.
        long a = kDefaultLayerGap;
        long b = kDefaultBoxGap;
        GetLayoutValues(a, b);
        layered->SetValues(a, b);
        layered->SetDirection(_LayoutDirection);
        algorithm = layered;
    } else {
        QORApplicationFrame::SetBusyCursor();
        const auto force = QORVar<QORMdgAlgoLayoutSEMAdapter>::Adopt(new QORMdgAlgoLayoutSEMAdapter);
        force->SetValues(kForceValues.linkGap, kForceValues.distantWeight, kForceValues.pivots, kForceValues.keptDrift,
                         kForceValues.iterations);
        // The outer handle shares the object, which therefore outlives the local handle of this
        // block.
        algorithm = force;
        // Unplaced nodes start on a diagonal, 20 apart in the sorted order,
        // each keeping its size; the offset counts skipped entries too.
        for (int i = 1; i <= _Nodes.Size(); ++i) {
            const double o = static_cast<double>(20 * i);
            const QORIMdgNode_var node(_Nodes[i]);
            if (!node) continue;
            QORMathPoint2D* p1 = nullptr;
            QORMathPoint2D* p2 = nullptr;
            QORMathPoint2D* p3 = nullptr;
            node->GetPoints(p1, p2, p3);
            // A node counts as unplaced when its first point is exactly 0, 0; nodes placed
            // elsewhere keep their position as the starting point.
            if (!p1 || !p2 || p1->x != 0.0 || p1->y != 0.0) continue;
            const double width = p2->x - p1->x;
            const double height = p2->y - p1->y;
            // Example: the third entry, with points (0, 0) and (80, 40), has an offset of 60 and
            // moves to (60, 60) and (140, 100).
            node->SetPoints(QORMathPoint2D(o, o), QORMathPoint2D(o + width, o + height));
        }
    }
    ConfigureLayout(*algorithm);
    QORListValQORBaseUnknown_var list;
    rc = algorithm->DoLayout(manager.get(), &list);
    // Cleared after _Update, because a deriving Update may set the flag during this very call. A
    // failed Update returns earlier and leaves the flag as it is.
    _LayoutNeeded = 0;
    return rc;
}
