#include "AppController.h"

#include "AppModel.h"
#include "AppView.h"
#include "QORLumNodeSides.h"

namespace lumgraph {

QOR_IMPLEMENT_CLASS(AppController, QORBasicViewController, "lumgraph")

namespace {

// Which part of node the canvas point is on: -1 the box, 0 the incoming
// expand button, 1 the outgoing one (top and bottom in the top-to-bottom
// frame of the node's direction).
int PartUnder(const QORIMdgNode_var& node, double x, double y) {
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    node->GetPoints(p1, p2, p3);
    if (!p1 || !p2 || (x >= p1->x && x <= p2->x && y >= p1->y && y <= p2->y)) return -1;
    const QORMdgDirection direction = QORLumNodeDirection(node.get());
    QORMathPoint2D topLeft = *p1;
    QORMathPoint2D bottomRight = *p2;
    QORMdgUnturnBox(direction, topLeft, bottomRight);
    return QORMdgUnturn(direction, QORMathPoint2D(x, y)).y < (topLeft.y + bottomRight.y) / 2 ? 0 : 1;
}

}  // namespace

HRESULT AppController::HandleClick(const QORBaseUnknown_var& object) {
    const QORIMdgNode_var node(object);
    // The active node stays selected: a click beside the boxes changes nothing.
    if (!node) return S_OK;
    float x = 0.0f, y = 0.0f;
    _View.GetMousePosition(x, y);
    if (const AppObject_var summary = _Model.SummaryOf(object)) {
        // A summary shows the next of the neighbours it stands for.
        _View.ExpandSide(object, 0);
        if (_OnSummary && !_Replaying) {
            _OnSummary(summary->Owner(), summary->Side(), x + _View.GetScrollX(), y + _View.GetScrollY());
        }
        return S_OK;
    }
    const int part = _Replaying ? -1 : PartUnder(node, x + _View.GetScrollX(), y + _View.GetScrollY());
    if (part < 0) return HandleActivate(object);
    _View.ExpandSide(object, part);
    return S_OK;
}

HRESULT AppController::HandleActivate(const QORBaseUnknown_var& object) {
    if (!QORIMdgNode_var(object)) return S_OK;
    if (_Model.SummaryOf(object)) {
        _View.ExpandSide(object, 0);
        return S_OK;
    }
    const HRESULT rc = _View.SetActiveObject(object, 1);
    _View.KeepDrawingInSight();
    return rc;
}

HRESULT AppController::HandleExpand(const QORBaseUnknown_var& object, int side, int collapse) {
    if (!QORIMdgNode_var(object)) return E_INVALIDARG;
    _View.ExpandSide(object, side, collapse != 0);
    return S_OK;
}

}  // namespace lumgraph
