#pragma once

#include "QORVidWidget.h"

// A scrolling widget of a dialog layout that hosts a view: its dimension is
// the view's window and its first steps are the scroll offsets, in pixels.
class QOR_PLATFORM_EXPORT QORVidLayScrollable : public QORVidWidget {
public:
    // The axes of GetFirstStep and SetFirstStep.
    enum Axis : int { AxisY = 0, AxisX = 1 };

    // Axis 1 is horizontal, 0 vertical; any other axis gives 0.
    virtual int GetFirstStep(int axis) const;
    // Sets the first step on axis (1 horizontal, 0 vertical); any other axis
    // changes nothing.
    void SetFirstStep(int axis, int step);

private:
    int _FirstStepX = 0;
    int _FirstStepY = 0;
};
