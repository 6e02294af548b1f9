#pragma once

#include <cairo.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "QORCairoFrame.h"
#include "QORCairoSurface.h"
#include "QORHeadlessHost.h"
#include "QORKineticScroll.h"

class QORScrollableView;

namespace lumgraph {

// A real window for one scrollable view: a GtkDrawingArea the size of the
// window, with two scroll bars beside it that show where the window lies on
// the view's virtual canvas. The pointer, scroll and idle paths are those of
// the headless host; this host feeds them from GTK's events and turns the
// view's repaint requests into GTK redraws.
//
// The area is never larger than the window because a GL renderer keeps a
// widget's drawing as one texture, and a canvas wider than the largest
// texture the GPU takes ends the process. So the area's coordinates are the
// view's window coordinates, and the scroll position lives in the scroll
// bars' adjustments, which follow the user and, during an animation, the
// view.
//
// Zoom: the view works in canvas units, the area in pixels (see
// QORScrollableView); the host scales cairo by the zoom before the view
// paints, so Pango lays text out at the size it shows, and the scroll bars
// count pixels. Input on the area: the wheel scrolls (Shift sideways), and
// a touchpad's fling glides on; Ctrl+wheel and a pinch zoom around the
// pointer; dragging the background with the primary button pans (a press
// and release without moving past GTK's drag threshold is a click, a drag
// never clicks); the area takes the keyboard focus on a press, and then
// Ctrl+plus (Ctrl+=), Ctrl+minus, Ctrl+0, F and C call the public zoom
// operations below.
//
// The canvas's focus keys (CanvasKey: arrows, Enter, + / -, Escape) go to
// the view's OnKey. Only the primary button clicks: other presses neither
// click nor highlight.
//
// Between paints the view measures text on a 1 x 1 image with the same Pango
// fonts. The view must outlive the host; the widgets belong to GTK once
// placed in a window.
class GtkViewHost : public QORHeadlessHost {
public:
    explicit GtkViewHost(QORScrollableView& view);
    ~GtkViewHost() override;

    // The grid of the area and its scroll bars, to place in a window.
    GtkWidget* Widget() const { return _Grid; }
    GtkWidget* Area() const { return _Area; }

    int RequestRepaint(QORViewBase& view) override;
    int RequestScrollRepaint(QORViewBase& view) override;

    // The zoom operations of the keys and of a tool bar. In and out go one
    // step around the middle of the area; actual size is zoom 1 around it;
    // fit shows the view's fit rectangle (for the graph view, its nodes)
    // with a margin, zooming in to twice the actual size at most; centre
    // brings the view's centre point (the active node) to the middle.
    void ZoomIn();
    void ZoomOut();
    void ZoomActualSize();
    void FitToWindow();
    void CentreActive();
    // Zooms to zoom (clamped) keeping the canvas point under the area's
    // pixel (x, y) there.
    void ZoomTo(double zoom, double x, double y);
    static constexpr double kZoomStep = 1.25;

    // Paints the whole canvas on surface as if the window showed all of it,
    // then puts the window back as it was.
    void PaintWholeCanvas(QORDrawSurface& surface);

    // Whether GTK has given the window its size yet.
    bool HasWindowSize() const { return _AreaWidth > 0 && _AreaHeight > 0; }

    void SetDark(bool dark);
    bool IsDark() const { return _Dark; }
    // The canvas colour, 0xRRGGBBAA.
    std::uint32_t Background() const { return _Dark ? 0x1E2328FFu : 0xFFFFFFFFu; }

    // Called after each paint, and with each tooltip shown.
    void SetPaintHook(std::function<void()> hook) { _OnPaint = std::move(hook); }
    void SetTooltipHook(std::function<void(const std::string&)> hook) { _OnTooltip = std::move(hook); }
    // Called with each click ("click" and its window point) and each wheel
    // step ("wheel" and its deltas), before the view hears of it.
    void SetInputHook(std::function<void(const char*, double, double)> hook) { _OnInput = std::move(hook); }
    // How long the view's last paint into the area took, in milliseconds.
    double LastPaintMs() const { return _LastPaintMs; }
    // Called at the end of each idle step.
    void SetIdleHook(std::function<void()> hook) { _OnIdle = std::move(hook); }
    // Called with the new zoom whenever it changes, before the repaint.
    void SetZoomHook(std::function<void(double)> hook) { _OnZoom = std::move(hook); }
    // Called when a pan by drag or a glide starts (true) and ends (false).
    void SetPanHook(std::function<void(bool)> hook) { _OnPan = std::move(hook); }
    // Runs the idle step once the loop has nothing more urgent to do.
    void ScheduleIdle();

private:
    static void OnDraw(GtkDrawingArea* area, cairo_t* cr, int width, int height, gpointer self);
    static void OnMotion(GtkEventControllerMotion* motion, double x, double y, gpointer self);
    static void OnLeave(GtkEventControllerMotion* motion, gpointer self);
    static void OnPressed(GtkGestureClick* gesture, int count, double x, double y, gpointer self);
    static gboolean OnKeyPressed(GtkEventControllerKey* controller, guint keyval, guint keycode, GdkModifierType state,
                                 gpointer self);
    static gboolean OnQueryTooltip(GtkWidget* widget, int x, int y, gboolean keyboard, GtkTooltip* tooltip,
                                   gpointer self);
    static void OnResize(GtkDrawingArea* area, int width, int height, gpointer self);
    static gboolean OnWheel(GtkEventControllerScroll* controller, double dx, double dy, gpointer self);
    static void OnScrolled(GtkAdjustment* adjustment, gpointer self);
    static gboolean OnIdleStep(gpointer self);
    // Input, in GtkViewHostInput.cpp.
    void AddInputControllers();
    static void OnDragBegin(GtkGestureDrag* gesture, double x, double y, gpointer self);
    static void OnDragUpdate(GtkGestureDrag* gesture, double dx, double dy, gpointer self);
    static void OnDragEnd(GtkGestureDrag* gesture, double dx, double dy, gpointer self);
    static void OnPinchBegin(GtkGesture* gesture, GdkEventSequence* sequence, gpointer self);
    static void OnPinch(GtkGestureZoom* gesture, double scale, gpointer self);
    static void OnDecelerate(GtkEventControllerScroll* controller, double vx, double vy, gpointer self);
    static gboolean OnGlideTick(GtkWidget* widget, GdkFrameClock* clock, gpointer self);
    // Ctrl+wheel: gives whether it zoomed.
    bool ZoomByWheel(GtkEventControllerScroll* controller, double dy);
    // Moves the scroll bars by (dx, dy) pixels.
    void ScrollByPixels(double dx, double dy);
    void StopGlide();
    void Pan(bool started);

    void Paint(cairo_t* cr, int width, int height);
    // Gives the scroll bars the view's canvas size, window size and scroll
    // position.
    void SyncToView();
    void UpdateBusyCursor();

    QORScrollableView& _Scrollable;
    GtkWidget* _Grid;
    GtkWidget* _Area;
    GtkEventController* _Motion;
    GtkEventController* _Wheel;
    GtkEventController* _FocusKeys;
    GtkGesture* _ClickGesture;
    GtkGesture* _DragGesture = nullptr;
    GtkGesture* _PinchGesture = nullptr;
    GtkEventController* _Keys = nullptr;
    GtkAdjustment* _HAdjustment;
    GtkAdjustment* _VAdjustment;
    // The last frame's pixels, kept for the next one of the same size.
    QORCairoFrame _Frame;
    cairo_surface_t* _MeasureImage;
    cairo_t* _MeasureContext;
    std::unique_ptr<QORCairoSurface> _Measure;
    QORBaseUnknown_var _TooltipObject;
    std::string _TooltipText;
    std::function<void()> _OnPaint;
    std::function<void(const std::string&)> _OnTooltip;
    std::function<void()> _OnIdle;
    std::function<void(const char*, double, double)> _OnInput;
    double _LastPaintMs = 0.0;
    std::function<void(double)> _OnZoom;
    std::function<void(bool)> _OnPan;
    // The pointer in area pixels, as it last moved.
    double _PointerX = 0.0;
    double _PointerY = 0.0;
    // The press that began the drag, the scroll bars' values then, whether
    // it was on the background, whether it has moved past the threshold
    // (then it is no click), whether it pans, and the press's count (a
    // double click's second press clicks no more).
    double _DragX = 0.0;
    double _DragY = 0.0;
    double _DragValueX = 0.0;
    double _DragValueY = 0.0;
    bool _DragOnBackground = false;
    bool _DragMoved = false;
    bool _Panning = false;
    int _PressCount = 0;
    double _PinchStartZoom = 1.0;
    QORKineticScroll _Glide;
    guint _GlideTick = 0;
    std::int64_t _GlideTime = 0;
    // Whether the wheel's last scroll zoomed: its fling must not glide.
    bool _WheelZoomed = false;
    guint _IdleSource = 0;
    // The area's size as GTK last gave it; the view's window size can differ
    // for a moment (PaintWholeCanvas).
    int _AreaWidth = 0;
    int _AreaHeight = 0;
    bool _Dark = false;
    bool _Syncing = false;
};

}  // namespace lumgraph
