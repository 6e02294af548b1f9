/*
 * Runs the view, its controller and the model without a window, on a clock moved by hand. The
 * public actions go through Settle, which finishes layout and animation and fits the window to the
 * canvas, so positions are final before the next step reads them. Between paints the host holds a
 * surface that measures text but draws nothing; Paint swaps the caller's surface in for one pass.
 */
#include "Session.h"

#include "sources/MemoryStore.h"

#include "QORJournalReplayer.h"
#include "module/KindIcons.h"

namespace lumgraph {

namespace {
// Long enough for the seven animation frames, 60 ms apart.
constexpr int kSettleMs = 1000;

// Measures text as the pictures do and draws nothing: the host paints
// whenever the view asks, and only the pictures written are ever seen.
class MeasuringSurface : public QORCairoSurface {
public:
    using QORCairoSurface::QORCairoSurface;
    // The drawing calls below report success, so the view carries on as if it had painted.
    HRESULT DrawImage(float, float, QORPixelImage*, float) override { return S_OK; }
    HRESULT DrawTextW(float, float, const QORUnicodeString&, float) override { return S_OK; }
    HRESULT DrawRect(float, float, float, float) override { return S_OK; }
    HRESULT FillRect(float, float, float, float) override { return S_OK; }
    HRESULT DrawLines(const float*, int) override { return S_OK; }
    HRESULT FillPolygon(const float*, int) override { return S_OK; }
};
}  // namespace

Session::Session(std::shared_ptr<const SourceGraph> graph, const Options& options)
    : Session(std::make_shared<MemoryStore>(std::move(graph), std::string()), options) {}

// Members initialise in the order the header declares them: the clock must exist before the
// application that refers to it, and the image before its context and the measuring surface.
Session::Session(std::shared_ptr<GraphStore> store, const Options& options)
    : _Dark(options.dark),
      _Application(_Clock),
      _Model(AppModel_var::Adopt(new AppModel(std::move(store), options.depth, options.limit))),
      _View(new AppView(nullptr, "lumgraph")),
      _MeasureImage(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)),
      _MeasureContext(cairo_create(_MeasureImage)),
      _Measure(std::make_unique<MeasuringSurface>(_MeasureContext)) {
    RegisterKindIcons();
    _Model->SetDarkTheme(_Dark);
    _Model->SetLayoutAlgorithm(options.forceDirected ? QORILumGraphViewModel::ForceDirectedLayout
                                                     : QORILumGraphViewModel::LayeredLayout);
    _Model->SetLayoutDirection(options.direction);
    _Measure->SetDarkBackground(_Dark ? 1 : 0);
    _Controller = QORVar<AppController>::Adopt(new AppController(*_View, *_Model));
    _View->SetAppModel(*_Model);
    _View->SetGraphController(_Controller);
    // The host comes last, once the view has its model and controller, and gets the measuring
    // surface at once so that layouts can size text.
    _Host = std::make_unique<QORHeadlessHost>(*_View);
    _Host->AttachSurface(_Measure.get());
}

Session::~Session() {
    // The host goes first because it refers to both the view and the measuring surface.
    _Host.reset();
    _View->SetGraphController(nullptr);
    // The view is not deleted here but queued, and the next call carries that out while the
    // application, model and controller still exist.
    _View->RequestDelayedDestruction();
    _Application.ProcessDelayedDestructions();
    // Cairo objects go in reverse order of creation: surface, context, image.
    _Measure.reset();
    cairo_destroy(_MeasureContext);
    cairo_surface_destroy(_MeasureImage);
}

void Session::Activate(std::size_t index) {
    // As the window does: the view lays the new neighbourhood out, moves it
    // to the margins and brings the node in.
    _View->GoTo(index);
    Settle();
}

bool Session::Click(std::size_t index) {
    // A pending layout could still move the box, so it is finished before the points are read.
    Settle();
    QORListValQORBaseUnknown_var nodes;
    _Model->GetNodes(nodes);
    for (const auto& entry : nodes) {
        const QORIMdgNode_var node(entry);
        // Entries that are not nodes, or that stand for another object, are passed over.
        if (!node || _Model->IndexOf(entry) != index) continue;
        QORMathPoint2D* p1 = nullptr;
        QORMathPoint2D* p2 = nullptr;
        QORMathPoint2D* p3 = nullptr;
        node->GetPoints(p1, p2, p3);
        if (!p1 || !p2) return false;
        // The midpoint of the two points: (10, 20) and (110, 60) give a click at (60, 40).
        ClickAt(static_cast<float>((p1->x + p2->x) / 2), static_cast<float>((p1->y + p2->y) / 2));
        return true;
    }
    return false;
}

void Session::ClickAt(float x, float y) {
    Settle();
    // Canvas coordinates serve as window coordinates because Settle leaves the scroll position at
    // (0, 0).
    _Host->Click(x, y);
    Settle();
}

int Session::Replay(const QORJournal& journal) {
    Settle();
    _Controller->SetReplaying(true);
    QORJournalReplayer replayer(*_View);
    int played = 0;
    for (const QORJournalEntry& entry : journal.GetEntries()) {
        // Counts just the entries the view accepted; a failed one does not stop the rest. Settling
        // after each lets the next entry meet the layout the last one produced.
        if (SUCCEEDED(replayer.ReplayEntry(entry))) ++played;
        Settle();
    }
    _Controller->SetReplaying(false);
    return played;
}

void Session::Settle() {
    // The order matters: layout starts the movement, the clock runs past its end (seven frames of
    // 60 ms take 420 of the 1000 ms), idle work follows, and then the canvas size is read for the
    // window.
    _View->DoLayout(0);
    _Clock.AdvanceBy(kSettleMs);
    _Host->RunIdle();
    _Host->SetWindowSize(CanvasWidth(), CanvasHeight());
    _Host->SetScrollPosition(0.0f, 0.0f);
}

int Session::CanvasWidth() const { return static_cast<int>(_View->GetVirtualWidth()); }
int Session::CanvasHeight() const { return static_cast<int>(_View->GetVirtualHeight()); }

void Session::Paint(QORDrawSurface& surface) {
    Settle();
    _Host->AttachSurface(&surface);
    // Marks the view for repainting, so that the pending paint has something to draw on the new
    // surface.
    static_cast<QORViewBase*>(_View)->Invalidate();
    _Host->RunPendingPaint();
    // The caller owns surface and may destroy it after this call, so the host must not keep it.
    _Host->AttachSurface(_Measure.get());
}

}  // namespace lumgraph
