// Navigation: a new active node, the scroll position that shows it with its
// surroundings, and the animation towards it.

#include <algorithm>

#include "QORBasicViewController.h"
#include "QORLumAnimation.h"
#include "QORLumGraphViewBase.h"

namespace {

// How far inside the window the active node and its direct neighbours are kept.
constexpr double kKeepX = 40.0;
constexpr double kKeepY = 30.0;

// How far the window [low, high] must move (subtracted from it) to hold
// [min, max] at least margin inside; the low edge wins when both are short.
double KeepInside(double low, double high, double min, double max, double margin) {
    if (low + margin > min) return low + margin - min;
    if (max > high - margin) return high - margin - max;
    return 0.0;
}

}  // namespace

HRESULT QORLumGraphViewBase::SetActiveObject(const QORBaseUnknown_var& object, unsigned char makeVisible) {
    if (!_GraphModel || !_GraphController) return E_FAIL;
    const HRESULT rc = _GraphModel->SetActiveObject(object);
    _GraphController->ResetSelection(0);
    const QORIMdgNode_var node(object);
    if (node) {
        if (makeVisible) _EnsureActiveNodeVisible();
        _GraphController->AddToSelection(QORBaseUnknown_var(node->GetImpl(0)), 0);
    } else if (_GraphModel->IsLayoutNeeded()) {
        // No active node: the new graph is shown from the origin.
        const int scrollX = static_cast<int>(GetScrollX());
        const int scrollY = static_cast<int>(GetScrollY());
        if (scrollX != 0 || scrollY != 0) _RestartAnimation(scrollX, scrollY, 0, 0, 0, 0);
    }
    DoLayout(makeVisible);
    Invalidate();
    return rc;
}

HRESULT QORLumGraphViewBase::_EnsureActiveNodeVisible() {
    if (!_GraphModel) return E_FAIL;
    const QORIMdgNode_var active(_GraphModel->GetActiveObject());
    if (!active) return E_FAIL;
    const HRESULT rc = DoLayout(1);
    if (FAILED(rc)) return rc;
    if (_CentresSmallDrawing) return _CentreOnNeighbourhood(active);

    const double sx = GetScrollX();
    const double sy = GetScrollY();
    const double right = GetWidth() + sx;
    const double bottom = GetHeight() + sy;
    const double cx = (right + sx) * 0.5;
    const double cy = (bottom + sy) * 0.5;

    // Centre the window on the whole neighbourhood, as it stands once the
    // pending shift is applied.
    QORListValQORBaseUnknown_var nodes;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    _GraphModel->GetConnectedNodes(nodes, 0);
    _GetMinMaxCoordinates(nodes, minX, minY, maxX, maxY);
    double dx = 0.0;
    double dy = 0.0;
    if (nodes.Size() > 0) {
        dx = (maxX + minX) * 0.5 - cx;
        dy = (maxY + minY) * 0.5 - cy;
    }
    double newLeft = sx + dx;
    double newRight = right + dx;
    double newTop = sy + dy;
    double newBottom = bottom + dy;

    // Then keep the direct neighbours in.
    nodes.RemoveAll(1);
    _GraphModel->GetConnectedNodes(nodes, 1);
    _GetMinMaxCoordinates(nodes, minX, minY, maxX, maxY);
    if (nodes.Size() > 0) {
        const double ax = KeepInside(newLeft, newRight, minX, maxX, kKeepX);
        const double ay = KeepInside(newTop, newBottom, minY, maxY, kKeepY);
        newLeft -= ax;
        newRight -= ax;
        newTop -= ay;
        newBottom -= ay;
    }

    // And the active node itself, above all.
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    active->GetPoints(p1, p2, p3);
    if (p1 && p2) {
        const int pendingX = _AnimShiftX - _AnimShiftDoneX;
        const int pendingY = _AnimShiftY - _AnimShiftDoneY;
        newLeft -= KeepInside(newLeft, newRight, p1->x + pendingX, p2->x + pendingX, kKeepX);
        newTop -= KeepInside(newTop, newBottom, p1->y + pendingY, p2->y + pendingY, kKeepY);
    }

    // The new animation applies the shift from its start: only the part that
    // a running animation has not applied yet.
    _StartAnimation(static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(newLeft), static_cast<int>(newTop),
                    _AnimShiftX - _AnimShiftDoneX, _AnimShiftY - _AnimShiftDoneY);
    return rc;
}

HRESULT QORLumGraphViewBase::_CentreOnNeighbourhood(const QORIMdgNode_var& active) {
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    active->GetPoints(p1, p2, p3);
    if (!p1 || !p2) return E_FAIL;
    const int pendingX = _AnimShiftX - _AnimShiftDoneX;
    const int pendingY = _AnimShiftY - _AnimShiftDoneY;
    struct Extent {
        double minX, minY, maxX, maxY;
    };
    const Extent own{p1->x + pendingX, p1->y + pendingY, p2->x + pendingX, p2->y + pendingY};
    const auto extent = [&](int depth) {
        QORListValQORBaseUnknown_var nodes;
        _GraphModel->GetConnectedNodes(nodes, depth);
        Extent e = own;
        if (nodes.Size() > 0) _GetMinMaxCoordinates(nodes, e.minX, e.minY, e.maxX, e.maxY);
        return Extent{std::min(e.minX, own.minX), std::min(e.minY, own.minY), std::max(e.maxX, own.maxX),
                      std::max(e.maxY, own.maxY)};
    };
    const Extent all = extent(0);
    const Extent near = extent(1);
    // On each axis the middle of the whole neighbourhood where it fits, else
    // of the direct neighbours where they fit, else of the active node; and
    // the active node inside the window, above all.
    const auto place = [](double size, double allMin, double allMax, double nearMin, double nearMax, double ownMin,
                          double ownMax, double margin) {
        double low = (ownMin + ownMax - size) / 2;
        if (allMax - allMin + 2 * margin <= size) {
            low = (allMin + allMax - size) / 2;
        } else if (nearMax - nearMin + 2 * margin <= size) {
            low = (nearMin + nearMax - size) / 2;
        }
        return low - KeepInside(low, low + size, ownMin, ownMax, margin);
    };
    const double left = place(GetWidth(), all.minX, all.maxX, near.minX, near.maxX, own.minX, own.maxX, kKeepX);
    const double top = place(GetHeight(), all.minY, all.maxY, near.minY, near.maxY, own.minY, own.maxY, kKeepY);
    return _StartAnimation(static_cast<int>(GetScrollX()), static_cast<int>(GetScrollY()), static_cast<int>(left),
                           static_cast<int>(top), pendingX, pendingY);
}

HRESULT QORLumGraphViewBase::_GlideToShow(const QORIMdgNode_var& anchor, QORListValQORBaseUnknown_var& nodes) {
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    if (anchor) anchor->GetPoints(p1, p2, p3);
    if (!p1 || !p2) return E_FAIL;
    const int pendingX = _AnimShiftX - _AnimShiftDoneX;
    const int pendingY = _AnimShiftY - _AnimShiftDoneY;
    const double ax1 = p1->x + pendingX;
    const double ay1 = p1->y + pendingY;
    const double ax2 = p2->x + pendingX;
    const double ay2 = p2->y + pendingY;
    double minX = ax1;
    double minY = ay1;
    double maxX = ax2;
    double maxY = ay2;
    if (nodes.Size() > 0) {
        _GetMinMaxCoordinates(nodes, minX, minY, maxX, maxY);
        minX = std::min(minX, ax1);
        minY = std::min(minY, ay1);
        maxX = std::max(maxX, ax2);
        maxY = std::max(maxY, ay2);
    }
    const double sx = GetScrollX();
    const double sy = GetScrollY();
    double left = sx;
    double top = sy;
    // The extent first, from the anchor's side when it is too large; then
    // the anchor, above all.
    const bool anchorFirstX = maxX - ax2 > ax1 - minX;
    const bool anchorFirstY = maxY - ay2 > ay1 - minY;
    const auto keep = [](double low, double size, double min, double max, double margin, bool fromLow) {
        if (max - min + 2 * margin > size) return fromLow ? min - margin : max + margin - size;
        return low - KeepInside(low, low + size, min, max, margin);
    };
    left = keep(left, GetWidth(), minX, maxX, kKeepX, anchorFirstX);
    top = keep(top, GetHeight(), minY, maxY, kKeepY, anchorFirstY);
    left -= KeepInside(left, left + GetWidth(), ax1, ax2, kKeepX);
    top -= KeepInside(top, top + GetHeight(), ay1, ay2, kKeepY);
    return _StartAnimation(static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(left), static_cast<int>(top),
                           pendingX, pendingY);
}

HRESULT QORLumGraphViewBase::_StartAnimation(int startX, int startY, int endX, int endY, int shiftX, int shiftY) {
    // Nothing to do: a running animation goes on undisturbed.
    if (endX == startX && endY == startY && shiftX == 0 && shiftY == 0) return S_OK;
    _RestartAnimation(startX, startY, endX, endY, shiftX, shiftY);
    return S_OK;
}

void QORLumGraphViewBase::_RestartAnimation(int startX, int startY, int endX, int endY, int shiftX, int shiftY) {
    _AnimStartScrollX = startX;
    _AnimStartScrollY = startY;
    _AnimEndScrollX = endX;
    _AnimEndScrollY = endY;
    _AnimShiftX = shiftX;
    _AnimShiftY = shiftY;
    _AnimShiftDoneX = 0;
    _AnimShiftDoneY = 0;
    if (_Animation) _Animation->Restart();
}

int QORLumGraphViewBase::_GetAnimationProgress() const { return _Animation ? _Animation->GetProgress() : -4; }

bool QORLumGraphViewBase::_RunAnimationFrame() {
    bool moved = false;
    const int p = _Animation->GetProgress();
    if (p >= 1 && p <= 100) {
        const float f = static_cast<float>(p) * 0.01f;
        const int dxs = static_cast<int>(static_cast<float>(_AnimEndScrollX - _AnimStartScrollX) * f);
        const int dys = static_cast<int>(static_cast<float>(_AnimEndScrollY - _AnimStartScrollY) * f);
        // Each frame moves the nodes by what the progress adds to the part
        // already applied, so that the steps add up to the whole shift.
        const float tx = static_cast<float>(_AnimShiftX) * f;
        const float ty = static_cast<float>(_AnimShiftY) * f;
        const int stepX = static_cast<int>(tx - static_cast<float>(_AnimShiftDoneX));
        const int stepY = static_cast<int>(ty - static_cast<float>(_AnimShiftDoneY));
        _AnimShiftDoneX = static_cast<int>(tx);
        _AnimShiftDoneY = static_cast<int>(ty);
        if (dxs != 0) SetScrollX(static_cast<float>(_AnimStartScrollX + dxs), ScrollClamped);
        if (dys != 0) SetScrollY(static_cast<float>(_AnimStartScrollY + dys), ScrollClamped);
        if (_GraphModel && (stepX != 0 || stepY != 0)) {
            QORListValQORBaseUnknown_var nodes;
            if (SUCCEEDED(_GraphModel->GetNodes(nodes))) _TranslateAllNodes(nodes, stepX, stepY);
            moved = true;
        }
    }
    if (p >= 100) {
        _AnimShiftX = 0;
        _AnimShiftDoneX = 0;
        _AnimShiftY = 0;
        _AnimShiftDoneY = 0;
    }
    return moved;
}

bool QORLumGraphViewBase::GetFitRectangle(float& x1, float& y1, float& x2, float& y2) {
    QORListValQORBaseUnknown_var nodes;
    if (!_GraphModel || FAILED(_GraphModel->GetNodes(nodes)) || nodes.Size() == 0) return false;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    _GetMinMaxCoordinates(nodes, minX, minY, maxX, maxY);
    if (!(maxX > minX) || !(maxY > minY)) return false;
    x1 = static_cast<float>(minX);
    y1 = static_cast<float>(minY);
    x2 = static_cast<float>(maxX);
    y2 = static_cast<float>(maxY);
    return true;
}

bool QORLumGraphViewBase::GetCentrePoint(float& x, float& y) {
    const QORIMdgNode_var active(_GraphModel ? _GraphModel->GetActiveObject() : QORBaseUnknown_var());
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    if (active) active->GetPoints(p1, p2, p3);
    if (!p1 || !p2) return false;
    // Where the node stands once the pending shift is applied, as the
    // window's scroll towards it counts it.
    x = static_cast<float>((p1->x + p2->x) / 2.0 + (_AnimShiftX - _AnimShiftDoneX));
    y = static_cast<float>((p1->y + p2->y) / 2.0 + (_AnimShiftY - _AnimShiftDoneY));
    return true;
}
