#pragma once

#include "QORBaseUnknown.h"
#include "QORDrawSurface.h"
#include "QORUnicodeString.h"
#include "QORVar.h"
#include "QORVidLayScrollable.h"
#include "QORViewHost.h"

class QORScrollableView;

// A host without a window, for tests and tools: it plays the window system
// for one view. It sets the window size, the scroll position, the zoom, an
// optional hosting layout widget and the pointer; it forwards pointer
// events; it counts repaint requests and paints on demand with the attached
// surface. The view must outlive the host; the surface must stay valid while
// attached.
//
// The window size and the pointer are in the host's pixels, the scroll
// position in canvas units; at zoom 1 the two are the same (see
// QORScrollableView). A painter scales its drawing by GetZoom().
class QOR_PLATFORM_EXPORT QORHeadlessHost : public QORViewHost {
public:
    // Attaches itself to the view and calls its UpdateState.
    explicit QORHeadlessHost(QORScrollableView& view);
    ~QORHeadlessHost() override;

    // The drawing area in pixels: the view's window is that over the zoom.
    void SetWindowSize(int width, int height);
    // Exact: not bounded by the view's canvas.
    void SetScrollPosition(float x, float y);
    // Scrolls by whole steps of the view's scroll steps, bounded by its canvas.
    void ScrollBySteps(int stepsX, int stepsY);

    // Hosts the view in a layout widget of that dimension and first steps.
    void SetLayoutWidget(float width, float height, int firstStepX, int firstStepY);
    // The view goes back to having no layout widget.
    void RemoveLayoutWidget();

    // The zoom, as QORScrollableView's operations of the same names: clamped,
    // each gives the zoom in force afterwards.
    float SetZoom(float zoom);
    // Zooms so that the canvas point under pixel (pixelX, pixelY) stays there.
    float ZoomAround(float zoom, float pixelX, float pixelY);
    // Fits the view's fit rectangle (GetFitRectangle) with margin canvas
    // units around it, zooming in no further than maxZoom; false when there
    // is nothing to fit.
    bool Fit(float margin, float maxZoom);
    // Brings the view's centre point (GetCentrePoint) to the window's middle.
    bool Centre();
    // The view's zoom.
    float GetZoom() const;

    // The pointer moves to pixel (x, y): the view learns the window point,
    // and when the object under it changes, the view's controller (if any)
    // highlights it and the view's UpdateHightlight is called with it.
    void MovePointer(float pixelX, float pixelY);
    // The pointer leaves the window: the highlight is cleared and OnLeave called.
    void LeavePointer();
    // Moves the pointer there, then OnClick at the window point; then, as the
    // click may have moved the boxes, highlights what now lies under the
    // pointer.
    void Click(float pixelX, float pixelY);
    // While the pointer is in the window: highlights what lies under it now
    // (a layout, a glide or a zoom moves boxes under a still pointer).
    void RefreshPointer();
    // A key (QORKey) for the view; nonzero when the view used it.
    int PressKey(int key);
    // The view's tooltip at the current pointer position.
    QORUnicodeString ShowTooltip();

    // The surface the view paints on (null: none); see QORDrawView::SetSurface.
    void AttachSurface(QORDrawSurface* surface);

    int RequestRepaint(QORViewBase& view) override;
    int RequestScrollRepaint(QORViewBase& view) override;
    // How many repaints the view requested so far.
    int GetRepaintRequests() const { return _Requests; }
    // Whether a repaint was requested for more than a move over the canvas
    // since the last call; the flag is then cleared. A host that shifts its
    // last picture for a scroll repaints all of it when this is true.
    bool TakeWholeRepaint();
    // Paints once if any repaint was requested since the last paint.
    bool RunPendingPaint();
    // The host's idle step: the pending paint, the highlight under the
    // pointer, the application's delayed destructions, then the end of a
    // busy cursor.
    void RunIdle();

protected:
    // Set by RequestRepaint, and by whatever else a deriving host knows to
    // change the whole picture; cleared by TakeWholeRepaint.
    bool _WholeRepaint = true;

private:
    void Highlight(const QORBaseUnknown_var& object);

    QORScrollableView& _View;
    QORVidLayScrollable _Widget;
    QORBaseUnknown_var _UnderPointer;
    bool _PointerInside = false;
    // The pointer's last pixel, so that a zoom since is taken into account.
    float _PointerX = 0.0f;
    float _PointerY = 0.0f;
    int _Requests = 0;
    bool _Pending = false;
};
