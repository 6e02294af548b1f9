/*
 * Draws the host's whole canvas into a picture file through the WriteCanvasPicture overload that
 * takes the path first, and returns a UsageError's message instead of throwing it.
 */
#include "PictureExport.h"

#include "GtkViewHost.h"
#include "tool/Picture.h"
#include "tool/ToolSupport.h"

namespace lumgraph {

std::string WriteCanvasPicture(GtkViewHost& host, int canvasWidth, int canvasHeight, const std::string& path) {
    try {
        WriteCanvasPicture(path, canvasWidth, canvasHeight, host.Background(),
                           [&](QORDrawSurface& surface) { host.PaintWholeCanvas(surface); });
    } catch (const UsageError& e) {
        return e.what();
    }
    return std::string();
}

}  // namespace lumgraph
