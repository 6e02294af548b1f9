/*
 * Draws a small picture of the whole canvas with a frame around the part in view, and scrolls the
 * view when the picture is clicked or dragged. Update picks the map's size and asks for a redraw;
 * OnDraw then repaints the boxes into a cached image if their key changed, and lays the frame over
 * it. FitIn is the one mapping between canvas and map, used for drawing, for the reported place
 * and, inverted, for the pointer, so the three agree. MoveTo sets the scroll position and leaves
 * the rest to the moved hook.
 */
#include "Minimap.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "QORScrollableView.h"
#include "module/AppModel.h"

namespace lumgraph {

namespace {

// The map takes the canvas's shape within these bounds.
constexpr double kWidth = 160.0;
constexpr double kHeight = 120.0;
// Keeps a very long or very flat canvas from shrinking the map to a sliver.
constexpr double kSmallest = 48.0;
constexpr double kInset = 4.0;  // between the map's edge and the canvas in it

}  // namespace

Minimap::Minimap(AppModel& model, QORScrollableView& view, std::function<bool()> dark, std::function<void()> moved,
                 ReportHook onReport)
    : _Model(model), _View(view), _Dark(std::move(dark)), _Moved(std::move(moved)), _OnReport(std::move(onReport)) {
    _Area = gtk_drawing_area_new();
    gtk_widget_set_halign(_Area, GTK_ALIGN_END);
    gtk_widget_set_valign(_Area, GTK_ALIGN_END);
    // Clear of the canvas's scroll bars.
    gtk_widget_set_margin_end(_Area, 20);
    gtk_widget_set_margin_bottom(_Area, 20);
    gtk_widget_set_tooltip_text(_Area, "Overview: click or drag to move the view (M hides it)");
    gtk_widget_set_cursor_from_name(_Area, "crosshair");
    // Hidden until the first Toggle; while hidden, Update does nothing.
    gtk_widget_set_visible(_Area, FALSE);
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(_Area), &Minimap::OnDraw, this, nullptr);
    _Drag = gtk_gesture_drag_new();
    g_signal_connect(_Drag, "drag-begin", G_CALLBACK(+[](GtkGestureDrag*, double x, double y, gpointer self) {
                         auto* map = static_cast<Minimap*>(self);
                         map->_DragX = x;
                         map->_DragY = y;
                         map->MoveTo(x, y);
                     }),
                     this);
    g_signal_connect(_Drag, "drag-update", G_CALLBACK(+[](GtkGestureDrag*, double dx, double dy, gpointer self) {
                         auto* map = static_cast<Minimap*>(self);
                         map->MoveTo(map->_DragX + dx, map->_DragY + dy);
                     }),
                     this);
    gtk_widget_add_controller(_Area, GTK_EVENT_CONTROLLER(_Drag));
}

Minimap::~Minimap() {
    // A pending resize holds a bare pointer to this object.
    if (_Resize) g_source_remove(_Resize);
    // The widget may outlive the map until its window goes.
    g_signal_handlers_disconnect_by_data(_Drag, this);
    // Takes the pointer to this object out of the widget, so that a later paint can't call OnDraw
    // on a destroyed map.
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(_Area), nullptr, nullptr, nullptr);
    if (_Boxes) cairo_surface_destroy(_Boxes);
}

void Minimap::Toggle() {
    const bool shown = !gtk_widget_get_visible(_Area);
    gtk_widget_set_visible(_Area, shown);
    if (!shown) {
        // Forgotten so that the next showing reports its place even if it is the same as before.
        _Reported.clear();
        _OnReport("minimap-hidden");
        return;
    }
    // Placed once GTK has laid the map out.
    _Drawn = Key{};
    Update();
}

void Minimap::Update() {
    if (!gtk_widget_get_visible(_Area)) return;
    // At least 1, so that an empty canvas doesn't divide by zero.
    const double canvasWidth = std::max(1.0, static_cast<double>(_View.GetVirtualWidth()));
    const double canvasHeight = std::max(1.0, static_cast<double>(_View.GetVirtualHeight()));
    // A canvas of 1600 by 600 gives the smaller of 0.1 and 0.2, so a map of 160 by 60. One of 4000
    // by 400 gives 0.04 and a height of 16, which is raised to 48.
    const double scale = std::min(kWidth / canvasWidth, kHeight / canvasHeight);
    const int width = static_cast<int>(std::clamp(canvasWidth * scale, kSmallest, kWidth));
    const int height = static_cast<int>(std::clamp(canvasHeight * scale, kSmallest, kHeight));
    // Asked for even when the size stays, since the frame moves with each scroll.
    gtk_widget_queue_draw(_Area);
    if (width == gtk_drawing_area_get_content_width(GTK_DRAWING_AREA(_Area)) &&
        height == gtk_drawing_area_get_content_height(GTK_DRAWING_AREA(_Area)))
        return;
    // Update runs within the canvas's paint: a size changed there is not
    // allocated in that frame, and the map would stay unshown until
    // something else asked for a frame. Changed after the paint, it is.
    _PendingWidth = width;
    _PendingHeight = height;
    // One idle call is enough: it reads the pending size when it runs, so later updates just
    // replace the numbers.
    if (_Resize) return;
    _Resize = g_idle_add_once(
        +[](gpointer self) {
            auto* map = static_cast<Minimap*>(self);
            // The source is gone after this one call; a kept id would block later resizes and have
            // the destructor remove a source that no longer exists.
            map->_Resize = 0;
            gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(map->_Area), map->_PendingWidth);
            gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(map->_Area), map->_PendingHeight);
        },
        this);
}

// Gives the offset and scale that centre the canvas within the inset. For a canvas of 1600 by 600
// in a map of 160 by 60 the scale is the smaller of 152/1600 and 52/600, about 0.0867, and the
// offsets are about 10.7 and 4.
Minimap::Fit Minimap::FitIn(int width, int height) const {
    const double canvasWidth = std::max(1.0, static_cast<double>(_View.GetVirtualWidth()));
    const double canvasHeight = std::max(1.0, static_cast<double>(_View.GetVirtualHeight()));
    const double scale = std::min((width - 2 * kInset) / canvasWidth, (height - 2 * kInset) / canvasHeight);
    return {(width - canvasWidth * scale) / 2, (height - canvasHeight * scale) / 2, scale};
}

// Gathers what the cached boxes depend on. The scroll position is left out on purpose: scrolling
// moves the frame alone and reuses the image. Anything new that DrawBoxes comes to depend on has
// to be added here, or the map shows stale boxes.
Minimap::Key Minimap::CurrentKey(int width, int height) const {
    // A glide moves every box by the same amount after the layout: one box's
    // corner tells.
    double x = 0.0;
    double y = 0.0;
    QORListValQORBaseUnknown_var nodes;
    _Model.GetNodes(nodes);
    if (nodes.Size() > 0) {
        QORMathPoint2D *p1 = nullptr, *p2 = nullptr, *p3 = nullptr;
        if (const QORIMdgNode_var first{nodes[1]}) first->GetPoints(p1, p2, p3);
        if (p1) std::tie(x, y) = std::pair(p1->x, p1->y);
    }
    const int canvasWidth = static_cast<int>(_View.GetVirtualWidth());
    const int canvasHeight = static_cast<int>(_View.GetVirtualHeight());
    return {_Model.LayoutRevision(), canvasWidth, canvasHeight, _Dark(), width, height, x, y};
}

// Paints the background and all boxes into a fresh image of the map's size, replacing the old one.
void Minimap::DrawBoxes(int width, int height) {
    if (_Boxes) cairo_surface_destroy(_Boxes);
    _Boxes = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(_Boxes);
    const bool dark = _Dark();
    cairo_set_source_rgba(cr, dark ? 0.16 : 0.96, dark ? 0.18 : 0.97, dark ? 0.21 : 0.98, 0.92);
    cairo_paint(cr);
    const Fit fit = FitIn(width, height);
    cairo_set_source_rgba(cr, dark ? 0.75 : 0.35, dark ? 0.8 : 0.42, dark ? 0.85 : 0.48, 1.0);
    QORListValQORBaseUnknown_var nodes;
    _Model.GetNodes(nodes);
    for (const auto& entry : nodes) {
        const QORIMdgNode_var node(entry);
        QORMathPoint2D *p1 = nullptr, *p2 = nullptr, *p3 = nullptr;
        if (node) node->GetPoints(p1, p2, p3);
        // A node without its corner points is left out.
        if (!p1 || !p2) continue;
        // At least a pixel, so that a small box on a large canvas still shows.
        cairo_rectangle(cr, fit.x + p1->x * fit.scale, fit.y + p1->y * fit.scale,
                        std::max(1.0, (p2->x - p1->x) * fit.scale), std::max(1.0, (p2->y - p1->y) * fit.scale));
    }
    // The loop only gathers rectangles into one path; this single fill paints them all.
    cairo_fill(cr);
    cairo_destroy(cr);
}

void Minimap::ReportPlace() {
    GtkNative* native = gtk_widget_get_native(_Area);
    graphene_point_t origin;
    // Before the map is in a window there is no place to report.
    if (!native || !gtk_widget_compute_point(_Area, GTK_WIDGET(native), graphene_point_zero(), &origin)) return;
    double dx = 0.0;
    double dy = 0.0;
    // The surface may begin outside the widget's own origin, for example by the width of a
    // window's shadow, so this offset is added to get surface coordinates.
    gtk_native_get_surface_transform(native, &dx, &dy);
    const int width = gtk_widget_get_width(_Area);
    const int height = gtk_widget_get_height(_Area);
    const Fit fit = FitIn(width, height);
    std::ostringstream line;
    line << "minimap " << origin.x + dx + fit.x << " " << origin.y + dy + fit.y << " "
         << _View.GetVirtualWidth() * fit.scale << " " << _View.GetVirtualHeight() * fit.scale;
    // Called at each paint, so only a changed line goes to the hook.
    if (line.str() == _Reported) return;
    _Reported = line.str();
    _OnReport(_Reported);
}

void Minimap::OnDraw(GtkDrawingArea*, cairo_t* cr, int width, int height, gpointer self) {
    auto* map = static_cast<Minimap*>(self);
    const Key key = map->CurrentKey(width, height);
    if (!map->_Boxes || key != map->_Drawn) {
        map->_Drawn = key;
        map->DrawBoxes(width, height);
    }
    // The map moves with the canvas's corner (the side panel, a new size).
    map->ReportPlace();
    cairo_set_source_surface(cr, map->_Boxes, 0, 0);
    cairo_paint(cr);
    const bool dark = map->_Dark();
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgba(cr, 0.5, 0.5, 0.5, 1.0);
    // A line one pixel wide centred on a half coordinate fills exactly one row of pixels instead
    // of blurring over two.
    cairo_rectangle(cr, 0.5, 0.5, width - 1, height - 1);
    cairo_stroke(cr);
    // The window, within the map's bounds.
    const Fit fit = map->FitIn(width, height);
    const double x = fit.x + map->_View.GetScrollX() * fit.scale;
    const double y = fit.y + map->_View.GetScrollY() * fit.scale;
    const double w = map->_View.GetWidth() * fit.scale;
    const double h = map->_View.GetHeight() * fit.scale;
    // The view can reach past the canvas when the canvas is smaller than the window; the clip
    // keeps the frame inside the border.
    cairo_rectangle(cr, 1, 1, width - 2, height - 2);
    cairo_clip(cr);
    cairo_rectangle(cr, x + 0.5, y + 0.5, std::max(1.0, w - 1), std::max(1.0, h - 1));
    cairo_set_source_rgba(cr, 0.12, 0.44, 0.85, 0.15);
    // Keeps the path, which the stroke below needs again.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, dark ? 0.35 : 0.12, dark ? 0.63 : 0.44, dark ? 1.0 : 0.85, 1.0);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
}

void Minimap::MoveTo(double x, double y) {
    const Fit fit = FitIn(gtk_widget_get_width(_Area), gtk_widget_get_height(_Area));
    // A map no larger than its insets, such as one not yet laid out, has no usable scale to divide
    // by.
    if (fit.scale <= 0.0) return;
    const double canvasX = (x - fit.x) / fit.scale;
    const double canvasY = (y - fit.y) / fit.scale;
    // Half the view's size is taken off so that the chosen point lands in the middle. With an
    // offset of 10.67 and a scale of 0.0867, a click at 80 is canvas point 800, and a view 400
    // wide scrolls to 600.
    _View.SetScrollX(static_cast<float>(canvasX - _View.GetWidth() / 2.0), QORScrollableView::ScrollClamped);
    _View.SetScrollY(static_cast<float>(canvasY - _View.GetHeight() / 2.0), QORScrollableView::ScrollClamped);
    _Moved();
}

}  // namespace lumgraph
