#pragma once

#include "QORDrawView.h"

// A draw view whose window shows part of a larger virtual canvas.
// Window point = canvas point − scroll position.
//
// Zoom: the view works in canvas units throughout (its window size, scroll
// position, pointer and drawing); the host's drawing area is the window
// times the zoom, in pixels. The host gives that area (SetPixelArea), maps
// its pixels through the zoom before it reports the pointer, and scales its
// drawing by the zoom. The window is the area divided by the zoom, rounded
// up to whole canvas units so that it covers every pixel.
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
    // The style bits, as above.
    enum Style : int { StyleBothAxes = 2 };
    // The modes of SetScrollX and SetScrollY, as above.
    enum ScrollMode : int { ScrollClamped = 0, ScrollExact = 1 };

    // A view under father named name, with the style bits style.
    QORScrollableView(QORCommand* father, const QORString& name, int style);
    ~QORScrollableView() override;

    // The style bits given at construction.
    int GetStyle() const { return _Style; }

    // The scroll position: the canvas point at the window's top-left corner,
    // canvas units; the setters take a ScrollMode.
    //@{
    float GetScrollX() const { return _ScrollX; }
    float GetScrollY() const { return _ScrollY; }
    void SetScrollX(float value, int mode);
    void SetScrollY(float value, int mode);
    //@}

    //@{
    // One step of the host's arrow keys and wheel, in pixels.
    void SetScrollStepX(float step) { _StepX = step; }
    void SetScrollStepY(float step) { _StepY = step; }
    float GetScrollStepX() const { return _StepX; }
    float GetScrollStepY() const { return _StepY; }
    //@}

    // The size of the virtual canvas, canvas units.
    //@{
    void SetVirtualWidth(float width) { _VirtualWidth = width; }
    void SetVirtualHeight(float height) { _VirtualHeight = height; }
    float GetVirtualWidth() const { return _VirtualWidth; }
    float GetVirtualHeight() const { return _VirtualHeight; }
    //@}

    // After the scroll position changed; the base asks for a repaint of a
    // view that only moved (InvalidateScroll).
    virtual void OnScroll();

    // ---- zoom ----
    //@{
    // The limits of the zoom; 1 shows the canvas at one pixel per unit.
    static constexpr float MinZoom = 0.1f;
    static constexpr float MaxZoom = 8.0f;
    //@}
    // The zoom clamped to [MinZoom, MaxZoom]; NaN gives 1.
    static float ClampZoom(float zoom);

    // The host's drawing area in pixels; sets the window to it over the zoom.
    void SetPixelArea(int width, int height);
    // The drawing area last given to SetPixelArea, in pixels.
    //@{
    int GetPixelWidth() const { return _PixelWidth; }
    int GetPixelHeight() const { return _PixelHeight; }
    //@}
    // The zoom in force: pixels per canvas unit.
    float GetZoom() const { return _Zoom; }
    // Sets the zoom, clamped to [MinZoom, MaxZoom], keeping the canvas point
    // at the window's top-left corner. Gives the zoom now in force.
    float SetZoom(float zoom);
    // Sets the zoom so that the canvas point under pixel (x, y) of the area
    // stays under it. The scroll position is exact, not bounded by the
    // canvas, so the point holds even when the canvas gets smaller than the
    // window. Gives the zoom now in force.
    float ZoomAround(float zoom, float pixelX, float pixelY);
    // The zoom at which the canvas rectangle [x1, x2] x [y1, y2] with margin
    // canvas units around it fills the area on one axis and fits on the
    // other, at most maxZoom and within the limits; the rectangle is then
    // centred in the window. False, and nothing changes, for an empty area
    // or a rectangle that is not one.
    bool FitRectangle(float x1, float y1, float x2, float y2, float margin, float maxZoom = MaxZoom);
    // Scrolls so that the canvas point lies in the middle of the window
    // (exact, like ZoomAround).
    void CentreOn(float x, float y);
    // Pixel of the area to window point, and back.
    //@{
    float PixelToWindow(float pixel) const { return pixel / _Zoom; }
    float WindowToPixel(float window) const { return window * _Zoom; }
    //@}

    // What "fit" shows: the base gives the whole canvas, false while it is
    // empty. A view whose drawing fills only part of its canvas narrows it.
    virtual bool GetFitRectangle(float& x1, float& y1, float& x2, float& y2);
    // What "centre" brings to the middle: the base gives the canvas's centre.
    virtual bool GetCentrePoint(float& x, float& y);
    // After the zoom changed (the window's size too); the base repaints.
    virtual void OnZoom();

protected:
    // A view that moves its whole drawing by (dx, dy) canvas units when its
    // window changes size (to centre a small drawing, say) says so here, so
    // that a zoom keeps the same part of the drawing under its point.
    void NoteDrawingMoved(float dx, float dy);

private:
    static float Place(float value, int mode, float virtualSize, int windowSize);
    // Sets the window from the pixel area and the zoom.
    void FitWindowToArea();

    int _Style;
    float _ScrollX = 0.0f;
    float _ScrollY = 0.0f;
    float _StepX = 1.0f;
    float _StepY = 1.0f;
    float _VirtualWidth = 0.0f;
    float _VirtualHeight = 0.0f;
    float _Zoom = 1.0f;
    int _PixelWidth = 0;
    int _PixelHeight = 0;
    // How far the drawing moved during the last change of the window's size.
    float _DrawingMovedX = 0.0f;
    float _DrawingMovedY = 0.0f;
};
