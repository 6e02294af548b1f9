#include "GtkViewHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "QORApplicationFrame.h"
#include "QORKey.h"
#include "QORScrollableView.h"

namespace lumgraph {

namespace {

void SetSourceColour(cairo_t* cr, std::uint32_t rgba) {
    cairo_set_source_rgba(cr, ((rgba >> 24) & 0xFF) / 255.0, ((rgba >> 16) & 0xFF) / 255.0,
                          ((rgba >> 8) & 0xFF) / 255.0, (rgba & 0xFF) / 255.0);
}

// The view's key (QORKey) for a key of the canvas, 0 for none: keys with
// Control or Alt are the window's shortcuts.
int CanvasKey(guint keyval, GdkModifierType state) {
    if (state & (GDK_CONTROL_MASK | GDK_ALT_MASK)) return 0;
    switch (keyval) {
        case GDK_KEY_Up:
        case GDK_KEY_KP_Up: return QORKey::KeyUp;
        case GDK_KEY_Down:
        case GDK_KEY_KP_Down: return QORKey::KeyDown;
        case GDK_KEY_Left:
        case GDK_KEY_KP_Left: return QORKey::KeyLeft;
        case GDK_KEY_Right:
        case GDK_KEY_KP_Right: return QORKey::KeyRight;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter: return QORKey::KeyEnter;
        case GDK_KEY_plus:
        case GDK_KEY_KP_Add: return QORKey::KeyPlus;
        case GDK_KEY_minus:
        case GDK_KEY_KP_Subtract: return QORKey::KeyMinus;
        case GDK_KEY_Escape: return QORKey::KeyEscape;
        default: return 0;
    }
}

}  // namespace

GtkViewHost::GtkViewHost(QORScrollableView& view)
    : QORHeadlessHost(view),
      _Scrollable(view),
      _Grid(gtk_grid_new()),
      _Area(gtk_drawing_area_new()),
      _HAdjustment(gtk_adjustment_new(0.0, 0.0, 0.0, 20.0, 0.0, 0.0)),
      _VAdjustment(gtk_adjustment_new(0.0, 0.0, 0.0, 20.0, 0.0, 0.0)),
      _MeasureImage(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)),
      _MeasureContext(cairo_create(_MeasureImage)),
      _Measure(std::make_unique<QORCairoSurface>(_MeasureContext)) {
    g_object_ref_sink(_Grid);
    g_object_ref(_Area);
    g_object_ref_sink(_HAdjustment);
    g_object_ref_sink(_VAdjustment);
    gtk_widget_set_hexpand(_Area, TRUE);
    gtk_widget_set_vexpand(_Area, TRUE);
    // Always shown: a bar that came and went with the canvas's size would
    // change the window's size, and so the layout, and so the canvas's size.
    GtkWidget* vertical = gtk_scrollbar_new(GTK_ORIENTATION_VERTICAL, _VAdjustment);
    GtkWidget* horizontal = gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, _HAdjustment);
    gtk_grid_attach(GTK_GRID(_Grid), _Area, 0, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(_Grid), vertical, 1, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(_Grid), horizontal, 0, 1, 1, 1);
    gtk_widget_set_has_tooltip(_Area, TRUE);
    gtk_widget_set_focusable(_Area, TRUE);
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(_Area), &GtkViewHost::OnDraw, this, nullptr);
    g_signal_connect(_Area, "resize", G_CALLBACK(&GtkViewHost::OnResize), this);

    // The controllers belong to the area, which may outlive this host
    // (the window is destroyed after it, and a leave event comes then).
    _Motion = gtk_event_controller_motion_new();
    g_signal_connect(_Motion, "motion", G_CALLBACK(&GtkViewHost::OnMotion), this);
    g_signal_connect(_Motion, "leave", G_CALLBACK(&GtkViewHost::OnLeave), this);
    gtk_widget_add_controller(_Area, _Motion);
    _ClickGesture = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(_ClickGesture), GDK_BUTTON_PRIMARY);
    g_signal_connect(_ClickGesture, "pressed", G_CALLBACK(&GtkViewHost::OnPressed), this);
    gtk_widget_add_controller(_Area, GTK_EVENT_CONTROLLER(_ClickGesture));
    _Wheel = gtk_event_controller_scroll_new(static_cast<GtkEventControllerScrollFlags>(
        GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES | GTK_EVENT_CONTROLLER_SCROLL_KINETIC));
    g_signal_connect(_Wheel, "scroll", G_CALLBACK(&GtkViewHost::OnWheel), this);
    g_signal_connect(_Wheel, "decelerate", G_CALLBACK(&GtkViewHost::OnDecelerate), this);
    gtk_widget_add_controller(_Area, _Wheel);
    AddInputControllers();
    g_signal_connect(_Area, "query-tooltip", G_CALLBACK(&GtkViewHost::OnQueryTooltip), this);
    _FocusKeys = gtk_event_controller_key_new();
    g_signal_connect(_FocusKeys, "key-pressed", G_CALLBACK(&GtkViewHost::OnKeyPressed), this);
    gtk_widget_add_controller(_Area, _FocusKeys);

    for (GtkAdjustment* adjustment : {_HAdjustment, _VAdjustment}) {
        g_signal_connect(adjustment, "value-changed", G_CALLBACK(&GtkViewHost::OnScrolled), this);
    }
    AttachSurface(_Measure.get());
    SyncToView();
}

GtkViewHost::~GtkViewHost() {
    if (_IdleSource) g_source_remove(_IdleSource);
    _OnPan = nullptr;
    StopGlide();
    // The key bindings' actions call this host.
    gtk_widget_remove_controller(_Area, _Keys);
    for (gpointer instance :
         {static_cast<gpointer>(_Area), static_cast<gpointer>(_Motion), static_cast<gpointer>(_ClickGesture),
          static_cast<gpointer>(_Wheel), static_cast<gpointer>(_DragGesture), static_cast<gpointer>(_PinchGesture),
          static_cast<gpointer>(_FocusKeys), static_cast<gpointer>(_HAdjustment),
          static_cast<gpointer>(_VAdjustment)}) {
        g_signal_handlers_disconnect_by_data(instance, this);
    }
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(_Area), nullptr, nullptr, nullptr);
    g_object_unref(_HAdjustment);
    g_object_unref(_VAdjustment);
    g_object_unref(_Area);
    g_object_unref(_Grid);
    AttachSurface(nullptr);
    _Measure.reset();
    cairo_destroy(_MeasureContext);
    cairo_surface_destroy(_MeasureImage);
}

void GtkViewHost::SetDark(bool dark) {
    _Dark = dark;
    _Measure->SetDarkBackground(dark ? 1 : 0);
    _WholeRepaint = true;
    gtk_widget_queue_draw(_Area);
}

int GtkViewHost::RequestRepaint(QORViewBase& view) {
    MarkRepaint();
    return RequestScrollRepaint(view);
}

int GtkViewHost::RequestScrollRepaint(QORViewBase&) {
    // GTK paints at its next frame; the headless host's pending paint is
    // never set, so its idle step paints nothing on the measuring image.
    SyncToView();
    gtk_widget_queue_draw(_Area);
    ScheduleIdle();
    return 1;
}

void GtkViewHost::SyncToView() {
    // The bars count pixels: the canvas and the position times the zoom.
    const double zoom = _Scrollable.GetZoom();
    const double width = std::ceil(_Scrollable.GetVirtualWidth() * zoom);
    const double height = std::ceil(_Scrollable.GetVirtualHeight() * zoom);
    // During a glide, or after a zoom around the pointer, the view may stand
    // past the canvas's ends: the range grows to hold it, so that the bars
    // do not pull it back. The guard keeps these changes from coming back as
    // the user's scrolling.
    const auto place = [](GtkAdjustment* adjustment, double value, double extent, int page) {
        gtk_adjustment_configure(adjustment, value, std::min(0.0, value),
                                 std::max({extent, value + page, double(page)}),
                                 gtk_adjustment_get_step_increment(adjustment), std::max(page * 0.9, 1.0), page);
    };
    _Syncing = true;
    place(_HAdjustment, _Scrollable.GetScrollX() * zoom, width, _AreaWidth);
    place(_VAdjustment, _Scrollable.GetScrollY() * zoom, height, _AreaHeight);
    _Syncing = false;
}

void GtkViewHost::OnDraw(GtkDrawingArea*, cairo_t* cr, int width, int height, gpointer self) {
    static_cast<GtkViewHost*>(self)->Paint(cr, width, height);
}

void GtkViewHost::Paint(cairo_t* cr, int width, int height) {
    const auto start = std::chrono::steady_clock::now();
    // The view draws into a picture of the area's device pixels, handed to
    // GTK whole: GTK's renderer would otherwise record every line and replay
    // it, and the fan of a hub's links makes that most of a frame.
    const int scale = gtk_widget_get_scale_factor(_Area);
    const double zoom = _Scrollable.GetZoom();
    // A frame that only scrolled keeps what stays in sight: a glide's steps
    // then paint thin strips instead of the hub's whole fan of links.
    std::vector<QORHeadlessHost::Area> changed;
    const bool whole = TakeRepaint(changed);
    std::vector<cairo_rectangle_t> areas;
    for (const QORHeadlessHost::Area& area : changed)
        areas.push_back({area.x1, area.y1, area.x2 - area.x1, area.y2 - area.y1});
    const float x = _Scrollable.GetScrollX();
    const float y = _Scrollable.GetScrollY();
    const int parts =
        _Frame.Begin(std::max(1, width * scale), std::max(1, height * scale), zoom * scale, x, y, whole, areas);
    if (parts > 0) {
        cairo_t* own = cairo_create(_Frame.Image());
        // Clips of whole pixels let the surface blend thin lines and arrowheads itself.
        for (int i = 0; i < parts; ++i) {
            const cairo_rectangle_int_t& part = _Frame.Part(i);
            cairo_rectangle(own, part.x, part.y, part.width, part.height);
        }
        cairo_clip(own);
        SetSourceColour(own, Background());
        cairo_paint(own);
        // Scaled before the surface is made: its Pango context takes the
        // transformation, and text is laid out for the size it shows at.
        cairo_scale(own, zoom * scale, zoom * scale);
        {
            QORCairoSurface surface(own);
            surface.SetDarkBackground(_Dark ? 1 : 0);
            surface.SetOwnBlending(true);
            AttachSurface(&surface);
            _Scrollable.Paint();
            AttachSurface(_Measure.get());
        }
        cairo_destroy(own);
        cairo_surface_flush(_Frame.Image());
        // A layout in the paint may have moved the view: the picture is then
        // not where the frame thinks, and the next one is painted whole.
        if (_Scrollable.GetScrollX() != x || _Scrollable.GetScrollY() != y) _WholeRepaint = true;
    }
    cairo_save(cr);
    cairo_scale(cr, 1.0 / scale, 1.0 / scale);
    cairo_set_source_surface(cr, _Frame.Image(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    // The paint may have laid the graph out anew: a new canvas size.
    SyncToView();
    _LastPaintMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (_OnPaint) _OnPaint();
}

void GtkViewHost::PaintWholeCanvas(QORDrawSurface& surface) {
    const int width = _Scrollable.GetPixelWidth();
    const int height = _Scrollable.GetPixelHeight();
    const float zoom = _Scrollable.GetZoom();
    const float x = _Scrollable.GetScrollX();
    const float y = _Scrollable.GetScrollY();
    // A picture of the canvas is at its actual size, whatever the window shows.
    _Scrollable.SetZoom(1.0f);
    SetWindowSize(static_cast<int>(std::ceil(_Scrollable.GetVirtualWidth())),
                  static_cast<int>(std::ceil(_Scrollable.GetVirtualHeight())));
    SetScrollPosition(0.0f, 0.0f);
    AttachSurface(&surface);
    _Scrollable.Paint();
    AttachSurface(_Measure.get());
    SetWindowSize(width, height);
    _Scrollable.SetZoom(zoom);
    SetScrollPosition(x, y);
}

void GtkViewHost::OnMotion(GtkEventControllerMotion*, double x, double y, gpointer self) {
    auto* host = static_cast<GtkViewHost*>(self);
    host->_PointerX = x;
    host->_PointerY = y;
    host->MovePointer(static_cast<float>(x), static_cast<float>(y));
    host->ScheduleIdle();
}

void GtkViewHost::OnLeave(GtkEventControllerMotion*, gpointer self) {
    auto* host = static_cast<GtkViewHost*>(self);
    host->LeavePointer();
    host->_TooltipObject = nullptr;
    host->ScheduleIdle();
}

void GtkViewHost::OnPressed(GtkGestureClick* gesture, int count, double, double, gpointer self) {
    // The click itself comes with the release (OnDragEnd), once it is known
    // not to be a drag; only the primary button clicks.
    if (gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(gesture)) != GDK_BUTTON_PRIMARY) return;
    auto* host = static_cast<GtkViewHost*>(self);
    host->_PressCount = count;
    gtk_widget_grab_focus(host->_Area);
}

gboolean GtkViewHost::OnKeyPressed(GtkEventControllerKey*, guint keyval, guint, GdkModifierType state, gpointer self) {
    auto* host = static_cast<GtkViewHost*>(self);
    const int key = CanvasKey(keyval, state);
    if (key == 0 || !host->PressKey(key)) return FALSE;
    host->ScheduleIdle();
    return TRUE;
}

gboolean GtkViewHost::OnQueryTooltip(GtkWidget*, int x, int y, gboolean keyboard, GtkTooltip* tooltip, gpointer self) {
    auto* host = static_cast<GtkViewHost*>(self);
    if (keyboard) return FALSE;
    host->MovePointer(static_cast<float>(x), static_cast<float>(y));
    const float wx = host->_Scrollable.PixelToWindow(static_cast<float>(x));
    const float wy = host->_Scrollable.PixelToWindow(static_cast<float>(y));
    QORBaseUnknown_var object;
    static_cast<QORViewBase&>(host->_Scrollable).AnalysePosition(wx, wy, object);
    if (!object) {
        host->_TooltipObject = nullptr;
        return FALSE;
    }
    // GTK asks again at every move while a tooltip shows: the view is asked
    // (and records "OnTooltip") once per object the pointer comes to.
    if (!host->_TooltipObject || !object->IsEqual(host->_TooltipObject)) {
        host->_TooltipObject = object;
        host->_TooltipText = host->ShowTooltip().ConvertToChar();
        if (host->_OnTooltip && !host->_TooltipText.empty()) host->_OnTooltip(host->_TooltipText);
        host->ScheduleIdle();
    }
    if (host->_TooltipText.empty()) return FALSE;
    gtk_tooltip_set_text(tooltip, host->_TooltipText.c_str());
    return TRUE;
}

void GtkViewHost::OnResize(GtkDrawingArea*, int width, int height, gpointer self) {
    auto* host = static_cast<GtkViewHost*>(self);
    host->_AreaWidth = width;
    host->_AreaHeight = height;
    if (width != host->_Scrollable.GetPixelWidth() || height != host->_Scrollable.GetPixelHeight()) {
        host->SetWindowSize(width, height);
    }
    host->SyncToView();
    host->ScheduleIdle();
}

gboolean GtkViewHost::OnWheel(GtkEventControllerScroll* controller, double dx, double dy, gpointer self) {
    auto* host = static_cast<GtkViewHost*>(self);
    host->StopGlide();
    const GdkModifierType state = gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(controller));
    host->_WheelZoomed = (state & GDK_CONTROL_MASK) != 0;
    if (host->_WheelZoomed) return host->ZoomByWheel(controller, dy) ? TRUE : FALSE;
    // A mouse has one wheel: Shift turns it sideways, as in other windows.
    if ((state & GDK_SHIFT_MASK) && dx == 0.0) std::swap(dx, dy);
    if (host->_OnInput) host->_OnInput("wheel", dx, dy);
    const auto move = [&](GtkAdjustment* adjustment, double delta) {
        if (delta == 0.0) return;
        // A touchpad gives pixels; a wheel's notch moves as far as in GTK's
        // own scrolled windows, a part of the page that grows slower than it.
        const double page = gtk_adjustment_get_page_size(adjustment);
        // A wheel's step is whole pixels, so that the window's last frame
        // can be shifted rather than painted again.
        const double distance = gtk_event_controller_scroll_get_unit(controller) == GDK_SCROLL_UNIT_SURFACE
                                    ? delta
                                    : std::round(delta * std::pow(std::max(page, 1.0), 2.0 / 3.0));
        gtk_adjustment_set_value(adjustment, gtk_adjustment_get_value(adjustment) + distance);
    };
    move(host->_HAdjustment, dx);
    move(host->_VAdjustment, dy);
    return TRUE;
}

void GtkViewHost::OnScrolled(GtkAdjustment*, gpointer self) {
    auto* host = static_cast<GtkViewHost*>(self);
    if (host->_Syncing) return;
    const double zoom = host->_Scrollable.GetZoom();
    const float x = static_cast<float>(gtk_adjustment_get_value(host->_HAdjustment) / zoom);
    const float y = static_cast<float>(gtk_adjustment_get_value(host->_VAdjustment) / zoom);
    if (x != host->_Scrollable.GetScrollX() || y != host->_Scrollable.GetScrollY()) host->SetScrollPosition(x, y);
    gtk_widget_queue_draw(host->_Area);
    host->ScheduleIdle();
}

void GtkViewHost::ScheduleIdle() {
    UpdateBusyCursor();
    if (!_IdleSource) _IdleSource = g_idle_add(&GtkViewHost::OnIdleStep, this);
}

gboolean GtkViewHost::OnIdleStep(gpointer self) {
    auto* host = static_cast<GtkViewHost*>(self);
    host->_IdleSource = 0;
    host->RunIdle();
    host->UpdateBusyCursor();
    if (host->_OnIdle) host->_OnIdle();
    return G_SOURCE_REMOVE;
}

void GtkViewHost::UpdateBusyCursor() {
    gtk_widget_set_cursor_from_name(_Grid, QORApplicationFrame::IsBusy() ? "wait" : nullptr);
}

}  // namespace lumgraph
