// The example module wired as the window wires it (a drawing smaller than
// the window in its middle), in a headless window of a
// chosen size whose clock the test moves: for tests of what the user sees
// frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QORApplication.h"
#include "QORCairoFrame.h"
#include "QORCairoSurface.h"
#include "QORHeadlessHost.h"
#include "QORManualClock.h"
#include "QORRecordingSurface.h"
#include "module/AppController.h"
#include "module/AppModel.h"
#include "module/AppView.h"
#include "module/KindIcons.h"
#include "sources/Sources.h"

namespace moduletest {

// A box in window coordinates.
struct WindowBox {
    double x1, y1, x2, y2;
    double CentreX() const { return (x1 + x2) / 2; }
    double CentreY() const { return (y1 + y2) / 2; }
};

class ModuleWindow {
public:
    ModuleWindow(std::shared_ptr<const lumgraph::SourceGraph> graph, int width, int height, int depth = 1,
                 int limit = 0)
        : _Application(_Clock),
          _Model(lumgraph::AppModel_var::Adopt(new lumgraph::AppModel(std::move(graph), depth, limit))),
          _View(new lumgraph::AppView(nullptr, "window")),
          _Image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)),
          _Context(cairo_create(_Image)),
          _Measure(std::make_unique<QORCairoSurface>(_Context)) {
        lumgraph::RegisterKindIcons();
        _Controller = QORVar<lumgraph::AppController>::Adopt(new lumgraph::AppController(*_View, *_Model));
        _View->SetAppModel(*_Model);
        _View->SetGraphController(_Controller);
        _View->SetCentresSmallDrawing(true);
        _Host = std::make_unique<QORHeadlessHost>(*_View);
        _Host->AttachSurface(_Measure.get());
        _Host->SetWindowSize(width, height);
    }
    ~ModuleWindow() {
        _Host.reset();
        _View->SetGraphController(nullptr);
        _View->RequestDelayedDestruction();
        _Application.ProcessDelayedDestructions();
        _Measure.reset();
        cairo_destroy(_Context);
        cairo_surface_destroy(_Image);
    }

    // The window's start: the object becomes active, then, once the window
    // has its size, is brought into sight, and the glide to it ends.
    void Start(const std::string& name) {
        _View->SetActiveObject(Object(name), 0);
        _View->SetActiveObject(_Model->GetActiveObject(), 1);
        Settle();
    }
    // As the window's search does.
    void GoTo(const std::string& name) { _View->GoTo(Index(name)); }
    // The animation's frames until it ends, each painted.
    void Settle() {
        for (int i = 0; i < 40; ++i) Frame(60);
    }
    void Frame(int ms) {
        _Clock.AdvanceBy(ms);
        _Host->RunIdle();
    }
    // One frame's drawing calls, as the window would paint now.
    std::vector<QORSurfaceCall> Paint() {
        QORRecordingSurface surface;
        _Host->AttachSurface(&surface);
        static_cast<QORViewBase*>(_View)->Invalidate();
        _Host->RunPendingPaint();
        _Host->AttachSurface(_Measure.get());
        return surface.GetCalls();
    }
    // Paints the view on surface as the window paints a frame.
    void PaintOn(QORDrawSurface& surface) {
        _Host->AttachSurface(&surface);
        static_cast<QORDrawView*>(_View)->Paint();
        _Host->AttachSurface(_Measure.get());
    }
    // A frame of width x height pixels into frame's kept picture, as the
    // window paints one: the parts Begin gives (whole, or what changed: the
    // areas in canvas units), on white, at the view's zoom, thin lines
    // and arrowheads blended by the surface. Gives the number of parts painted.
    int PaintFrame(QORCairoFrame& frame, int width, int height, bool whole,
                   const std::vector<cairo_rectangle_t>& areas = {}) {
        const double zoom = _View->GetZoom();
        const int parts = frame.Begin(width, height, zoom, _View->GetScrollX(), _View->GetScrollY(), whole, areas);
        if (parts == 0) return 0;
        cairo_t* cr = cairo_create(frame.Image());
        for (int i = 0; i < parts; ++i) {
            const cairo_rectangle_int_t& part = frame.Part(i);
            cairo_rectangle(cr, part.x, part.y, part.width, part.height);
        }
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_scale(cr, zoom, zoom);
        {
            QORCairoSurface surface(cr);
            surface.SetOwnBlending(true);
            PaintOn(surface);
        }
        cairo_destroy(cr);
        cairo_surface_flush(frame.Image());
        return parts;
    }
    // The node boxes one frame draws.
    int DrawnBoxes() { return static_cast<int>(CallsInFrame(QORSurfaceCall::BeginGroup).size()); }
    // The calls of one kind one frame makes, in order.
    std::vector<QORSurfaceCall> CallsInFrame(QORSurfaceCall::Kind kind) {
        std::vector<QORSurfaceCall> calls;
        for (const QORSurfaceCall& call : Paint()) {
            if (call.What == kind) calls.push_back(call);
        }
        return calls;
    }

    std::size_t Index(const std::string& name) const {
        const auto index = _Model->Store().FindByName(name);
        EXPECT_TRUE(index) << name;
        return index.value_or(0);
    }
    QORBaseUnknown_var Object(const std::string& name) {
        return QORBaseUnknown_var(_Model->ObjectAt(Index(name)).get());
    }
    // The shown node of the object, null when it is not shown.
    QORIMdgNode_var Node(const std::string& name) {
        QORListValQORBaseUnknown_var nodes;
        _Model->GetNodes(nodes);
        for (const auto& entry : nodes) {
            if (_Model->IndexOf(entry) == Index(name)) return QORIMdgNode_var(entry);
        }
        return QORIMdgNode_var();
    }
    // Where the object's box stands in the window now.
    std::optional<WindowBox> Box(const std::string& name) {
        const QORIMdgNode_var node = Node(name);
        QORMathPoint2D *p1 = nullptr, *p2 = nullptr, *p3 = nullptr;
        if (node) node->GetPoints(p1, p2, p3);
        if (!p1 || !p2) return std::nullopt;
        const double sx = _View->GetScrollX();
        const double sy = _View->GetScrollY();
        return WindowBox{p1->x - sx, p1->y - sy, p2->x - sx, p2->y - sy};
    }
    bool InWindow(const WindowBox& box) const {
        return box.x1 >= 0 && box.y1 >= 0 && box.x2 <= _View->GetWidth() && box.y2 <= _View->GetHeight();
    }
    std::string ActiveName() {
        const auto index = _Model->IndexOf(_Model->GetActiveObject());
        return index ? _Model->Store().Object(*index).lines.front() : "-";
    }

    QORHeadlessHost& Host() { return *_Host; }
    lumgraph::AppView& View() { return *_View; }
    lumgraph::AppModel& Model() { return *_Model; }
    lumgraph::AppController& Controller() { return *_Controller; }
    QORApplication& Application() { return _Application; }

private:
    QORManualClock _Clock;
    QORApplication _Application;
    lumgraph::AppModel_var _Model;
    lumgraph::AppView* _View;
    QORVar<lumgraph::AppController> _Controller;
    cairo_surface_t* _Image;
    cairo_t* _Context;
    std::unique_ptr<QORCairoSurface> _Measure;
    std::unique_ptr<QORHeadlessHost> _Host;
};

inline std::shared_ptr<const lumgraph::SourceGraph> Sample() {
    return std::make_shared<const lumgraph::SourceGraph>(lumgraph::LoadBuiltInSample());
}

// c has one incoming neighbour a and three outgoing ones, d, e and f, which
// the layered layout puts in a band in that order; d leads on to g, which
// depth 1 does not show.
inline std::shared_ptr<const lumgraph::SourceGraph> Fork() {
    return std::make_shared<const lumgraph::SourceGraph>(
        lumgraph::LoadDotText("digraph f { a -> c; c -> d; c -> e; c -> f; d -> g; }", "fork.gv"));
}

// The first line of the focused object's name, "-" without a focus.
inline std::string FocusName(ModuleWindow& window) {
    const QORBaseUnknown_var focused = static_cast<QORViewBase&>(window.View()).GetFocusedObject();
    if (!focused) return "-";
    const auto index = window.Model().IndexOf(focused);
    return index ? window.Model().Store().Object(*index).lines.front() : "?";
}

}  // namespace moduletest
