#pragma once

// The example module wired as the window wires it, in a headless 500 x 300
// window with a manual clock and the Pango text metrics, for tests that
// watch what single frames draw.

#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "QORApplication.h"
#include "QORCairoSurface.h"
#include "QORHeadlessHost.h"
#include "QORManualClock.h"
#include "QORRecordingSurface.h"
#include "module/AppController.h"
#include "module/AppModel.h"
#include "module/AppView.h"
#include "module/KindIcons.h"

namespace moduletest {

// The module wired as the window wires it, in a 500 x 300 window.
class Window {
public:
    explicit Window(std::shared_ptr<const lumgraph::SourceGraph> graph)
        : _Application(_Clock),
          _Model(lumgraph::AppModel_var::Adopt(new lumgraph::AppModel(std::move(graph), 1, 0))),
          _View(new lumgraph::AppView(nullptr, "module")),
          _Image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)),
          _Context(cairo_create(_Image)),
          _Measure(std::make_unique<QORCairoSurface>(_Context)) {
        lumgraph::RegisterKindIcons();
        _Controller = QORVar<lumgraph::AppController>::Adopt(new lumgraph::AppController(*_View, *_Model));
        _View->SetAppModel(*_Model);
        _View->SetGraphController(_Controller);
        _Host = std::make_unique<QORHeadlessHost>(*_View);
        _Host->AttachSurface(_Measure.get());
        _Host->SetWindowSize(500, 300);
    }
    ~Window() {
        _Host.reset();
        _View->SetGraphController(nullptr);
        _View->RequestDelayedDestruction();
        _Application.ProcessDelayedDestructions();
        _Measure.reset();
        cairo_destroy(_Context);
        cairo_surface_destroy(_Image);
    }

    // As the window's search does.
    void GoTo(const std::string& name) {
        const auto index = _Model->Graph().FindByName(name);
        ASSERT_TRUE(index);
        _View->GoTo(*index);
    }
    // The node boxes one frame draws.
    int DrawnBoxes() { return static_cast<int>(CallsInFrame(QORSurfaceCall::BeginGroup).size()); }
    // The calls of one kind one frame makes, in order.
    std::vector<QORSurfaceCall> CallsInFrame(QORSurfaceCall::Kind kind) {
        QORRecordingSurface surface;
        _Host->AttachSurface(&surface);
        static_cast<QORViewBase*>(_View)->Invalidate();
        _Host->RunPendingPaint();
        _Host->AttachSurface(_Measure.get());
        std::vector<QORSurfaceCall> calls;
        for (const QORSurfaceCall& call : surface.GetCalls()) {
            if (call.What == kind) calls.push_back(call);
        }
        return calls;
    }
    lumgraph::AppModel& Model() { return *_Model; }
    lumgraph::AppView& View() { return *_View; }
    QORHeadlessHost& Host() { return *_Host; }
    void Frame(int ms) {
        _Clock.AdvanceBy(ms);
        _Host->RunIdle();
    }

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

}  // namespace moduletest
