#pragma once

#include <cairo.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "QORCairoSurface.h"
#include "QORHeadlessHost.h"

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
    // Runs the idle step once the loop has nothing more urgent to do.
    void ScheduleIdle();

private:
    static void OnDraw(GtkDrawingArea* area, cairo_t* cr, int width, int height, gpointer self);
    static void OnMotion(GtkEventControllerMotion* motion, double x, double y, gpointer self);
    static void OnLeave(GtkEventControllerMotion* motion, gpointer self);
    static void OnPressed(GtkGestureClick* gesture, int count, double x, double y, gpointer self);
    static gboolean OnQueryTooltip(GtkWidget* widget, int x, int y, gboolean keyboard, GtkTooltip* tooltip,
                                   gpointer self);
    static void OnResize(GtkDrawingArea* area, int width, int height, gpointer self);
    static gboolean OnWheel(GtkEventControllerScroll* controller, double dx, double dy, gpointer self);
    static void OnScrolled(GtkAdjustment* adjustment, gpointer self);
    static gboolean OnIdleStep(gpointer self);

    void Paint(cairo_t* cr);
    // Gives the scroll bars the view's canvas size, window size and scroll
    // position.
    void SyncToView();
    void UpdateBusyCursor();

    QORScrollableView& _Scrollable;
    GtkWidget* _Grid;
    GtkWidget* _Area;
    GtkEventController* _Motion;
    GtkEventController* _Wheel;
    GtkGesture* _ClickGesture;
    GtkAdjustment* _HAdjustment;
    GtkAdjustment* _VAdjustment;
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
    guint _IdleSource = 0;
    // The area's size as GTK last gave it; the view's window size can differ
    // for a moment (PaintWholeCanvas).
    int _AreaWidth = 0;
    int _AreaHeight = 0;
    bool _Dark = false;
    bool _Syncing = false;
};

}  // namespace lumgraph
