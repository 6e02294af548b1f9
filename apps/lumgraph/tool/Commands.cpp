#include "Commands.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "QORCairoDocument.h"
#include "Session.h"
#include "ToolSupport.h"
#include "sources/Sources.h"

namespace lumgraph {

namespace {

std::size_t FindObject(const SourceGraph& graph, const std::string& name, const char* what) {
    if (const auto index = graph.FindByName(name)) return *index;
    std::string message = std::string(what) + " \"" + name + "\" is not in the graph";
    const auto closest = graph.ClosestNames(name, 3);
    for (std::size_t i = 0; i < closest.size(); ++i) message += (i == 0 ? "; closest: \"" : ", \"") + closest[i] + "\"";
    throw UsageError(message);
}

std::size_t StartObject(const SourceGraph& graph, const ViewOptions& options) {
    if (!options.active.empty()) return FindObject(graph, options.active, "--active");
    for (const char* usual : {"Pump 12", "libc6"}) {
        if (const auto index = graph.FindByName(usual)) return *index;
    }
    if (graph.Objects().empty()) throw UsageError("the graph has no objects to show");
    return 0;
}

std::unique_ptr<Session> OpenSession(const ViewOptions& options) {
    if (options.depth < 0) throw UsageError("--depth must be 0 or more");
    if (options.layout != "layered" && options.layout != "force") {
        throw UsageError("--layout must be \"layered\" or \"force\", not \"" + options.layout + "\"");
    }
    QORCairoDocument::Format format;
    if (!QORCairoDocument::FormatForPath(options.output, format)) {
        throw UsageError("-o " + options.output + ": the name must end in .png, .svg or .pdf");
    }
    auto graph = std::make_shared<const SourceGraph>(LoadNamedGraph(options.graph));
    const std::size_t start = StartObject(*graph, options);
    auto session = std::make_unique<Session>(
        graph, Session::Options{options.depth, options.layout == "force", options.dark});
    session->Activate(start);
    return session;
}

// Cairo's image surfaces stop at 32767 pixels a side; a larger canvas is
// drawn scaled down to fit a PNG (SVG and PDF take any size).
constexpr int kMaxPngSide = 32767;

// Draws into a temporary file beside the output and renames it into place,
// so a failure never leaves a partial picture under the output's name. Gives
// the scale the picture was drawn at.
double WritePicture(Session& session, const std::string& output) {
    QORCairoDocument::Format format;
    QORCairoDocument::FormatForPath(output, format);
    const int width = std::max(session.CanvasWidth(), 1);
    const int height = std::max(session.CanvasHeight(), 1);
    const int side = std::max(width, height);
    const double scale = format == QORCairoDocument::Png && side > kMaxPngSide ? double(kMaxPngSide) / side : 1.0;
    ReplaceAtomically(output, [&](const std::string& temporary) {
        QORCairoDocument document;
        HRESULT rc = document.Open(temporary, format, std::max(1, int(width * scale)), std::max(1, int(height * scale)),
                                   session.Background());
        if (SUCCEEDED(rc)) {
            cairo_scale(document.GetSurface()->GetCairo(), scale, scale);
            session.Paint(*document.GetSurface());
            rc = document.Finish();
        }
        if (FAILED(rc)) throw UsageError("-o " + output + ": " + document.GetError());
    });
    return scale;
}

std::string Described(Session& session, double scale) {
    std::string text = std::to_string(session.CanvasWidth()) + " x " + std::to_string(session.CanvasHeight());
    if (scale < 1.0) text += ", scaled by " + std::to_string(scale) + " to fit a PNG";
    return text;
}

}  // namespace

int RunRender(const RenderOptions& options) {
    return Guarded([&] {
        const std::unique_ptr<Session> session = OpenSession(options);
        if (!options.record.empty()) session->StartRecording();
        for (const std::string& name : options.clicks) {
            const std::size_t index = FindObject(session->Model().Graph(), name, "--click");
            if (!session->Click(index)) throw UsageError("--click \"" + name + "\": the object is not shown");
        }
        if (!options.record.empty()) {
            std::string error;
            if (!session->Journal().Save(options.record, error)) throw UsageError("--record " + options.record + ": " + error);
        }
        const double scale = WritePicture(*session, options.output);
        std::cout << "lumgraph: wrote " << options.output << " (" << Described(*session, scale) << ")\n";
    });
}

int RunReplay(const ReplayOptions& options) {
    return Guarded([&] {
        QORJournal journal;
        std::string error;
        if (!journal.Load(options.journal, error)) throw UsageError(options.journal + ": " + error);
        const std::unique_ptr<Session> session = OpenSession(options);
        const int played = session->Replay(journal);
        const double scale = WritePicture(*session, options.output);
        std::cout << "lumgraph: replayed " << played << " of " << journal.Size() << " entries, wrote "
                  << options.output << " (" << Described(*session, scale) << ")\n";
    });
}

}  // namespace lumgraph
