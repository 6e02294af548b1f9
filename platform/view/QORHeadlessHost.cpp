/*
 * Drives one scrollable view by hand and keeps the records that a window system would. Pointer
 * calls turn pixels into window points, ask the view what lies there and give the answer to
 * Highlight, which tells the controller and the view. Repaint requests only set flags; the
 * painting itself waits for RunPendingPaint or RunIdle. Two records are kept apart: _Pending says
 * that a paint is due, while _WholeRepaint and _Areas say what changed until TakeRepaint collects
 * it.
 */
#include "QORHeadlessHost.h"

#include <utility>

#include "QORApplication.h"
#include "QORApplicationFrame.h"
#include "QORBasicViewController.h"
#include "QORScrollableView.h"

QORHeadlessHost::QORHeadlessHost(QORScrollableView& view) : _View(view) {
    // The host is attached before UpdateState, so that any repaint the update asks for is counted
    // here.
    _View.SetHost(this);
    _View.UpdateState();
}

QORHeadlessHost::~QORHeadlessHost() {
    // The view outlives the host, so it must let go of this object, of the surface and of the
    // _Widget member.
    _View.SetHost(nullptr);
    _View.SetSurface(nullptr);
    RemoveLayoutWidget();
}

void QORHeadlessHost::SetWindowSize(int width, int height) { _View.SetPixelArea(width, height); }

float QORHeadlessHost::SetZoom(float zoom) { return _View.SetZoom(zoom); }

float QORHeadlessHost::ZoomAround(float zoom, float pixelX, float pixelY) {
    return _View.ZoomAround(zoom, pixelX, pixelY);
}

bool QORHeadlessHost::Fit(float margin, float maxZoom) {
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    return _View.GetFitRectangle(x1, y1, x2, y2) && _View.FitRectangle(x1, y1, x2, y2, margin, maxZoom);
}

bool QORHeadlessHost::Centre() {
    float x = 0.0f, y = 0.0f;
    if (!_View.GetCentrePoint(x, y)) return false;
    _View.CentreOn(x, y);
    return true;
}

float QORHeadlessHost::GetZoom() const { return _View.GetZoom(); }

void QORHeadlessHost::SetScrollPosition(float x, float y) {
    _View.SetScrollX(x, QORScrollableView::ScrollExact);
    _View.SetScrollY(y, QORScrollableView::ScrollExact);
}

void QORHeadlessHost::ScrollBySteps(int stepsX, int stepsY) {
    // Counted from the current position: at 30 with steps of 10, a stepsX of -2 asks for 10, which
    // the view then bounds.
    _View.SetScrollX(_View.GetScrollX() + static_cast<float>(stepsX) * _View.GetScrollStepX(),
                     QORScrollableView::ScrollClamped);
    _View.SetScrollY(_View.GetScrollY() + static_cast<float>(stepsY) * _View.GetScrollStepY(),
                     QORScrollableView::ScrollClamped);
}

void QORHeadlessHost::SetLayoutWidget(float width, float height, int firstStepX, int firstStepY) {
    // The widget is filled in first, so that SetLayoutWidget works with the new size and steps.
    _Widget.SetDimension(QORMathPoint2Df(width, height));
    _Widget.SetFirstStep(QORVidLayScrollable::AxisX, firstStepX);
    _Widget.SetFirstStep(QORVidLayScrollable::AxisY, firstStepY);
    _View.SetLayoutWidget(&_Widget);
}

void QORHeadlessHost::RemoveLayoutWidget() { _View.SetLayoutWidget(nullptr); }

void QORHeadlessHost::Highlight(const QORBaseUnknown_var& object) {
    // Objects are compared with IsEqual rather than by handle, and two empty handles count as the
    // same.
    const bool same = object ? object->IsEqual(_UnderPointer) != 0 : !_UnderPointer;
    if (same) return;
    const bool cleared = !object;
    // The repaints the move asks for cover the two objects' areas only,
    // when the view knows both.
    _HighlightAreas.clear();
    // While this is set, MarkRepaint records the collected areas instead of the whole picture.
    // Moving from A to B collects two areas, and moving from nothing to B only one. If the view
    // does not know one of them, the flag goes off again and requests mark the whole picture.
    _Highlighting = true;
    for (const QORBaseUnknown_var* end : {static_cast<const QORBaseUnknown_var*>(&_UnderPointer), &object}) {
        Area area{};
        if (!*end) continue;
        if (!_View.GetHighlightArea(*end, area.x1, area.y1, area.x2, area.y2)) _Highlighting = false;
        _HighlightAreas.push_back(area);
    }
    // Stored before the calls below, so that a nested Highlight for the same object returns at
    // once.
    _UnderPointer = object;
    if (QORBasicViewController* controller = _View.GetController()) controller->SetHighlighted(object);
    _View.UpdateHightlight(object);
    // A view repaints for what comes under the pointer; what the pointer
    // left changes its look too, even when nothing comes under it.
    if (cleared) _View.Invalidate();
    // Only requests made during the calls above are limited to the areas; later ones mark the
    // whole picture again.
    _Highlighting = false;
}

void QORHeadlessHost::MovePointer(float pixelX, float pixelY) {
    _PointerInside = true;
    _PointerX = pixelX;
    _PointerY = pixelY;
    const float x = _View.PixelToWindow(pixelX);
    const float y = _View.PixelToWindow(pixelY);
    _View.SetMousePosition(x, y);
    QORBaseUnknown_var object;
    _View.AnalysePosition(x, y, object);
    Highlight(object);
}

void QORHeadlessHost::LeavePointer() {
    // Cleared so that the next RefreshPointer, as in RunIdle, does not bring the highlight back.
    _PointerInside = false;
    Highlight(nullptr);
    _View.OnLeave();
}

void QORHeadlessHost::Click(float pixelX, float pixelY) {
    MovePointer(pixelX, pixelY);
    _View.OnClick(_View.PixelToWindow(pixelX), _View.PixelToWindow(pixelY));
    RefreshPointer();
}

void QORHeadlessHost::RefreshPointer() {
    if (!_PointerInside) return;
    QORBaseUnknown_var object;
    _View.AnalysePosition(_View.PixelToWindow(_PointerX), _View.PixelToWindow(_PointerY), object);
    Highlight(object);
}

int QORHeadlessHost::PressKey(int key) { return _View.OnKey(key); }

QORUnicodeString QORHeadlessHost::ShowTooltip() { return _View.GetTooltip(); }

void QORHeadlessHost::AttachSurface(QORDrawSurface* surface) { _View.SetSurface(surface); }

int QORHeadlessHost::RequestRepaint(QORViewBase&) {
    ++_Requests;
    _Pending = true;
    MarkRepaint();
    return 1;
}

void QORHeadlessHost::MarkRepaint() {
    if (_Highlighting) {
        // Several requests during one highlight add the same areas again, so the list can hold
        // repeats.
        _Areas.insert(_Areas.end(), _HighlightAreas.begin(), _HighlightAreas.end());
    } else {
        _WholeRepaint = true;
    }
}

// A paint is due, but nothing is marked as changed: a host that shifts its last picture has only
// the newly visible part to paint.
int QORHeadlessHost::RequestScrollRepaint(QORViewBase&) {
    ++_Requests;
    _Pending = true;
    return 1;
}

bool QORHeadlessHost::TakeRepaint(std::vector<Area>& areas) {
    areas.clear();
    if (std::exchange(_WholeRepaint, false)) {
        // The whole picture covers the single areas, so they are dropped and the caller gets an
        // empty list.
        _Areas.clear();
        return true;
    }
    areas.swap(_Areas);
    return false;
}

bool QORHeadlessHost::RunPendingPaint() {
    if (!_Pending) return false;
    // Cleared before Paint, so that a repaint requested while painting stays pending for the next
    // run.
    _Pending = false;
    _View.Paint();
    return true;
}

void QORHeadlessHost::RunIdle() {
    RunPendingPaint();
    // This follows the paint, so a repaint that a changed highlight asks for waits until the next
    // pending paint is run.
    RefreshPointer();
    if (QORApplication* application = QORApplication::MainApplication()) application->ProcessDelayedDestructions();
    QORApplicationFrame::OnIdle();
}
