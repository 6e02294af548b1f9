// What meets the window: the nodes and links to draw and to hit, found in an
// index of their boxes that is built again only when the graphs change.

#include <cmath>
#include <limits>
#include <vector>

#include "QORMdgGraphChanges.h"
#include "QORLumGraphViewBase.h"

namespace {

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

}  // namespace

HRESULT QORLumGraphViewBase::GetVisibleNodes(QORListValQORBaseUnknown_var& nodes) {
    const HRESULT rc = _ComputeVisibleNodes();
    if (FAILED(rc)) return rc;
    nodes = _VisibleNodes;
    return rc;
}

HRESULT QORLumGraphViewBase::_BuildIndex() {
    _Indexed = false;
    _IndexedNodes.RemoveAll(1);
    _IndexedLinks.RemoveAll(1);
    _NodeBoxes.Build({});
    _LinkBoxes.Build({});
    QORListValQORBaseUnknown_var nodes;
    HRESULT rc = _GraphModel->GetNodes(nodes);
    if (FAILED(rc)) return rc;
    QORListValQORBaseUnknown_var links;
    rc = _GraphModel->GetLinks(links);
    if (FAILED(rc)) return rc;

    // Only nodes with a box can meet the window.
    std::vector<QORLumBoxIndex::Box> boxes;
    for (const QORBaseUnknown_var& entry : nodes) {
        const QORIMdgNode_var node(entry);
        QORMathPoint2D* p1 = nullptr;
        QORMathPoint2D* p2 = nullptr;
        QORMathPoint2D* p3 = nullptr;
        if (node) node->GetPoints(p1, p2, p3);
        if (!p1 || !p2) continue;
        boxes.push_back({p1->x, p1->y, p2->x, p2->y});
        _IndexedNodes.Append(entry);
    }
    _NodeBoxes.Build(std::move(boxes));

    boxes.clear();
    for (const QORBaseUnknown_var& entry : links) {
        QORLumBoxIndex::Box box{};
        const bool known = _GetLinkBounds(QORIMdgLink_var(entry), box.x1, box.y1, box.x2, box.y2);
        boxes.push_back(known ? box : QORLumBoxIndex::Box{kUnknown, kUnknown, kUnknown, kUnknown});
    }
    _IndexedLinks = links;
    _LinkBoxes.Build(std::move(boxes));

    // What the index was built from changes nothing, by the count, only
    // when the reading itself changed nothing: the count is taken after.
    _IndexedChanges = QORMdgGraphChanges();
    _IndexedTextSize = GetTextSize();
    _Indexed = true;
    return rc;
}

HRESULT QORLumGraphViewBase::_ComputeVisibleNodes() {
    if (!_GraphModel) return S_OK;
    // Every structural query runs the model's hook first; the index spares
    // those queries, not the hook.
    const HRESULT updated = _GraphModel->Update();
    if (FAILED(updated)) {
        _VisibleNodes.RemoveAll(1);
        _VisibleLinks.RemoveAll(1);
        // The next query reads the model again, whatever changed meanwhile.
        _Indexed = false;
        _VisibleNodesDirty = 0;
        return updated;
    }
    const bool stale = !_Indexed || _IndexedChanges != QORMdgGraphChanges() || _IndexedTextSize != GetTextSize();
    if (!_VisibleNodesDirty && !stale) return S_OK;
    _VisibleNodes.RemoveAll(1);
    _VisibleLinks.RemoveAll(1);
    if (stale) {
        const HRESULT rc = _BuildIndex();
        _VisibleNodesDirty = 0;
        if (FAILED(rc)) return rc;
    }
    const int left = static_cast<int>(GetScrollX());
    const int top = static_cast<int>(GetScrollY());
    const int right = GetWidth() + left;
    const int bottom = top + GetHeight();
    std::vector<std::size_t> entries;
    _NodeBoxes.Candidates(left, top, right, bottom, entries);
    for (const std::size_t entry : entries) {
        const QORLumBoxIndex::Box& box = _NodeBoxes.At(entry);
        // Touching the window's edge counts as meeting it.
        if (right >= box.x1 && box.x2 >= left && bottom >= box.y1 && box.y2 >= top) {
            _VisibleNodes.Append(_IndexedNodes[static_cast<int>(entry) + 1]);
        }
    }
    _LinkBoxes.Candidates(left, top, right, bottom, entries);
    for (const std::size_t entry : entries) {
        const QORLumBoxIndex::Box& box = _LinkBoxes.At(entry);
        // Written so that an unknown box (NaN) is drawn.
        const bool misses = box.x1 > right || box.x2 < left || box.y1 > bottom || box.y2 < top;
        if (!misses) _VisibleLinks.Append(_IndexedLinks[static_cast<int>(entry) + 1]);
    }
    _VisibleNodesDirty = 0;
    return S_OK;
}
