/*
 * Keeps a node's box and connectors, answers questions about its neighbours and places the
 * connectors on the box's border. AddConnector and RemoveConnector keep three things in step: a
 * side's slots, the _Places index into them and the connector's owner pointer. The lists of links
 * and nodes take a Snapshot, follow each connector through FarEndOf and drop duplicates.
 * ArrangeConnectors needs a box from SetPoints first; it either aims connectors at their
 * neighbours' centres or ranks them along two opposite edges, so neighbours should have their
 * boxes by then too.
 */
#include "QORMdgNodeAdapter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <unordered_set>

#include "QORIMdgGraphManager.h"
#include "QORMdgGraphChanges.h"

QOR_IMPLEMENT_CLASS(QORMdgNodeAdapter, QORIMdgNode, "QORMdg")

namespace {

// A connector's link and the node at the link's other end (null when that end
// is attached to no node, or the connector belongs to no link).
struct FarEnd {
    QORIMdgLink_var link;
    QORIMdgNode_var node;
};

// Both results are counted handles, so the link and the far node stay alive while the caller works
// with them.
FarEnd FarEndOf(QORIMdgConnector* connector) {
    FarEnd far;
    QORIMdgLink* link = nullptr;
    if (FAILED(connector->GetLink(link))) return far;
    far.link = QORIMdgLink_var::Adopt(link);
    QORIMdgNode* node = nullptr;
    const int otherEnd = connector->GetEnd() == QORMdgFrom ? QORMdgTo : QORMdgFrom;
    if (SUCCEEDED(link->GetNode(otherEnd, node))) far.node = QORIMdgNode_var::Adopt(node);
    return far;
}

// Copies the corners out, as GetPoints may hand back pointers into the node itself. Returns false,
// leaving the outputs alone, when the node has no box.
bool BoxOf(QORIMdgNode* node, QORMathPoint2D& topLeft, QORMathPoint2D& bottomRight) {
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    node->GetPoints(p1, p2, p3);
    if (!p1 || !p2) return false;
    topLeft = *p1;
    bottomRight = *p2;
    return true;
}

}  // namespace

QORMdgNodeAdapter::~QORMdgNodeAdapter() {
    // The links keep these connectors: their back pointers must not outlive us.
    for (auto& ends : _Ends) {
        for (auto& slot : ends.slots) {
            if (slot.connector) slot.connector->SetOwnerNode(nullptr);
        }
    }
}

// The caller gets a reference to release; without a manager the output is null and the answer
// E_FAIL.
HRESULT QORMdgNodeAdapter::GetGraphManager(QORIMdgGraphManager*& manager) {
    manager = _Manager;
    if (!manager) return E_FAIL;
    manager->AddRef();
    return S_OK;
}

HRESULT QORMdgNodeAdapter::Initialize() {
    _Initialized = true;
    QORMdgNoteGraphChange();
    return S_OK;
}

HRESULT QORMdgNodeAdapter::Disconnect() {
    _Initialized = false;
    // Each pass takes the latest connector off, so the loop ends even if its link does nothing.
    // That connector is the last slot of its side, so its removal pops the slot and leaves no new
    // hole.
    while (QORIMdgConnector* latest = Latest()) {
        // Holds the connector across link->Disconnect(), which may already make this node drop its
        // own reference.
        const QORIMdgConnector_var connector(latest);
        QORIMdgLink* link = nullptr;
        if (SUCCEEDED(connector->GetLink(link))) {
            link->Disconnect();
            link->Release();
        }
        // Ends of no link, or of a link that kept them, leave all the same.
        RemoveConnector(connector);
    }
    QORMdgNoteGraphChange();
    return S_OK;
}

HRESULT QORMdgNodeAdapter::SetPoints(const QORMathPoint2D& topLeft, const QORMathPoint2D& bottomRight) {
    _TopLeft = topLeft;
    _BottomRight = bottomRight;
    _HasBox = true;
    QORMdgNoteGraphChange();
    return S_OK;
}

// The pointers lead to this node's own corners: they are valid only while it lives and show what a
// later SetPoints stores. The third output is left as it was.
HRESULT QORMdgNodeAdapter::GetPoints(QORMathPoint2D*& p1, QORMathPoint2D*& p2, QORMathPoint2D*&) {
    p1 = _HasBox ? &_TopLeft : nullptr;
    p2 = _HasBox ? &_BottomRight : nullptr;
    return _HasBox ? S_OK : E_FAIL;
}

// Corners go round the box from the top left by way of the top right, so consecutive entries share
// an edge.
HRESULT QORMdgNodeAdapter::GetBoundingLines(QORMathPoint2D corners[4]) const {
    if (!_HasBox) return E_FAIL;
    corners[0] = _TopLeft;
    corners[1] = QORMathPoint2D(_BottomRight.x, _TopLeft.y);
    corners[2] = _BottomRight;
    corners[3] = QORMathPoint2D(_TopLeft.x, _BottomRight.y);
    return S_OK;
}

// The edges belong to the box and are matched exactly. For the box (0, 0)-(100, 40), the point
// (100, 20) is on the border, (50, 20) is inside and (101, 20) gives 0.
int QORMdgNodeAdapter::IncludeCoords(double x, double y) const {
    // Written so that a NaN fails every comparison.
    if (!(_HasBox && x >= _TopLeft.x && x <= _BottomRight.x && y >= _TopLeft.y && y <= _BottomRight.y)) return 0;
    const bool border = x == _TopLeft.x || x == _BottomRight.x || y == _TopLeft.y || y == _BottomRight.y;
    return border ? QORMdgOnBoxBorder : QORMdgInsideBox;
}

// A connector belongs to one node at a time: adding it again here gives S_FALSE, and one owned by
// another node is refused with E_FAIL until that node lets it go.
HRESULT QORMdgNodeAdapter::AddConnector(QORIMdgConnector* connector) {
    if (!connector) return E_POINTER;
    QORIMdgNode* owner = nullptr;
    if (SUCCEEDED(connector->GetOwnerNode(owner))) {
        const bool here = owner->IsEqual(this);
        owner->Release();
        return here ? S_FALSE : E_FAIL;
    }
    const int side = SideOf(connector);
    Ends& ends = _Ends[side];
    // The size before the push is the index that the new slot is about to get, so the entry must
    // be made first.
    _Places.emplace(connector, Place{side, ends.slots.size()});
    ends.slots.push_back(Slot{QORIMdgConnector_var(connector), _NextOrder++});
    connector->SetOwnerNode(this);
    return S_OK;
}

HRESULT QORMdgNodeAdapter::RemoveConnector(QORIMdgConnector* connector) {
    const auto found = _Places.find(connector);
    if (found == _Places.end()) return E_FAIL;
    // A copy, because the erase below destroys the entry that found points to.
    const Place place = found->second;
    _Places.erase(found);
    Ends& ends = _Ends[place.side];
    // Held until the bookkeeping is done: the slot may have had the last reference.
    const QORIMdgConnector_var leaving = std::move(ends.slots[place.slot].connector);
    ++ends.holes;
    // The last slot is never a hole, so the latest connector is at hand.
    while (!ends.slots.empty() && !ends.slots.back().connector) {
        ends.slots.pop_back();
        --ends.holes;
    }
    // With four connectors, removing the first three in turn gives holes and counts of 1 and 3, 2
    // and 2, then 3 and 1; only the third removal compacts.
    if (ends.holes > ends.Count()) Compact(place.side);
    leaving->SetOwnerNode(nullptr);
    return S_OK;
}

// An end value other than QORMdgTo counts as outgoing, so the result is a valid index into _Ends.
int QORMdgNodeAdapter::SideOf(const QORIMdgConnector* connector) {
    return connector->GetEnd() == QORMdgTo ? QORMdgTo : QORMdgFrom;
}

// Slides the connectors down over the holes without changing their order, and rewrites each one's
// index in _Places before its slot moves. The attachment numbers stay as they are, so merging with
// the other side still works.
void QORMdgNodeAdapter::Compact(int side) {
    Ends& ends = _Ends[side];
    std::size_t kept = 0;
    for (auto& slot : ends.slots) {
        if (!slot.connector) continue;
        _Places[slot.connector.get()].slot = kept;
        ends.slots[kept++] = std::move(slot);
    }
    ends.slots.resize(kept);
    ends.holes = 0;
}

std::vector<QORIMdgConnector_var> QORMdgNodeAdapter::Snapshot(Side side) const {
    // Const like the members seen from this const method, so the choices below bind references to
    // existing vectors instead of copying one.
    const std::vector<Slot> none;
    const std::vector<Slot>& outgoing = side == Side::Incoming ? none : _Ends[QORMdgFrom].slots;
    const std::vector<Slot>& incoming = side == Side::Outgoing ? none : _Ends[QORMdgTo].slots;
    std::vector<QORIMdgConnector_var> connectors;
    connectors.reserve(outgoing.size() + incoming.size());
    auto out = outgoing.begin();
    auto in = incoming.begin();
    // Both sides ascend in attachment order, so this is a plain merge: outgoing 0 and 3 with
    // incoming 1 and 2 come out as 0, 1, 2, 3. Holes keep their numbers and are skipped only when
    // taken.
    while (out != outgoing.end() || in != incoming.end()) {
        const bool takeOut = in == incoming.end() || (out != outgoing.end() && out->order < in->order);
        const Slot& slot = takeOut ? *out++ : *in++;
        if (slot.connector) connectors.push_back(slot.connector);
    }
    return connectors;
}

// Needs only the last slot of each side, because neither is a hole. The pointer carries no
// reference; a caller that goes on to detach the connector must hold it first.
QORIMdgConnector* QORMdgNodeAdapter::Latest() const {
    const Slot* latest = nullptr;
    for (const auto& ends : _Ends) {
        if (!ends.slots.empty() && (!latest || ends.slots.back().order > latest->order)) latest = &ends.slots.back();
    }
    return latest ? latest->connector.get() : nullptr;
}

// Lists each far node or link once, at its first appearance, by identity. Two parallel links to
// one neighbour give one node but two links; a loop's two ends give one link, and the node itself
// as its own neighbour.
HRESULT QORMdgNodeAdapter::Collect(QORListValQORBaseUnknown_var& list, Side side, bool nodes) {
    list.RemoveAll();
    const std::vector<QORIMdgConnector_var> connectors = Snapshot(side);
    std::unordered_set<const QORBaseUnknown*> seen;
    seen.reserve(connectors.size());
    for (const auto& connector : connectors) {
        FarEnd far = FarEndOf(connector);
        // Borrowed from far, which stays in scope until the list has its own handle.
        QORBaseUnknown* item = nodes ? static_cast<QORBaseUnknown*>(far.node.get()) : far.link.get();
        if (item && seen.insert(item->GetImpl(0)).second) list.Append(QORBaseUnknown_var(item));
    }
    return S_OK;
}

bool QORMdgNodeAdapter::HasFarEnd(int side, const QORIMdgNode* node) const {
    for (const auto& slot : _Ends[side].slots) {
        if (!slot.connector) continue;
        const FarEnd far = FarEndOf(slot.connector);
        if (far.node && far.node->IsEqual(node)) return true;
    }
    return false;
}

// Walks the shorter of the two sides that would hold the link: from a hub with 1000 outgoing ends
// to a node with 2 incoming ones, it reads those 2. A tie, or a target of another implementation,
// is settled from this node's outgoing ends.
bool QORMdgNodeAdapter::LinksTo(QORIMdgNode* to) {
    if (!to) return false;
    const auto* target = dynamic_cast<const QORMdgNodeAdapter*>(to->GetImpl(0));
    if (target && target->_Ends[QORMdgTo].Count() < _Ends[QORMdgFrom].Count()) {
        return target->HasFarEnd(QORMdgTo, this);
    }
    return HasFarEnd(QORMdgFrom, to);
}

HRESULT QORMdgNodeAdapter::GetConnectors(QORListValQORBaseUnknown_var& connectors) {
    connectors.RemoveAll();
    for (const auto& connector : Snapshot(Side::Any)) connectors.Append(QORBaseUnknown_var(connector.get()));
    return S_OK;
}

HRESULT QORMdgNodeAdapter::GetConnectedLinks(QORListValQORBaseUnknown_var& links) {
    return Collect(links, Side::Any, false);
}
HRESULT QORMdgNodeAdapter::GetConnectedNodes(QORListValQORBaseUnknown_var& nodes) {
    return Collect(nodes, Side::Any, true);
}
HRESULT QORMdgNodeAdapter::GetIncomingNodes(QORListValQORBaseUnknown_var& nodes) {
    return Collect(nodes, Side::Incoming, true);
}
HRESULT QORMdgNodeAdapter::GetOutgoingNodes(QORListValQORBaseUnknown_var& nodes) {
    return Collect(nodes, Side::Outgoing, true);
}
HRESULT QORMdgNodeAdapter::GetIncomingLinks(QORListValQORBaseUnknown_var& links) {
    return Collect(links, Side::Incoming, false);
}
HRESULT QORMdgNodeAdapter::GetOutgoingLinks(QORListValQORBaseUnknown_var& links) {
    return Collect(links, Side::Outgoing, false);
}

QORMathPoint2D QORMdgNodeAdapter::Centre() const {
    return QORMathPoint2D((_TopLeft.x + _BottomRight.x) / 2.0, (_TopLeft.y + _BottomRight.y) / 2.0);
}

// The plain layered style and the centre-line style both fall to the default, where turning leaves
// the box as it is.
QORMdgDirection QORMdgNodeAdapter::GetDirection() const {
    switch (_Style) {
        case QORMdgArrangeLayeredLeftToRight: return QORMdgDirection::LeftToRight;
        case QORMdgArrangeLayeredBottomToTop: return QORMdgDirection::BottomToTop;
        case QORMdgArrangeLayeredRightToLeft: return QORMdgDirection::RightToLeft;
        default: return QORMdgDirection::TopToBottom;
    }
}

HRESULT QORMdgNodeAdapter::ArrangeConnectors(int mode, void*) {
    if (mode >= QORMdgArrangeLayered && mode <= QORMdgArrangeLayeredRightToLeft) {
        // Stored before the box is checked, so a style given to a node without a box still applies
        // when a later call passes QORMdgArrangeAsBefore.
        _Style = mode;
    } else if (mode != QORMdgArrangeAsBefore) {
        return E_INVALIDARG;
    }
    if (!_HasBox) return S_FALSE;

    // The layered styles place the ends in the top-to-bottom frame, on the
    // box turned back, then turn the places to the drawing's direction.
    const QORMdgDirection direction = GetDirection();
    Frame frame{direction, _TopLeft, _BottomRight};
    QORMdgUnturnBox(direction, frame.topLeft, frame.bottomRight);
    std::vector<QORIMdgLink_var> loops;
    RankedConnectors top;
    RankedConnectors bottom;
    // The snapshot's references keep the bare pointers in top and bottom valid until the function
    // returns.
    const std::vector<QORIMdgConnector_var> connectors = Snapshot(Side::Any);
    for (const auto& connector : connectors) {
        const FarEnd far = FarEndOf(connector);
        if (far.node && far.node->IsEqual(this)) {
            // Both ends are ours; the loop is placed once, from its source end.
            if (connector->GetEnd() == QORMdgFrom) loops.push_back(far.link);
            continue;
        }
        if (_Style == QORMdgArrangeCentreLines) {
            PlaceConnector(connector);
            continue;
        }
        QORMathPoint2D farTopLeft;
        QORMathPoint2D farBottomRight;
        // A far end with no box, or with a centre that is not finite, ranks at this box's own
        // centre: between neighbours centred at 20 and 80 when this box runs from 0 to 100.
        double rank = (frame.topLeft.x + frame.bottomRight.x) / 2.0;
        if (far.node && BoxOf(far.node, farTopLeft, farBottomRight)) {
            QORMdgUnturnBox(direction, farTopLeft, farBottomRight);
            const double farCentre = (farTopLeft.x + farBottomRight.x) / 2.0;
            if (std::isfinite(farCentre)) rank = farCentre;
        }
        (connector->GetEnd() == QORMdgFrom ? bottom : top).push_back(RankedConnector{rank, connector});
    }
    OrderByRank(top);
    OrderByRank(bottom);
    SpreadAlongEdge(frame, top, frame.topLeft.y);
    SpreadAlongEdge(frame, bottom, frame.bottomRight.y);
    // Loops are placed in either style, while under centre lines the two edge lists are empty and
    // the calls above do nothing. The total is needed before the first loop is placed, as it sets
    // the spacing.
    const int count = static_cast<int>(loops.size());
    for (int i = 0; i < count; ++i) PlaceReflexiveLink(frame, loops[static_cast<std::size_t>(i)], i, count);
    return S_OK;
}

// Divides the edge into one more part than there are connectors, which keeps them off the corners:
// three on an edge 120 wide stand at 30, 60 and 90. An empty edge places nothing.
void QORMdgNodeAdapter::SpreadAlongEdge(const Frame& frame, const RankedConnectors& edge, double y) {
    const double width = frame.bottomRight.x - frame.topLeft.x;
    const double slots = static_cast<double>(edge.size() + 1);
    for (std::size_t i = 0; i < edge.size(); ++i) {
        const QORMathPoint2D place(frame.topLeft.x + width * static_cast<double>(i + 1) / slots, y);
        edge[i].connector->SetPosition(QORMdgTurn(frame.direction, place));
    }
}

void QORMdgNodeAdapter::OrderByRank(RankedConnectors& edge) {
    // One sort, not an insertion each: a hub's edge costs O(n log n).
    std::stable_sort(edge.begin(), edge.end(), [](const RankedConnector& a, const RankedConnector& b) {
        // A plain less-than would make NaN equal to every number, which is not a valid ordering
        // for a sort; the second test puts NaN after the numbers. Stability is what keeps equal
        // ranks in attachment order.
        return a.rank < b.rank || (!std::isnan(a.rank) && std::isnan(b.rank));
    });
}

// Works in the drawing's own coordinates, without a frame, and expects this node to have a box.
void QORMdgNodeAdapter::PlaceConnector(QORIMdgConnector* connector) {
    const QORMathPoint2D centre = Centre();
    const bool outgoing = connector->GetEnd() == QORMdgFrom;
    QORMathPoint2D position(centre.x, outgoing ? _BottomRight.y : _TopLeft.y);

    const FarEnd far = FarEndOf(connector);
    QORMathPoint2D farTopLeft;
    QORMathPoint2D farBottomRight;
    if (far.node && BoxOf(far.node, farTopLeft, farBottomRight)) {
        const double dx = (farTopLeft.x + farBottomRight.x) / 2.0 - centre.x;
        const double dy = (farTopLeft.y + farBottomRight.y) / 2.0 - centre.y;
        // The ray from the centre leaves the box at the first border it meets:
        // the smaller of the two parameters at which it reaches a vertical or
        // a horizontal edge. An end whose centre lies inside this box still
        // gets a point on the border, along the same ray.
        constexpr double kNever = std::numeric_limits<double>::infinity();
        // With half sizes 50 and 20 and a far centre offset by (100, 100), tx is 0.5 and ty is
        // 0.2; the smaller takes the point to (20, 20) from the centre, on the bottom edge. A zero
        // offset gives infinity, so that axis never wins, and two zeros leave the default
        // position.
        const double tx = dx != 0.0 ? (_BottomRight.x - _TopLeft.x) / 2.0 / std::fabs(dx) : kNever;
        const double ty = dy != 0.0 ? (_BottomRight.y - _TopLeft.y) / 2.0 / std::fabs(dy) : kNever;
        const double t = std::min(tx, ty);
        if (std::isfinite(t)) position = QORMathPoint2D(centre.x + t * dx, centre.y + t * dy);
    }
    connector->SetPosition(position);
}

// With two loops on a height of 100 the edge has five parts, and the loop at index 1 takes places
// 3 and 4, at 60 and 80 from the top. Adjacent places for one loop's ends keep loops from
// interleaving.
void QORMdgNodeAdapter::PlaceReflexiveLink(const Frame& frame, QORIMdgLink* link, int index, int count) {
    const double height = frame.bottomRight.y - frame.topLeft.y;
    const double slots = 2.0 * count + 1.0;
    for (int end : {QORMdgFrom, QORMdgTo}) {
        QORIMdgConnector* connector = nullptr;
        if (FAILED(link->GetConnector(end, connector))) continue;
        const double slot = 2.0 * index + end + 1.0;
        const QORMathPoint2D place(frame.bottomRight.x, frame.topLeft.y + height * slot / slots);
        connector->SetPosition(QORMdgTurn(frame.direction, place));
        connector->Release();
    }
}

void QORMdgNodeAdapter::Dump(std::ostream& out) const {
    out << IsA() << ' ';
    if (_HasBox) {
        out << '(' << _TopLeft.x << ", " << _TopLeft.y << ")-(" << _BottomRight.x << ", " << _BottomRight.y << ')';
    } else {
        out << "(no box)";
    }
    // Count leaves out the holes, so these are the connectors attached now, with both ends of a
    // loop included.
    out << " in:" << _Ends[QORMdgTo].Count() << " out:" << _Ends[QORMdgFrom].Count() << '\n';
}

// An empty handle, as the node keeps no other object that it stands for.
QORBaseUnknown_var QORMdgNodeAdapter::GetUnderlyingObject() { return QORBaseUnknown_var(); }
