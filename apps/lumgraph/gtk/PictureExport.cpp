#include "PictureExport.h"

#include <algorithm>

#include "GtkViewHost.h"
#include "QORCairoDocument.h"
#include "tool/ToolSupport.h"

namespace lumgraph {

namespace {
// Cairo's image surfaces stop at 32767 pixels a side.
constexpr int kMaxPngSide = 32767;
}  // namespace

std::string WriteCanvasPicture(GtkViewHost& host, int canvasWidth, int canvasHeight, const std::string& path) {
    QORCairoDocument::Format format;
    if (!QORCairoDocument::FormatForPath(path, format)) return path + ": the name must end in .png, .svg or .pdf";
    const int width = std::max(canvasWidth, 1);
    const int height = std::max(canvasHeight, 1);
    const int side = std::max(width, height);
    const double scale = format == QORCairoDocument::Png && side > kMaxPngSide ? double(kMaxPngSide) / side : 1.0;
    try {
        ReplaceAtomically(path, [&](const std::string& temporary) {
            QORCairoDocument document;
            HRESULT rc = document.Open(temporary, format, std::max(1, int(width * scale)),
                                       std::max(1, int(height * scale)), host.Background());
            if (SUCCEEDED(rc)) {
                cairo_scale(document.GetSurface()->GetCairo(), scale, scale);
                host.PaintWholeCanvas(*document.GetSurface());
                rc = document.Finish();
            }
            if (FAILED(rc)) throw UsageError(path + ": " + document.GetError());
        });
    } catch (const UsageError& e) {
        return e.what();
    }
    return std::string();
}

}  // namespace lumgraph
