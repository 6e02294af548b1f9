/*
 * Turns the options of a view command into a window and runs it until it closes. The options and
 * the size are checked first, then the journal and the graph are loaded, and the display is tried
 * last, so that bad input is reported with or without a screen. The steps run inside Guarded, and
 * each failure found here leaves as a thrown exception, whose text becomes the message.
 */
#include "ViewCommand.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "ViewWindow.h"
#include "stores/NamedStores.h"
#include "sources/Sources.h"
#include "tool/Direction.h"
#include "tool/JournalCheck.h"
#include "tool/Picture.h"
#include "tool/ToolSupport.h"

namespace lumgraph {

namespace {

// The third conversion catches text after the height: "900x640" fills two values and passes,
// "900x640p" fills three and "900x" one, and both are refused.
void ParseSize(const std::string& text, int& width, int& height) {
    char rest = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &rest) != 2 || width < 100 || height < 100) {
        throw UsageError("--size " + text + ": give WIDTHxHEIGHT, each 100 or more, e.g. 900x640");
    }
}

}  // namespace

int RunView(const WindowOptions& options) {
    return Guarded([&] {
        CheckNeighbourhoodOptions(options.depth, options.layout, options.direction, options.limit);
        ViewWindow::Options window;
        ParseSize(options.size, window.width, window.height);
        window.depth = options.depth;
        window.limit = options.limit;
        window.forceDirected = options.layout == "force";
        window.animate = !options.noAnimation;
        window.record = options.record;
        window.trace = options.trace;
        window.snapshot = options.snapshot;
        // An empty name or one that starts with "@" is no path, so graphPath stays unset for it.
        const bool file = !options.graph.empty() && options.graph.front() != '@';
        window.graphName = file                         ? std::filesystem::path(options.graph).filename().string()
                           : options.graph == "@debian" ? "installed packages"
                           : options.graph == "@debian-archive" ? "apt's package lists"
                                                                : "sample";
        if (file) window.graphPath = options.graph;
        if (!options.replay.empty()) {
            QORJournal journal;
            std::string error;
            if (!journal.Load(options.replay, error)) throw UsageError("--replay " + error);
            window.replay = std::move(journal);
        }
        const std::shared_ptr<GraphStore> graph = OpenNamedStore(options.graph);
        const std::size_t start = StartObject(*graph, options.graph, options.active);
        window.direction = ViewDirection(options, *graph);
        // The journal is loaded before the graph but can be checked against its objects only once
        // the store is open.
        if (window.replay) CheckJournalObjects(*window.replay, "--replay " + options.replay, *graph, options.graph);
        const bool named = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
        // gtk_init_check gives false where gtk_init would end the process, so the hint below can
        // be given.
        if (!named || !gtk_init_check()) {
            throw UsageError("no display to open a window on; `lumgraph render` draws the graph to a file instead");
        }
        ViewWindow viewer(graph, start, window);
        if (viewer.Run() != 0) throw std::runtime_error("the journal or the snapshot could not be written");
    });
}

}  // namespace lumgraph
