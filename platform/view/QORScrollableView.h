#pragma once

#include "QORDrawView.h"

// A draw view whose window shows part of a larger virtual canvas.
// Window point = canvas point − scroll position.
//
// Style bits: StyleBothAxes (2) lets the view scroll horizontally as well as
// vertically; without it the horizontal scroll position stays 0.
//
// SetScrollX/SetScrollY modes: ScrollClamped (0) keeps the position within
// [0, max(0, virtual size − window size)] on that axis, so a value in that
// range reads back exactly; ScrollExact (1) takes the value as it is (hosts
// and tests use it to place the view regardless of the canvas). A change of
// the virtual size does not move the view. Every change of position calls
// OnScroll.
class QOR_PLATFORM_EXPORT QORScrollableView : public QORDrawView {
    QOR_DECLARE_CLASS(QORScrollableView)
public:
    enum Style : int { StyleBothAxes = 2 };
    enum ScrollMode : int { ScrollClamped = 0, ScrollExact = 1 };

    QORScrollableView(QORCommand* father, const QORString& name, int style);
    ~QORScrollableView() override;

    int GetStyle() const { return _Style; }

    float GetScrollX() const { return _ScrollX; }
    float GetScrollY() const { return _ScrollY; }
    void SetScrollX(float value, int mode);
    void SetScrollY(float value, int mode);

    // One step of the host's arrow keys and wheel, in pixels.
    void SetScrollStepX(float step) { _StepX = step; }
    void SetScrollStepY(float step) { _StepY = step; }
    float GetScrollStepX() const { return _StepX; }
    float GetScrollStepY() const { return _StepY; }

    void SetVirtualWidth(float width) { _VirtualWidth = width; }
    void SetVirtualHeight(float height) { _VirtualHeight = height; }
    float GetVirtualWidth() const { return _VirtualWidth; }
    float GetVirtualHeight() const { return _VirtualHeight; }

    // After the scroll position changed; the base repaints.
    virtual void OnScroll();

private:
    static float Place(float value, int mode, float virtualSize, int windowSize);

    int _Style;
    float _ScrollX = 0.0f;
    float _ScrollY = 0.0f;
    float _StepX = 1.0f;
    float _StepY = 1.0f;
    float _VirtualWidth = 0.0f;
    float _VirtualHeight = 0.0f;
};
