/*
 * Extends the graph library's node with an expanded state per side and a hit test that covers the
 * expand buttons. The hit test tries the box first, then asks IsExpanded for each side, which
 * compares the attached links with ConnectedNodesCount. That answer is cached, so links attached
 * later do not change it until Initialize or Disconnect clears it.
 */
#include "QORLumGraphNodeAdapter.h"

#include "QORListVal.h"
#include "QORLumNodeSides.h"

QOR_IMPLEMENT_CLASS(QORLumGraphNodeAdapter, QORMdgNodeAdapter, "LumenSharedUI")

namespace {

constexpr double kHalfZone = 5.0;

bool InZone(double x, double y, double cx, double cy) {
    // A NaN fails every comparison, so it never hits.
    return cx - kHalfZone <= x && x <= cx + kHalfZone && cy - kHalfZone <= y && y <= cy + kHalfZone;
}

}  // namespace

QORLumGraphNodeAdapter::QORLumGraphNodeAdapter() : _CachedValue(-1), _ExpandedCache{-1, -1} {}

QORLumGraphNodeAdapter::~QORLumGraphNodeAdapter() = default;

void QORLumGraphNodeAdapter::ResetExpanded() const {
    _ExpandedCache[0] = -1;
    _ExpandedCache[1] = -1;
}

HRESULT QORLumGraphNodeAdapter::Initialize() {
    _CachedValue = -1;
    _CachedText = "";
    ResetExpanded();
    return QORMdgNodeAdapter::Initialize();
}

HRESULT QORLumGraphNodeAdapter::Disconnect() {
    ResetExpanded();
    return QORMdgNodeAdapter::Disconnect();
}

QORPixelImage* QORLumGraphNodeAdapter::GetImage() { return nullptr; }

unsigned char QORLumGraphNodeAdapter::IsExpanded(GraphDirection direction) {
    const int cell = direction == 0 ? 0 : 1;
    if (_ExpandedCache[cell] == -1) {
        // Stored before counting, so a ConnectedNodesCount override that calls IsExpanded for the
        // same side gets 0 back instead of recursing.
        _ExpandedCache[cell] = 0;
        QORListValQORBaseUnknown_var links;
        if (cell == 0) {
            GetIncomingLinks(links);
        } else {
            GetOutgoingLinks(links);
        }
        // Only an exact match counts as expanded. The default count reads the same links, so it
        // matches even with none (0 == 0); an override answering 5 with 3 links attached leaves
        // the cell at 0.
        if (links.Size() == ConnectedNodesCount(cell == 0 ? QORILumGraphNode::Incoming : QORILumGraphNode::Outgoing)) {
            _ExpandedCache[cell] = 1;
        }
    }
    return static_cast<unsigned char>(_ExpandedCache[cell]);
}

int QORLumGraphNodeAdapter::ConnectedNodesCount(GraphDirection direction) {
    QORListValQORBaseUnknown_var links;
    if (direction == 0) {
        GetIncomingLinks(links);
    } else {
        GetOutgoingLinks(links);
    }
    return links.Size();
}

int QORLumGraphNodeAdapter::IncludeCoords(double x, double y) const {
    if (const int inBox = QORMdgNodeAdapter::IncludeCoords(x, y)) return inBox;
    // The expanded state and the points are reached through the node's own
    // virtual operations, which are not const; only the mutable cache changes.
    auto* self = const_cast<QORLumGraphNodeAdapter*>(this);
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    self->GetPoints(p1, p2, p3);
    if (!p1 || !p2) return 0;
    const QORMdgDirection direction = GetDirection();
    for (const bool incoming : {true, false}) {
        if (self->IsExpanded(incoming ? QORILumGraphNode::Incoming : QORILumGraphNode::Outgoing) != 0) continue;
        // For a top-to-bottom box from (0, 0) to (100, 40) the incoming centre is (51, 0), so x
        // from 46 to 56 and y from -5 to 5 hit; the outgoing centre is (51, 41).
        const QORMathPoint2D centre = QORLumButtonCentre(direction, *p1, *p2, incoming);
        if (InZone(x, y, centre.x, centre.y)) return 1;
    }
    return 0;
}
