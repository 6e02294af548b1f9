#pragma once

#include <vector>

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
    // While the pointer's move repaints the areas of a highlight.
    bool RepaintsHighlightOnly() const override { return _Highlighting; }
    // How many repaints the view requested so far.
    int GetRepaintRequests() const { return _Requests; }
    // A part of the canvas, in canvas units.
    struct Area {
        // The corners (x1, y1) and (x2, y2).
        //@{
        float x1, y1, x2, y2;
        //@}
    };
    // What changed since the last call, for a host that keeps its last
    // picture and shifts it for a scroll: true when all of it must be
    // painted again; otherwise areas holds what must be painted besides what
    // a scroll brings into sight (the objects a moving highlight left and
    // reached, when the view knows their areas). Starts afresh after it.
    bool TakeRepaint(std::vector<Area>& areas);
    // Paints once if any repaint was requested since the last paint.
    bool RunPendingPaint();
    // The host's idle step: the pending paint, the highlight under the
    // pointer, the application's delayed destructions, then the end of a
    // busy cursor.
    void RunIdle();

protected:
    // What RequestRepaint marks: the whole picture, or while the highlight
    // moves between objects of known areas, those areas.
    void MarkRepaint();
    // Set by MarkRepaint, and by whatever else a deriving host knows to
    // change the whole picture; cleared by TakeRepaint.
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
    // The areas to repaint since TakeRepaint; while Highlight runs with
    // both areas known, those that its repaint requests stand for.
    std::vector<Area> _Areas;
    std::vector<Area> _HighlightAreas;
    bool _Highlighting = false;
};
