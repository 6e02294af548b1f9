/*
 * Writes a canvas to a picture file and settles what a view shows: its options, direction and
 * starting object. WriteCanvasPicture checks the name and size before it creates anything, then
 * paints into a temporary file that ReplaceAtomically moves into place. Bad input leaves these
 * functions as a UsageError carrying the whole message.
 */
#include "Picture.h"

#include "Direction.h"

#include <algorithm>
#include <string>

#include "QORCairoDocument.h"
#include "ToolSupport.h"

namespace lumgraph {

namespace {
// Cairo's image surfaces stop at 32767 pixels a side; past 2^28 pixels
// (1 GiB of ARGB32) a PNG is too large to make or to open anyway.
constexpr int kMaxPngSide = 32767;
// Long long, to match the product it is compared with.
constexpr long long kMaxPngPixels = 1LL << 28;
}  // namespace

void WriteCanvasPicture(const std::string& path, int width, int height, std::uint32_t background,
                        const std::function<void(QORDrawSurface&)>& paint) {
    QORCairoDocument::Format format;
    if (!QORCairoDocument::FormatForPath(path, format)) {
        throw UsageError(path + ": the name must end in .png, .svg or .pdf");
    }
    // An empty canvas still gives a picture of at least 1 x 1.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Both limits are needed: 20000 x 20000 passes the side limit but has 400,000,000 pixels, over
    // the 268,435,456 allowed.
    if (format == QORCairoDocument::Png &&
        (width > kMaxPngSide || height > kMaxPngSide || static_cast<long long>(width) * height > kMaxPngPixels)) {
        throw UsageError(path + ": the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels, too large for a PNG (at most " + std::to_string(kMaxPngSide) + " a side and " +
                         std::to_string(kMaxPngPixels) +
                         " pixels); write an SVG or PDF file instead, or show fewer neighbours (--limit, --depth)");
    }
    // An exception from this body, paint's included, makes ReplaceAtomically remove the temporary
    // file and leave path as it was.
    ReplaceAtomically(path, [&](const std::string& temporary) {
        QORCairoDocument document;
        // The format is passed along because the temporary name ends in .tmp and the process id,
        // not in the picture's extension.
        HRESULT rc = document.Open(temporary, format, width, height, background);
        if (SUCCEEDED(rc)) {
            paint(*document.GetSurface());
            rc = document.Finish();
        }
        // Names path, since the temporary name would mean nothing to the user.
        if (FAILED(rc)) throw UsageError(path + ": " + document.GetError());
    });
}

// The layout is compared exactly, so it must already be in lower case; main's option transform
// sees to that.
void CheckNeighbourhoodOptions(int depth, const std::string& layout, const std::string& direction, int limit) {
    if (depth < 0) throw UsageError("--depth must be 0 or more");
    if (limit < 0) throw UsageError("--limit must be 0 (all neighbours) or more");
    if (layout != "layered" && layout != "force") {
        throw UsageError("--layout must be \"layered\" or \"force\", not \"" + layout + "\"");
    }
    // Called just for its check; the result is dropped.
    DirectionOption(direction);
}

// Returns before graph.Direction() for the force layout, so the direction option has no effect
// there.
QORMdgDirection ViewDirection(const NeighbourhoodOptions& options, GraphStore& graph) {
    if (options.layout == "force") return QORMdgDirection::TopToBottom;
    return ChosenDirection(options.direction, graph.Direction(), options.graph);
}

void ThrowUnknownName(GraphStore& graph, const std::string& name, const char* what) {
    std::string message = std::string(what) + " \"" + name + "\" is not in the graph";
    const auto closest = graph.ClosestNames(name, 3);
    for (std::size_t i = 0; i < closest.size(); ++i) message += (i == 0 ? "; closest: \"" : ", \"") + closest[i] + "\"";
    throw UsageError(message);
}

std::size_t StartObject(GraphStore& graph, const std::string& graphName, const std::string& active) {
    if (!active.empty()) {
        if (const auto index = graph.FindByName(active)) return *index;
        ThrowUnknownName(graph, active, "--active");
    }
    // Tried in this order; a graph with neither name starts on index 0.
    for (const char* usual : {"Pump 12", "libc6"}) {
        if (const auto index = graph.FindByName(usual)) return *index;
    }
    if (graph.ObjectCount() == 0) throw UsageError(graphName + ": the graph has no objects to show");
    return 0;
}

}  // namespace lumgraph
