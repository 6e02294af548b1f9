/*
 * Runs the two commands that draw a neighbourhood into a picture file. Both open a session on the
 * graph with its starting object active, change what it shows, by named clicks or by a journal's
 * entries, and then paint it to the output. Problems are thrown as exceptions inside Guarded,
 * whose result is the exit status.
 */
#include "Commands.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "Direction.h"
#include "JournalCheck.h"
#include "QORCairoDocument.h"
#include "Picture.h"
#include "Session.h"
#include "stores/NamedStores.h"
#include "ToolSupport.h"
#include "sources/Sources.h"

namespace lumgraph {

namespace {

// The reference to the option in what goes into the error, so the user sees which name was wrong.
// ThrowUnknownName must not return, as no index follows it.
std::size_t FindObject(GraphStore& graph, const std::string& name, const char* what) {
    if (const auto index = graph.FindByName(name)) return *index;
    ThrowUnknownName(graph, name, what);
}

std::unique_ptr<Session> OpenSession(const ViewOptions& options) {
    // The options and the output's ending are checked before the graph is opened, so a mistyped
    // option costs no loading.
    CheckNeighbourhoodOptions(options.depth, options.layout, options.direction, options.limit);
    QORCairoDocument::Format format;
    if (!QORCairoDocument::FormatForPath(options.output, format)) {
        throw UsageError("-o " + options.output + ": the name must end in .png, .svg or .pdf");
    }
    const std::shared_ptr<GraphStore> graph = OpenNamedStore(options.graph);
    // The starting object and the direction both need the opened graph: the first is looked up in
    // it, and the second may depend on it.
    const std::size_t start = StartObject(*graph, options.graph, options.active);
    const QORMdgDirection direction = ViewDirection(options, *graph);
    auto session = std::make_unique<Session>(
        graph, Session::Options{options.depth, options.layout == "force", options.dark, options.limit, direction});
    session->Activate(start);
    return session;
}

void WritePicture(Session& session, const std::string& output) {
    try {
        // A UsageError from the drawing gets -o put before it, to point at the option at fault;
        // other exceptions pass through unchanged.
        WriteCanvasPicture(output, session.CanvasWidth(), session.CanvasHeight(), session.Background(),
                           [&](QORDrawSurface& surface) { session.Paint(surface); });
    } catch (const UsageError& e) {
        throw UsageError(std::string("-o ") + e.what());
    }
}

std::string Described(Session& session) {
    return std::to_string(session.CanvasWidth()) + " x " + std::to_string(session.CanvasHeight());
}

}  // namespace

int RunRender(const RenderOptions& options) {
    return Guarded([&] {
        const std::unique_ptr<Session> session = OpenSession(options);
        // Recording starts after OpenSession has activated the starting object, so the journal
        // covers the clicks alone. A replay activates its own start in the same way.
        if (!options.record.empty()) session->StartRecording();
        for (const std::string& name : options.clicks) {
            const std::size_t index = FindObject(session->Model().Store(), name, "--click");
            // FindObject proves only that the graph holds the object; Click gives false when the
            // picture does not show it at that moment, so the order of the clicks matters.
            if (!session->Click(index)) throw UsageError("--click \"" + name + "\": the object is not shown");
        }
        if (!options.record.empty()) {
            std::string error;
            if (!session->Journal().Save(options.record, error)) throw UsageError("--record " + error);
        }
        WritePicture(*session, options.output);
        std::cout << "lumgraph: wrote " << options.output << " (" << Described(*session) << ")\n";
    });
}

int RunReplay(const ReplayOptions& options) {
    return Guarded([&] {
        QORJournal journal;
        std::string error;
        // Loaded before the session is opened, so an unreadable journal is reported without
        // opening the graph.
        if (!journal.Load(options.journal, error)) throw UsageError(error);
        const std::unique_ptr<Session> session = OpenSession(options);
        // Must come before Replay, so that an entry on an unknown object stops the command before
        // any entry is played.
        CheckJournalObjects(journal, options.journal, session->Model().Store(), options.graph);
        const int played = session->Replay(journal);
        WritePicture(*session, options.output);
        std::cout << "lumgraph: replayed " << played << " of " << journal.Size() << " entries, wrote " << options.output
                  << " (" << Described(*session) << ")\n";
    });
}

}  // namespace lumgraph
