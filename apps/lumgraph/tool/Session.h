#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "QORApplication.h"
#include "QORCairoSurface.h"
#include "QORHeadlessHost.h"
#include "QORManualClock.h"
#include "module/AppController.h"
#include "module/AppModel.h"
#include "module/AppView.h"

namespace lumgraph {

// One headless run of the example module: the model over a loaded graph, the
// view with its controller, an application with a clock that the session
// moves itself (so animations run to their end at once), and a host whose
// window always shows the whole canvas.
class Session {
public:
    struct Options {
        int depth = 1;
        bool forceDirected = false;
        bool dark = false;
        int limit = AppModel::kDefaultLimit;
        // The layered layout's; the force-directed one has none.
        QORMdgDirection direction = QORMdgDirection::TopToBottom;
    };

    Session(std::shared_ptr<GraphStore> store, const Options& options);
    // Over a graph read whole into memory.
    Session(std::shared_ptr<const SourceGraph> graph, const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Makes the object at index active, as the application does at start.
    void Activate(std::size_t index);
    // Clicks the middle of the object's box, as a user would; false when the
    // object is not shown.
    bool Click(std::size_t index);
    // Clicks the canvas point (x, y) (the window shows the whole canvas).
    void ClickAt(float x, float y);
    // Plays a journal's clicks and tooltips back into the view.
    int Replay(const QORJournal& journal);
    void StartRecording() { _Application.StartRecording(); }
    const QORJournal& Journal() { return _Application.GetJournal(); }

    // Draws the whole canvas on surface; gives the canvas size.
    void Paint(QORDrawSurface& surface);
    int CanvasWidth() const;
    int CanvasHeight() const;
    std::uint32_t Background() const { return _Dark ? 0x1E2328FFu : 0xFFFFFFFFu; }
    AppModel& Model() { return *_Model; }

    // Lets the animation and any pending work (a layout after a change)
    // finish, then shows the whole canvas in the window.
    void Settle();

private:

    bool _Dark;
    QORManualClock _Clock;
    QORApplication _Application;
    AppModel_var _Model;
    AppView* _View;
    QORVar<AppController> _Controller;
    std::unique_ptr<QORHeadlessHost> _Host;
    // Text metrics for layouts, from a 1 x 1 image: the same Pango fonts as
    // every output format.
    cairo_surface_t* _MeasureImage;
    cairo_t* _MeasureContext;
    std::unique_ptr<QORCairoSurface> _Measure;
};

}  // namespace lumgraph
