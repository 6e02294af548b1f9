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

// A real window for one scrollable view: a GtkScrolledWindow holding a
// GtkDrawingArea as large as the view's virtual canvas. The pointer, scroll
// and idle paths are those of the headless host; this host feeds them from
// GTK's events and turns the view's repaint requests into GTK redraws.
//
// Coordinates: the drawing area's are canvas coordinates; the view's window
// coordinates are those minus the view's scroll position, which follows
// GTK's scroll bars and, during an animation, leads them.
//
// Between paints the view measures text on a 1 x 1 image with the same Pango
// fonts. The view must outlive the host; the widgets belong to GTK once
// placed in a window.
class GtkViewHost : public QORHeadlessHost {
public:
    explicit GtkViewHost(QORScrollableView& view);
    ~GtkViewHost() override;

    // The scrolled window to place in a window.
    GtkWidget* Widget() const { return _Scrolled; }
    GtkWidget* Area() const { return _Area; }

    int RequestRepaint(QORViewBase& view) override;

    // Paints the whole canvas on surface as if the window showed all of it,
    // then puts the window back as it was.
    void PaintWholeCanvas(QORDrawSurface& surface);

    // Whether GTK has given the window its size yet.
    bool HasWindowSize() const {
        return gtk_adjustment_get_page_size(_HAdjustment) > 0.0 && gtk_adjustment_get_page_size(_VAdjustment) > 0.0;
    }

    void SetDark(bool dark);
    bool IsDark() const { return _Dark; }
    // The canvas colour, 0xRRGGBBAA.
    std::uint32_t Background() const { return _Dark ? 0x1E2328FFu : 0xFFFFFFFFu; }

    // Called after each paint, and with each tooltip shown.
    void SetPaintHook(std::function<void()> hook) { _OnPaint = std::move(hook); }
    void SetTooltipHook(std::function<void(const std::string&)> hook) { _OnTooltip = std::move(hook); }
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
    static void OnAdjustmentChanged(GtkAdjustment* adjustment, gpointer self);
    static void OnScrolled(GtkAdjustment* adjustment, gpointer self);
    static gboolean OnIdleStep(gpointer self);

    void Paint(cairo_t* cr);
    // Gives GTK the view's canvas size, window size and scroll position.
    void SyncToView();
    void UpdateBusyCursor();

    QORScrollableView& _Scrollable;
    GtkWidget* _Scrolled;
    GtkWidget* _Area;
    GtkEventController* _Motion;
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
    guint _IdleSource = 0;
    bool _Dark = false;
    bool _Syncing = false;
};

}  // namespace lumgraph
