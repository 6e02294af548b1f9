/*
 * Writes the trace from what callers report, from a comparison at each paint and from the window's
 * frame clock. Paint writes its "frame" and "paint" lines at once and leaves the costlier rest to
 * a closure, which OnAfterPaint runs behind the "render" line. The first paint that can place the
 * canvas also starts the watch on the clock. The _Traced members hold what was last written, so
 * that the rest writes only what differs. Line drops its text when no file is open, so callers
 * need not ask first.
 */
#include "ViewTrace.h"

#include <array>
#include <sstream>
#include <utility>

#include "QORBasicViewController.h"

namespace lumgraph {

namespace {

// Calls visit(entry, box) for each of the model's nodes that has a box, in
// the model's order; box is x1, y1, x2, y2 in canvas units.
template <class Visit>
void ForEachBox(AppModel& model, Visit visit) {
    // The visitor gets entries that are nodes with both corners set; the points start as null, so
    // an entry that sets none is passed over.
    QORListValQORBaseUnknown_var nodes;
    model.GetNodes(nodes);
    for (const auto& entry : nodes) {
        const QORIMdgNode_var node(entry);
        QORMathPoint2D* p1 = nullptr;
        QORMathPoint2D* p2 = nullptr;
        QORMathPoint2D* p3 = nullptr;
        if (node) node->GetPoints(p1, p2, p3);
        if (p1 && p2) visit(entry, std::array<double, 4>{p1->x, p1->y, p2->x, p2->y});
    }
}

}  // namespace

ViewTrace::ViewTrace(const std::string& path) {
    // An earlier trace at the same path is emptied.
    if (!path.empty()) _File.open(path, std::ios::trunc);
}

ViewTrace::~ViewTrace() {
    // The clock may outlive this object, so the handlers that carry this as their data go first
    // and the reference after them.
    if (!_FrameClock) return;
    g_signal_handlers_disconnect_by_data(_FrameClock, this);
    g_object_unref(_FrameClock);
}

void ViewTrace::Line(const std::string& line) {
    // std::endl flushes each line, so a reader of the growing file sees it at once.
    if (_File.is_open()) _File << line << std::endl;
}

std::string ViewTrace::OneLine(std::string text) {
    // The search goes on from the replaced place; the two characters put in hold no line break, so
    // it ends.
    for (std::string::size_type at = 0; (at = text.find('\n', at)) != std::string::npos;) text.replace(at, 1, "\\n");
    return text;
}

void ViewTrace::Zoom(std::int64_t now, double zoom) {
    std::ostringstream line;
    line << "zoom " << now << " " << zoom;
    Line(line.str());
}

void ViewTrace::Pan(std::int64_t now, bool started) {
    Line("pan " + std::to_string(now) + (started ? " begin" : " end"));
}

std::string ActiveName(AppModel& model) {
    const auto index = model.IndexOf(model.GetActiveObject());
    return index ? model.Store().Object(*index).lines.front() : std::string("-");
}

bool ViewTrace::Paint(GtkWidget* window, GtkWidget* canvas, AppModel& model, AppView& view, std::int64_t now,
                      double paintMs) {
    // Runs before the "frame" line, so that the area comes first in the file and this paint's
    // remaining lines can already wait for the clock. TraceArea is tried again at the next paint
    // when it gives false.
    const bool placed = !_TracedArea && TraceArea(window, canvas, view);
    const std::string active = ActiveName(model);
    std::ostringstream frame;
    frame << "frame " << now << " " << view.GetScrollX() << " " << view.GetScrollY() << " " << active;
    Line(frame.str());
    std::ostringstream paint;
    paint << "paint " << paintMs;
    Line(paint.str());
    // The lines of every box are written once the frame is rendered: a
    // trace of the whole drawing must not count in the frame's render time.
    // Nothing changes the model between a frame's paint and its end.
    const auto rest = [this, &model, &view, active] {
        // Restart empties _TracedActive, so an active node then counts as new and its group is
        // written again, even when it is the same node.
        const auto index = model.IndexOf(model.GetActiveObject());
        if (index != _TracedActive) {
            _TracedActive = index;
            // Taking the filter's revision along keeps one paint from writing a "filtered" group
            // for a change the "active" group already shows.
            _TracedFilter = model.FilterRevision();
            Line("active " + active);
            TraceNodes(model);
        } else if (model.FilterRevision() != _TracedFilter) {
            _TracedFilter = model.FilterRevision();
            Line("filtered " + std::to_string(model.HiddenCount()));
            TraceNodes(model);
        }
        TraceFocus(model, view);
        TraceHighlight(model, view);
        TraceBoxes(model);
    };
    // Without a file the walks over the nodes are spared, but the caller still learns that the
    // area was placed.
    if (!_File.is_open()) return placed;
    if (_FrameClock) {
        // A second paint within the same frame replaces the closure that waits. It holds
        // references to the model and the view, which must live until it has run.
        _AfterFrame = rest;
    } else {
        rest();
    }
    return placed;
}

void ViewTrace::TraceFocus(AppModel& model, AppView& view) {
    const QORBaseUnknown_var focused = static_cast<QORViewBase&>(view).GetFocusedObject();
    std::string name = "-";
    if (const AppObject_var summary = model.SummaryOf(focused)) {
        name = "summary " + std::to_string(summary->Side()) + " " + summary->Source().lines.front();
    } else if (const auto index = model.IndexOf(focused)) {
        name = model.Store().Object(*index).lines.front();
    }
    // Names are compared, not objects: focus that moves between two nodes with the same first line
    // writes nothing.
    if (name == _TracedFocus) return;
    _TracedFocus = name;
    Line("focus " + name);
}

void ViewTrace::TraceHighlight(AppModel& model, AppView& view) {
    std::string name = "-";
    QORListValQORBaseUnknown_var nodes;
    model.GetNodes(nodes);
    const QORBasicViewController* controller = view.GetGraphController();
    for (const auto& entry : nodes) {
        const auto index = model.IndexOf(entry);
        // The loop runs on after a hit, so with several highlighted nodes the last in the model's
        // order is named.
        if (index && controller && controller->IsHighlighted(entry)) name = model.Store().Object(*index).lines.front();
    }
    if (name == _TracedHighlight) return;
    _TracedHighlight = name;
    Line("highlight " + name);
}

void ViewTrace::TraceBoxes(AppModel& model) {
    ForEachBox(model, [&](const QORBaseUnknown_var& entry, const std::array<double, 4>& box) {
        const auto index = model.IndexOf(entry);
        if (!index) return;
        // emplace keeps an entry that is there already, so an old box can be compared with the new
        // one. Entries of nodes that left the canvas stay: a node that comes back to the same
        // place writes no line.
        const auto [traced, added] = _TracedBoxes.emplace(*index, box);
        if (!added && traced->second == box) return;
        traced->second = box;
        std::ostringstream line;
        line << "box " << model.Store().Object(*index).lines.front() << "\t" << box[0] << " " << box[1] << " " << box[2]
             << " " << box[3];
        Line(line.str());
    });
}

bool ViewTrace::TraceArea(GtkWidget* window, GtkWidget* canvas, AppView& view) {
    graphene_point_t origin;
    double dx = 0.0;
    double dy = 0.0;
    // _TracedArea stays false here, so a later paint tries again.
    if (!gtk_widget_compute_point(canvas, window, graphene_point_zero(), &origin)) return false;
    // The surface can reach beyond the window's own area, for shadows: a canvas at 6, 48 with an
    // offset of 26, 23 gives "area 32 71".
    gtk_native_get_surface_transform(GTK_NATIVE(window), &dx, &dy);
    std::ostringstream line;
    line << "area " << origin.x + dx << " " << origin.y + dy << " " << view.GetPixelWidth() << " "
         << view.GetPixelHeight();
    Line(line.str());
    // GTK falls back to another renderer when the one asked for cannot
    // start: a test of the GL path must know which it got.
    if (GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(window))) {
        Line(std::string("renderer ") + G_OBJECT_TYPE_NAME(renderer));
    }
    _TracedArea = true;
    WatchFrames(window);
    return true;
}

void ViewTrace::Input(const char* kind, double x, double y, std::int64_t now) {
    std::ostringstream line;
    line << "input " << now << " " << kind << " " << x << " " << y;
    Line(line.str());
}

void ViewTrace::WatchFrames(GtkWidget* window) {
    // The second test keeps the handlers from being connected twice.
    if (!_File.is_open() || _FrameClock) return;
    _FrameClock = gtk_widget_get_frame_clock(window);
    if (!_FrameClock) return;
    g_object_ref(_FrameClock);
    g_signal_connect(_FrameClock, "before-paint", G_CALLBACK(&ViewTrace::OnBeforePaint), this);
    g_signal_connect(_FrameClock, "after-paint", G_CALLBACK(&ViewTrace::OnAfterPaint), this);
}

void ViewTrace::OnBeforePaint(GdkFrameClock*, gpointer self) {
    static_cast<ViewTrace*>(self)->_FrameStartUs = g_get_monotonic_time();
}

void ViewTrace::OnAfterPaint(GdkFrameClock*, gpointer self) {
    auto* trace = static_cast<ViewTrace*>(self);
    // The frame under way when the watch began has no start.
    if (trace->_FrameStartUs != 0) {
        std::ostringstream line;
        // Microseconds to milliseconds, with the fraction kept: 16500 gives 16.5.
        line << "render " << static_cast<double>(g_get_monotonic_time() - trace->_FrameStartUs) / 1000.0;
        trace->Line(line.str());
        // Zero again, so that an end without a start of its own writes no line.
        trace->_FrameStartUs = 0;
    }
    // The member is emptied before the closure runs, so one paint's lines are written once,
    // however many frames follow without a paint.
    if (const std::function<void()> rest = std::exchange(trace->_AfterFrame, nullptr)) rest();
}

void ViewTrace::TraceNodes(AppModel& model) {
    std::size_t traced = 0;
    ForEachBox(model, [&](const QORBaseUnknown_var& entry, const std::array<double, 4>& box) {
        const auto index = model.IndexOf(entry);
        const AppObject_var summary = model.SummaryOf(entry);
        // An entry that is neither an object nor a summary is not counted, so "shown" equals the
        // number of lines written above it.
        if (!index && !summary) return;
        ++traced;
        std::ostringstream line;
        if (summary) {
            line << "summary " << summary->Side() << " " << summary->Source().lines.front();
        } else {
            line << "node " << model.Store().Object(*index).lines.front();
        }
        line << "\t" << box[0] << " " << box[1] << " " << box[2] << " " << box[3];
        Line(line.str());
    });
    Line("shown " + std::to_string(traced));
}

}  // namespace lumgraph
