// The host's zoom and panning: the drag, pinch and key controllers of the
// area, the glide after a touchpad's fling, and the zoom operations.

#include <cmath>
#include <initializer_list>

#include "GtkViewHost.h"
#include "QORScrollableView.h"
#include "QORViewBase.h"

namespace lumgraph {

namespace {

// Fit zooms in no further: a neighbourhood of one node should not fill the
// window with one box.
constexpr double kFitMostZoom = 2.0;
// Canvas units kept around what fit shows.
constexpr float kFitMargin = 20.0f;
// A touchpad's scroll in pixels that zooms as far as one notch of a wheel.
constexpr double kPixelsPerNotch = 40.0;

gboolean Act(GtkWidget*, GVariant*, gpointer action) {
    auto* call = static_cast<std::function<void()>*>(action);
    (*call)();
    return TRUE;
}

}  // namespace

void GtkViewHost::AddInputControllers() {
    _DragGesture = gtk_gesture_drag_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(_DragGesture), GDK_BUTTON_PRIMARY);
    g_signal_connect(_DragGesture, "drag-begin", G_CALLBACK(&GtkViewHost::OnDragBegin), this);
    g_signal_connect(_DragGesture, "drag-update", G_CALLBACK(&GtkViewHost::OnDragUpdate), this);
    g_signal_connect(_DragGesture, "drag-end", G_CALLBACK(&GtkViewHost::OnDragEnd), this);
    gtk_widget_add_controller(_Area, GTK_EVENT_CONTROLLER(_DragGesture));

    _PinchGesture = gtk_gesture_zoom_new();
    g_signal_connect(_PinchGesture, "begin", G_CALLBACK(&GtkViewHost::OnPinchBegin), this);
    g_signal_connect(_PinchGesture, "scale-changed", G_CALLBACK(&GtkViewHost::OnPinch), this);
    gtk_widget_add_controller(_Area, GTK_EVENT_CONTROLLER(_PinchGesture));

    // The keys work while the area has the focus, so that typing in an
    // entry elsewhere in the window stays typing.
    _Keys = gtk_shortcut_controller_new();
    const auto bind = [this](std::initializer_list<const char*> triggers, void (GtkViewHost::*operation)()) {
        auto* call = new std::function<void()>([this, operation] { (this->*operation)(); });
        GtkShortcutAction* action = gtk_callback_action_new(
            &Act, call, +[](gpointer data) { delete static_cast<std::function<void()>*>(data); });
        GtkShortcutTrigger* trigger = nullptr;
        for (const char* text : triggers) {
            GtkShortcutTrigger* one = gtk_shortcut_trigger_parse_string(text);
            trigger = trigger ? gtk_alternative_trigger_new(trigger, one) : one;
        }
        gtk_shortcut_controller_add_shortcut(GTK_SHORTCUT_CONTROLLER(_Keys), gtk_shortcut_new(trigger, action));
    };
    bind({"<Control>plus", "<Control>equal", "<Control>KP_Add"}, &GtkViewHost::ZoomIn);
    bind({"<Control>minus", "<Control>KP_Subtract"}, &GtkViewHost::ZoomOut);
    bind({"<Control>0", "<Control>KP_0"}, &GtkViewHost::ZoomActualSize);
    bind({"f"}, &GtkViewHost::FitToWindow);
    bind({"c"}, &GtkViewHost::CentreActive);
    gtk_widget_add_controller(_Area, _Keys);
}

void GtkViewHost::ZoomTo(double zoom, double x, double y) {
    StopGlide();
    const float before = _Scrollable.GetZoom();
    const float after = ZoomAround(static_cast<float>(zoom), static_cast<float>(x), static_cast<float>(y));
    if (after != before && _OnZoom) _OnZoom(after);
    // The pointer stands over another canvas point unless it was the fixed one.
    MovePointer(static_cast<float>(_PointerX), static_cast<float>(_PointerY));
    SyncToView();
    ScheduleIdle();
}

void GtkViewHost::ZoomIn() { ZoomTo(_Scrollable.GetZoom() * kZoomStep, _AreaWidth / 2.0, _AreaHeight / 2.0); }

void GtkViewHost::ZoomOut() { ZoomTo(_Scrollable.GetZoom() / kZoomStep, _AreaWidth / 2.0, _AreaHeight / 2.0); }

void GtkViewHost::ZoomActualSize() { ZoomTo(1.0, _AreaWidth / 2.0, _AreaHeight / 2.0); }

void GtkViewHost::FitToWindow() {
    StopGlide();
    const float before = _Scrollable.GetZoom();
    if (!Fit(kFitMargin, static_cast<float>(kFitMostZoom))) return;
    if (_Scrollable.GetZoom() != before && _OnZoom) _OnZoom(_Scrollable.GetZoom());
    MovePointer(static_cast<float>(_PointerX), static_cast<float>(_PointerY));
    SyncToView();
    ScheduleIdle();
}

void GtkViewHost::CentreActive() {
    StopGlide();
    if (!Centre()) return;
    MovePointer(static_cast<float>(_PointerX), static_cast<float>(_PointerY));
    SyncToView();
    ScheduleIdle();
}

bool GtkViewHost::ZoomByWheel(GtkEventControllerScroll* controller, double dy) {
    if (dy == 0.0) return false;
    const double notches =
        gtk_event_controller_scroll_get_unit(controller) == GDK_SCROLL_UNIT_SURFACE ? dy / kPixelsPerNotch : dy;
    // A notch down, towards the user, zooms out, as in other viewers.
    ZoomTo(_Scrollable.GetZoom() * std::pow(kZoomStep, -notches), _PointerX, _PointerY);
    return true;
}

void GtkViewHost::OnDragBegin(GtkGestureDrag*, double x, double y, gpointer self) {
    auto* host = static_cast<GtkViewHost*>(self);
    host->StopGlide();
    host->_DragX = x;
    host->_DragY = y;
    host->_DragValueX = gtk_adjustment_get_value(host->_HAdjustment);
    host->_DragValueY = gtk_adjustment_get_value(host->_VAdjustment);
    host->_Panning = false;
    host->_DragMoved = false;
    // Only the background pans: a press on a node or its button is meant
    // for it.
    QORBaseUnknown_var object;
    static_cast<QORViewBase&>(host->_Scrollable)
        .AnalysePosition(host->_Scrollable.PixelToWindow(static_cast<float>(x)),
                         host->_Scrollable.PixelToWindow(static_cast<float>(y)), object);
    host->_DragOnBackground = !object;
}

void GtkViewHost::OnDragUpdate(GtkGestureDrag*, double dx, double dy, gpointer self) {
    auto* host = static_cast<GtkViewHost*>(self);
    if (!host->_DragMoved) {
        // A hand's press moves a little: within GTK's drag threshold it is
        // still a click.
        int threshold = 8;
        g_object_get(gtk_widget_get_settings(host->_Area), "gtk-dnd-drag-threshold", &threshold, nullptr);
        if (std::hypot(dx, dy) < threshold) return;
        host->_DragMoved = true;
        if (host->_DragOnBackground) host->Pan(true);
    }
    if (!host->_Panning) return;
    // The canvas point under the press stays under the pointer.
    gtk_adjustment_set_value(host->_HAdjustment, host->_DragValueX - dx);
    gtk_adjustment_set_value(host->_VAdjustment, host->_DragValueY - dy);
}

void GtkViewHost::OnDragEnd(GtkGestureDrag*, double, double, gpointer self) {
    auto* host = static_cast<GtkViewHost*>(self);
    if (host->_Panning) {
        host->Pan(false);
        // The node under the pointer changed as the canvas moved under it.
        host->MovePointer(static_cast<float>(host->_PointerX), static_cast<float>(host->_PointerY));
    } else if (!host->_DragMoved && host->_PressCount == 1) {
        if (host->_OnInput) host->_OnInput("click", host->_DragX, host->_DragY);
        host->Click(static_cast<float>(host->_DragX), static_cast<float>(host->_DragY));
    }
    host->ScheduleIdle();
}

void GtkViewHost::Pan(bool started) {
    _Panning = started;
    if (_OnPan) _OnPan(started);
}

void GtkViewHost::OnPinchBegin(GtkGesture*, GdkEventSequence*, gpointer self) {
    auto* host = static_cast<GtkViewHost*>(self);
    host->_PinchStartZoom = host->_Scrollable.GetZoom();
}

void GtkViewHost::OnPinch(GtkGestureZoom* gesture, double scale, gpointer self) {
    auto* host = static_cast<GtkViewHost*>(self);
    double x = host->_AreaWidth / 2.0;
    double y = host->_AreaHeight / 2.0;
    gtk_gesture_get_bounding_box_center(GTK_GESTURE(gesture), &x, &y);
    host->ZoomTo(host->_PinchStartZoom * scale, x, y);
}

void GtkViewHost::OnDecelerate(GtkEventControllerScroll* controller, double vx, double vy, gpointer self) {
    auto* host = static_cast<GtkViewHost*>(self);
    // A wheel's notches move by steps of their own; only a touchpad's
    // pixels glide on.
    if (host->_WheelZoomed || gtk_event_controller_scroll_get_unit(controller) != GDK_SCROLL_UNIT_SURFACE) return;
    // GTK gives the velocity in pixels per second.
    host->_Glide.Start(vx / 1000.0, vy / 1000.0);
    if (!host->_Glide.IsActive() || host->_GlideTick) return;
    host->_GlideTime = 0;
    host->_GlideTick = gtk_widget_add_tick_callback(host->_Area, &GtkViewHost::OnGlideTick, host, nullptr);
    if (host->_OnPan) host->_OnPan(true);
}

gboolean GtkViewHost::OnGlideTick(GtkWidget*, GdkFrameClock* clock, gpointer self) {
    auto* host = static_cast<GtkViewHost*>(self);
    const std::int64_t now = gdk_frame_clock_get_frame_time(clock);
    const double ms = host->_GlideTime ? static_cast<double>(now - host->_GlideTime) / 1000.0 : 0.0;
    host->_GlideTime = now;
    double dx = 0.0;
    double dy = 0.0;
    host->_Glide.Step(ms, dx, dy);
    host->ScrollByPixels(dx, dy);
    if (host->_Glide.IsActive()) return G_SOURCE_CONTINUE;
    host->_GlideTick = 0;
    if (host->_OnPan) host->_OnPan(false);
    return G_SOURCE_REMOVE;
}

void GtkViewHost::StopGlide() {
    _Glide.Stop();
    if (!_GlideTick) return;
    gtk_widget_remove_tick_callback(_Area, _GlideTick);
    _GlideTick = 0;
    if (_OnPan) _OnPan(false);
}

void GtkViewHost::ScrollByPixels(double dx, double dy) {
    gtk_adjustment_set_value(_HAdjustment, gtk_adjustment_get_value(_HAdjustment) + dx);
    gtk_adjustment_set_value(_VAdjustment, gtk_adjustment_get_value(_VAdjustment) + dy);
}

}  // namespace lumgraph
