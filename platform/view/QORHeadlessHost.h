#pragma once

#include "QORBaseUnknown.h"
#include "QORDrawSurface.h"
#include "QORUnicodeString.h"
#include "QORVar.h"
#include "QORVidLayScrollable.h"
#include "QORViewHost.h"

class QORScrollableView;

// A host without a window, for tests and tools: it plays the window system
// for one view. It sets the window size, the scroll position, an optional
// hosting layout widget and the pointer; it forwards pointer events; it
// counts repaint requests and paints on demand with the attached surface.
// The view must outlive the host; the surface must stay valid while attached.
class QOR_PLATFORM_EXPORT QORHeadlessHost : public QORViewHost {
public:
    // Attaches itself to the view and calls its UpdateState.
    explicit QORHeadlessHost(QORScrollableView& view);
    ~QORHeadlessHost() override;

    void SetWindowSize(int width, int height);
    // Exact: not bounded by the view's canvas.
    void SetScrollPosition(float x, float y);
    // Scrolls by whole steps of the view's scroll steps, bounded by its canvas.
    void ScrollBySteps(int stepsX, int stepsY);

    // Hosts the view in a layout widget of that dimension and first steps.
    void SetLayoutWidget(float width, float height, int firstStepX, int firstStepY);
    void RemoveLayoutWidget();

    // The pointer moves to window point (x, y): the view learns the position,
    // and when the object under it changes, the view's controller (if any)
    // highlights it and the view's UpdateHightlight is called with it.
    void MovePointer(float x, float y);
    // The pointer leaves the window: the highlight is cleared and OnLeave called.
    void LeavePointer();
    // Moves the pointer there, then OnClick; then, as the click may have
    // moved the boxes, highlights what now lies under the pointer.
    void Click(float x, float y);
    // While the pointer is in the window: highlights what lies under it now
    // (a layout or a glide moves boxes under a still pointer).
    void RefreshPointer();
    // A key (QORKey) for the view; nonzero when the view used it.
    int PressKey(int key);
    // The view's tooltip at the current pointer position.
    QORUnicodeString ShowTooltip();

    void AttachSurface(QORDrawSurface* surface);

    int RequestRepaint(QORViewBase& view) override;
    int GetRepaintRequests() const { return _Requests; }
    // Paints once if any repaint was requested since the last paint.
    bool RunPendingPaint();
    // The host's idle step: the pending paint, the highlight under the
    // pointer, the application's delayed destructions, then the end of a
    // busy cursor.
    void RunIdle();

private:
    void Highlight(const QORBaseUnknown_var& object);

    QORScrollableView& _View;
    QORVidLayScrollable _Widget;
    QORBaseUnknown_var _UnderPointer;
    bool _PointerInside = false;
    float _PointerX = 0.0f;
    float _PointerY = 0.0f;
    int _Requests = 0;
    bool _Pending = false;
};
