/*
 * Keeps a view's window size, scroll position and zoom in step. The pixel area and the zoom give
 * the window through FitWindowToArea. SetZoom and FitRectangle both lead to ZoomAround, which
 * resizes the window, then scrolls, then calls OnZoom. A subclass that shifts its drawing during
 * the resize reports it through NoteDrawingMoved, and the scroll position is corrected by that
 * shift.
 */
#include "QORScrollableView.h"

#include <algorithm>
#include <cmath>

QOR_IMPLEMENT_CLASS(QORScrollableView, QORDrawView, "QORView")

QORScrollableView::QORScrollableView(QORCommand* father, const QORString& name, int style)
    : QORDrawView(father, name), _Style(style) {}

QORScrollableView::~QORScrollableView() = default;

// When clamped, 400 on a canvas of 500 in a window of 200 becomes 300; on a canvas of 100 it
// becomes 0.
float QORScrollableView::Place(float value, int mode, float virtualSize, int windowSize) {
    if (mode == ScrollExact) return value;
    return std::clamp(value, 0.0f, std::max(0.0f, virtualSize - static_cast<float>(windowSize)));
}

void QORScrollableView::SetScrollX(float value, int mode) {
    const float placed = (_Style & StyleBothAxes) ? Place(value, mode, _VirtualWidth, GetWidth()) : 0.0f;
    if (placed == _ScrollX) return;
    _ScrollX = placed;
    OnScroll();
}

void QORScrollableView::SetScrollY(float value, int mode) {
    const float placed = Place(value, mode, _VirtualHeight, GetHeight());
    if (placed == _ScrollY) return;
    _ScrollY = placed;
    OnScroll();
}

void QORScrollableView::OnScroll() { InvalidateScroll(); }

float QORScrollableView::ClampZoom(float zoom) {
    // Only NaN is unequal to itself, and std::clamp would let it through.
    if (!(zoom == zoom)) return 1.0f;
    return std::clamp(zoom, MinZoom, MaxZoom);
}

void QORScrollableView::FitWindowToArea() {
    // A hair under the next unit counts as that unit: 300 / 1.5 is 200, not
    // 201 for a rounding error.
    const auto units = [this](int pixels) {
        return static_cast<int>(std::ceil(static_cast<float>(pixels) / _Zoom - 1e-3f));
    };
    SetPosition(GetX(), GetY(), units(_PixelWidth), units(_PixelHeight));
}

void QORScrollableView::SetPixelArea(int width, int height) {
    _PixelWidth = std::max(width, 0);
    _PixelHeight = std::max(height, 0);
    FitWindowToArea();
}

float QORScrollableView::SetZoom(float zoom) { return ZoomAround(zoom, 0.0f, 0.0f); }

float QORScrollableView::ZoomAround(float zoom, float pixelX, float pixelY) {
    zoom = ClampZoom(zoom);
    if (zoom == _Zoom) return _Zoom;
    // Taken while _Zoom is still the old one. With scroll 100 and pixel 300, going from zoom 1 to
    // 2 finds point 400 and scrolls to 400 - 150 = 250.
    const float canvasX = _ScrollX + pixelX / _Zoom;
    const float canvasY = _ScrollY + pixelY / _Zoom;
    _Zoom = zoom;
    // The new window first, so that a view that recomputes what it shows on
    // a resize or a scroll sees the new size with the new position.
    _DrawingMovedX = 0.0f;
    _DrawingMovedY = 0.0f;
    // NoteDrawingMoved may be called during this resize, so the sums are cleared just before it
    // and read just after.
    FitWindowToArea();
    SetScrollX(canvasX + _DrawingMovedX - pixelX / _Zoom, ScrollExact);
    SetScrollY(canvasY + _DrawingMovedY - pixelY / _Zoom, ScrollExact);
    OnZoom();
    return _Zoom;
}

bool QORScrollableView::FitRectangle(float x1, float y1, float x2, float y2, float margin, float maxZoom) {
    const float width = x2 - x1 + 2.0f * margin;
    const float height = y2 - y1 + 2.0f * margin;
    if (_PixelWidth <= 0 || _PixelHeight <= 0 || !(width > 0.0f) || !(height > 0.0f)) return false;
    // An 800 x 600 area and a rectangle of 200 x 200 with its margins give 4 and 3, so 3 is taken.
    // SetZoom raises a result below MinZoom.
    const float zoom = std::min(
        {static_cast<float>(_PixelWidth) / width, static_cast<float>(_PixelHeight) / height, ClampZoom(maxZoom)});
    // ZoomAround returns before its own reset when the zoom is unchanged; without this one,
    // CentreOn would add the shift of an earlier zoom.
    _DrawingMovedX = 0.0f;
    _DrawingMovedY = 0.0f;
    SetZoom(zoom);
    CentreOn((x1 + x2) / 2.0f + _DrawingMovedX, (y1 + y2) / 2.0f + _DrawingMovedY);
    return true;
}

// An area 301 pixels wide at zoom 2 has a window of 151 units, but its middle lies at 75.25, not
// 75.5.
void QORScrollableView::CentreOn(float x, float y) {
    // The middle of the pixel area, which the window's whole units may pass.
    SetScrollX(x - static_cast<float>(_PixelWidth) / (2.0f * _Zoom), ScrollExact);
    SetScrollY(y - static_cast<float>(_PixelHeight) / (2.0f * _Zoom), ScrollExact);
}

bool QORScrollableView::GetFitRectangle(float& x1, float& y1, float& x2, float& y2) {
    x1 = 0.0f;
    y1 = 0.0f;
    x2 = _VirtualWidth;
    y2 = _VirtualHeight;
    return _VirtualWidth > 0.0f && _VirtualHeight > 0.0f;
}

bool QORScrollableView::GetCentrePoint(float& x, float& y) {
    x = _VirtualWidth / 2.0f;
    y = _VirtualHeight / 2.0f;
    return true;
}

void QORScrollableView::OnZoom() { Invalidate(); }

// Adds up, so several moves during one resize all count.
void QORScrollableView::NoteDrawingMoved(float dx, float dy) {
    _DrawingMovedX += dx;
    _DrawingMovedY += dy;
}
