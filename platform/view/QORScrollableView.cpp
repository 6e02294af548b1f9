#include "QORScrollableView.h"

#include <algorithm>

QOR_IMPLEMENT_CLASS(QORScrollableView, QORDrawView, "QORView")

QORScrollableView::QORScrollableView(QORCommand* father, const QORString& name, int style)
    : QORDrawView(father, name), _Style(style) {}

QORScrollableView::~QORScrollableView() = default;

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

void QORScrollableView::OnScroll() { Invalidate(); }
