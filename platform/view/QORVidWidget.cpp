/*
 * Keeps one scroll offset per axis, stored exactly as given: neither negative nor oversized steps
 * are clamped.
 */
#include "QORVidLayScrollable.h"

QORVidWidget::~QORVidWidget() = default;

int QORVidLayScrollable::GetFirstStep(int axis) const {
    return axis == AxisX ? _FirstStepX : axis == AxisY ? _FirstStepY : 0;
}

void QORVidLayScrollable::SetFirstStep(int axis, int step) {
    if (axis == AxisX) _FirstStepX = step;
    if (axis == AxisY) _FirstStepY = step;
}
