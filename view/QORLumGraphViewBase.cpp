/*
 * Binds a graph view to its model, controller and animation timer, and decides how each repaint is
 * done. A timer tick enters through _OnAnimationTick and goes on to Invalidate, which runs one
 * animation frame and then asks for either a scroll repaint or a whole one. Scrolling and resizing
 * mark the visible nodes stale. Size and scroll position come from the hosting layout widget where
 * there is one, else from the framework base.
 */
#include "QORLumGraphViewBase.h"

#include <new>

#include "QORBasicViewController.h"
#include "QORIViewModel.h"
#include "QORLumAnimation.h"
#include "QORPixelImage.h"
#include "QORVidLayScrollable.h"

QOR_IMPLEMENT_CLASS(QORLumGraphViewBase, QORScrollableView, "LumenSharedUI")

QORLumGraphViewBase::QORLumGraphViewBase(QORCommand* father, const QORString& name)
    : QORScrollableView(father, name, StyleBothAxes),
      _GraphController(nullptr),
      _Animation(nullptr),
      _AnimStartScrollX(0),
      _AnimStartScrollY(0),
      _AnimEndScrollX(0),
      _AnimEndScrollY(0),
      _AnimShiftX(0),
      _AnimShiftDoneX(0),
      _AnimShiftY(0),
      _AnimShiftDoneY(0),
      _PlusIcon(nullptr),
      _PlusGrayedIcon(nullptr),
      _VisibleNodesDirty(1),
      _InInvalidate(0) {
    // Without the command the view still works, only without animation.
    _Animation = new (std::nothrow) QORLumAnimation(this, "Animation");
    SetPosition(0, 0, 150, 600);
}

QORLumGraphViewBase::~QORLumGraphViewBase() {
    if (_GraphController) {
        _GraphController->Release();
        _GraphController = nullptr;
    }
    // The command was made with this view as its father and calls back into it, so it is ended
    // here and the pointer cleared.
    if (_Animation) {
        _Animation->RequestDelayedDestruction();
        _Animation = nullptr;
    }
    if (_PlusIcon) {
        _PlusIcon->Release();
        _PlusIcon = nullptr;
    }
    if (_PlusGrayedIcon) {
        _PlusGrayedIcon->Release();
        _PlusGrayedIcon = nullptr;
    }
}

void QORLumGraphViewBase::SetGraphModel(const QORILumGraphViewModel_var& model) {
    _GraphModel = model;
    // The list stays until the next query, which reads the new model.
    _Indexed = false;
    SetModel(QORIViewModel_var(_GraphModel));
}

QORILumGraphViewModel_var QORLumGraphViewBase::GetGraphModel() { return _GraphModel; }

// Counting up first matters when the controller already bound is set again: releasing first could
// drop its last reference.
void QORLumGraphViewBase::SetGraphController(QORBasicViewController* controller) {
    if (controller) controller->AddRef();
    if (_GraphController) _GraphController->Release();
    _GraphController = controller;
    SetController(controller);
}

QORBasicViewController* QORLumGraphViewBase::GetGraphController() { return _GraphController; }

int QORLumGraphViewBase::GetWidth() const {
    return _LayoutWidget ? static_cast<int>(_LayoutWidget->GetDimension().x) : QORViewBase::GetWidth();
}

int QORLumGraphViewBase::GetHeight() const {
    return _LayoutWidget ? static_cast<int>(_LayoutWidget->GetDimension().y) : QORScrollableView::GetHeight();
}

// Under a layout widget this is the widget's own first step. To turn canvas into window
// coordinates use _GetDrawOffset, which gives 0 there.
float QORLumGraphViewBase::GetScrollX() const {
    return _LayoutWidget ? static_cast<float>(_LayoutWidget->GetFirstStep(QORVidLayScrollable::AxisX))
                         : QORScrollableView::GetScrollX();
}

float QORLumGraphViewBase::GetScrollY() const {
    return _LayoutWidget ? static_cast<float>(_LayoutWidget->GetFirstStep(QORVidLayScrollable::AxisY))
                         : QORScrollableView::GetScrollY();
}

// Canvas x 300 at scroll 100 is drawn at 200 without a widget, but at 300 with one; subtracting
// the scroll there too would shift the drawing twice.
void QORLumGraphViewBase::_GetDrawOffset(float& sx, float& sy) const {
    sx = _LayoutWidget ? 0.0f : QORScrollableView::GetScrollX();
    sy = _LayoutWidget ? 0.0f : QORScrollableView::GetScrollY();
}

int QORLumGraphViewBase::GetMaxTextWidth() { return 128; }

float QORLumGraphViewBase::GetMinNodeWidth() { return 0.0f; }

int QORLumGraphViewBase::Invalidate() {
    // The frame step scrolls and moves nodes, and each of those asks for a
    // repaint again: those nested requests are dropped, one repaint follows.
    if (_InInvalidate) {
        _InvalidateDropped = true;
        return 0;
    }
    // Both flags are set before the frame step, so that a request nested in it is dropped and
    // recorded for the choice below.
    _InInvalidate = 1;
    _InvalidateDropped = false;
    const bool animating = _AnimEndScrollX != _AnimStartScrollX || _AnimEndScrollY != _AnimStartScrollY ||
                           _AnimShiftX != 0 || _AnimShiftY != 0;
    const bool moved = _Animation && animating && _RunAnimationFrame();
    // The scroll repaint is enough only on a timer tick whose frame moved no nodes and dropped no
    // nested request; a call from elsewhere gets the whole repaint.
    const bool onlyScrolled = _AnimationTick && !moved && !_InvalidateDropped;
    const int rc = onlyScrolled ? InvalidateScroll() : QORDrawView::Invalidate();
    // Cleared only after the repaint request, so requests nested in that call are dropped as well.
    _InInvalidate = 0;
    return rc;
}

// The flag spans just this call, so later calls to Invalidate are not taken for ticks.
void QORLumGraphViewBase::_OnAnimationTick() {
    _AnimationTick = true;
    Invalidate();
    _AnimationTick = false;
}

void QORLumGraphViewBase::OnAfterResized() {
    _CentreInWindow();
    // Set whether or not the centring moved anything, since a new window size alone changes which
    // nodes meet it.
    _VisibleNodesDirty = 1;
    QORScrollableView::OnAfterResized();
}

void QORLumGraphViewBase::OnScroll() {
    // Needed during a frame step too: the base call is skipped then, but the window still shows
    // other nodes.
    _VisibleNodesDirty = 1;
    // A frame step scrolls from inside Invalidate, whose repaint follows.
    if (!_InInvalidate) QORScrollableView::OnScroll();
}
