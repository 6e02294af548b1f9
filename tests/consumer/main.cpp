// Runs the module headlessly, as an application would without a window:
// the view over the model, a host, a recording surface and an application
// whose clock moves only when told. Exits 0 when every node's first line and
// every link (its line and its arrowhead, in the model's colour) was drawn.

#include <cstdio>
#include <string>
#include <vector>

#include "ConsumerModule.h"
#include "QORApplication.h"
#include "QORBasicViewController.h"
#include "QORHeadlessHost.h"
#include "QORManualClock.h"
#include "QORRecordingSurface.h"

namespace {

const std::vector<std::string> kNames = {"Pump", "Valve", "Tank", "Sensor"};
const std::vector<std::pair<int, int>> kLinks = {{0, 1}, {1, 2}, {3, 1}};

std::vector<QORSurfaceCall> Paint(consumer::View& view, QORManualClock& clock, QORRecordingSurface& surface,
                                  const consumer::Model& model) {
    QORHeadlessHost host(view);
    host.AttachSurface(&surface);
    view.SetActiveObject(QORBaseUnknown_var(model.ObjectAt(1).get()), 0);
    view.DoLayout(0);
    clock.AdvanceBy(1000);  // past the seven animation frames
    host.RunIdle();
    // The window shows the whole canvas.
    host.SetWindowSize(static_cast<int>(view.GetVirtualWidth()), static_cast<int>(view.GetVirtualHeight()));
    host.SetScrollPosition(0.0f, 0.0f);
    surface.ClearCalls();
    static_cast<QORViewBase&>(view).Invalidate();
    host.RunPendingPaint();
    return surface.GetCalls();
}

int Count(const std::vector<QORSurfaceCall>& calls, QORSurfaceCall::Kind kind, std::uint32_t colour) {
    int count = 0;
    for (const QORSurfaceCall& call : calls) count += call.What == kind && call.Attributes.Colour == colour;
    return count;
}

}  // namespace

int main() {
    QORManualClock clock;
    QORApplication application(clock);
    auto model = consumer::Model_var::Adopt(new consumer::Model(kNames, kLinks));
    // The view draws nodes only with a controller: the base one selects and
    // highlights, which is all this module needs.
    auto controller = QORVar<QORBasicViewController>::Adopt(new QORBasicViewController);
    auto* view = new consumer::View;
    view->SetGraphModel(QORILumGraphViewModel_var(model.get()));
    view->SetGraphController(controller.get());
    QORRecordingSurface surface;
    const std::vector<QORSurfaceCall> calls = Paint(*view, clock, surface, *model);
    view->SetGraphController(nullptr);
    view->RequestDelayedDestruction();
    application.ProcessDelayedDestructions();

    int failures = 0;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const std::string line = consumer::FirstLine(*model->ObjectAt(i));
        bool drawn = false;
        for (const QORSurfaceCall& call : calls) {
            drawn |= call.What == QORSurfaceCall::DrawText && call.Text.Utf8() == line;
        }
        if (!drawn) {
            std::fprintf(stderr, "consumer: the first line \"%s\" was not drawn\n", line.c_str());
            ++failures;
        }
    }
    const int lines = Count(calls, QORSurfaceCall::DrawLines, consumer::kLinkColour);
    const int heads = Count(calls, QORSurfaceCall::FillPolygon, consumer::kLinkColour);
    if (lines < static_cast<int>(kLinks.size()) || heads < static_cast<int>(kLinks.size())) {
        std::fprintf(stderr, "consumer: %zu links, but %d lines and %d arrowheads in the link colour\n", kLinks.size(),
                     lines, heads);
        ++failures;
    }
    std::printf("consumer: %zu drawing calls, %d failures\n", calls.size(), failures);
    return failures == 0 ? 0 : 1;
}
