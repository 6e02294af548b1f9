#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sources/SourceGraph.h"

class QORDrawSurface;

namespace lumgraph {

// Draws a canvas of width x height into the picture file path names by its
// extension (.png, .svg, .pdf) on the background colour (0xRRGGBBAA), through
// paint, written atomically (ToolSupport's ReplaceAtomically). Cairo's image
// surfaces stop at 32767 pixels a side, so a larger canvas is drawn scaled
// down to fit a PNG; SVG and PDF take any size. Gives the scale it drew at;
// throws UsageError naming path when the name or the writing fails.
double WriteCanvasPicture(const std::string& path, int width, int height, std::uint32_t background,
                          const std::function<void(QORDrawSurface&)>& paint);

// The object a view starts on: the one named (by id or first line; a
// UsageError with the closest names when there is none), else the sources'
// usual starting objects, else the first.
std::size_t StartObject(const SourceGraph& graph, const std::string& active);

// The depth, layout and limit a view of a neighbourhood is given: a
// UsageError naming the option when one is not one the tool takes.
void CheckNeighbourhoodOptions(int depth, const std::string& layout, int limit);

// A UsageError for a name that is not in the graph, with the closest names.
[[noreturn]] void ThrowUnknownName(const SourceGraph& graph, const std::string& name, const char* what);

}  // namespace lumgraph
