#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Commands.h"
#include "QORMdgDirection.h"
#include "sources/GraphStore.h"

class QORDrawSurface;

namespace lumgraph {

// Draws a canvas of width x height pixels into the picture file path names
// by its extension, on the background colour (0xRRGGBBAA), through paint,
// written atomically (ToolSupport's ReplaceAtomically). Always at scale 1:
// an SVG (text kept as text, nodes as titled groups where the view makes
// them) or a PDF takes any size; a PNG at most 32767 pixels a side and 2^28
// pixels, and a larger canvas is a UsageError naming its size, with nothing
// written. Throws UsageError naming path when the name or the writing fails.
void WriteCanvasPicture(const std::string& path, int width, int height, std::uint32_t background,
                        const std::function<void(QORDrawSurface&)>& paint);

// The object a view of graph (loaded from graphName) starts on: the one
// named (by id or first line; a UsageError with the closest names when there
// is none), else the sources' usual starting objects, else the first; a
// UsageError naming graphName when there are no objects.
std::size_t StartObject(GraphStore& graph, const std::string& graphName, const std::string& active);

// The depth, layout, direction and limit a view of a neighbourhood is given: a
// UsageError naming the option when one is not one the tool takes.
void CheckNeighbourhoodOptions(int depth, const std::string& layout, const std::string& direction, int limit);

// The direction the layered layout of a view runs in (ChosenDirection); the
// force-directed layout has none, and reads no rankdir.
QORMdgDirection ViewDirection(const NeighbourhoodOptions& options, GraphStore& graph);

// A UsageError for a name that is not in the graph, with the closest names.
[[noreturn]] void ThrowUnknownName(GraphStore& graph, const std::string& name, const char* what);

}  // namespace lumgraph
