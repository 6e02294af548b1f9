#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <cairo.h>

#include "QORCairoExport.h"
#include "QORCairoSurface.h"
#include "QORHResult.h"
#include "QORSvgSurface.h"

// One picture written to one file: a PNG (ARGB32 image), an SVG or a PDF
// page of width x height pixels, filled with a background colour, drawn on
// through GetSurface(), then written by Finish(). PNG and PDF are drawn by a
// QORCairoSurface; an SVG by a QORSvgSurface, which keeps text as text and
// streams to the file as it is drawn. All three measure text alike.
//
// SVG sizes are in CSS pixels; a PDF page is width x height points (one
// pixel to the point). The file is opened by Open, at the exact path given,
// so an unwritable path fails there, before anything is drawn. Whenever
// writing fails, and when a document is destroyed before Finish, the file is
// removed (when it is a regular file): no broken file is left behind. Errors are an HRESULT and a
// message (GetError), never an exception.
class QOR_CAIRO_EXPORT QORCairoDocument {
public:
    // The file formats; FormatForPath picks one by extension.
    enum Format : int { Png = 1, Svg = 2, Pdf = 3 };

    // The format named by the path's extension (.png, .svg, .pdf, in any
    // case); false for another or none.
    static bool FormatForPath(const std::string& path, Format& format);

    QORCairoDocument() = default;
    ~QORCairoDocument();
    QORCairoDocument(const QORCairoDocument&) = delete;
    QORCairoDocument& operator=(const QORCairoDocument&) = delete;

    // background is 0xRRGGBBAA; the surface reports a dark background when
    // the colour's luminance is below one half. E_INVALIDARG for a size
    // below 1 or an unknown format, E_FAIL when the file cannot be written
    // or Cairo fails, or when the document was opened before.
    HRESULT Open(const std::string& path, Format format, int width, int height, std::uint32_t background);
    // Null until Open has succeeded and after Finish.
    QORDrawSurface* GetSurface() const {
        return _Svg ? static_cast<QORDrawSurface*>(_Svg.get()) : static_cast<QORDrawSurface*>(_Surface.get());
    }
    // Writes and closes the file. E_FAIL when nothing is open or writing fails.
    HRESULT Finish();
    // What went wrong last; empty while nothing did.
    const std::string& GetError() const { return _Error; }

private:
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length);
    HRESULT Fail(HRESULT rc, const std::string& message);
    void Close();

    Format _Format = Png;
    std::string _Path;
    std::FILE* _File = nullptr;
    int _WriteErrno = 0;
    cairo_surface_t* _Target = nullptr;
    std::unique_ptr<QORCairoSurface> _Surface;  // PNG and PDF
    std::unique_ptr<QORSvgSurface> _Svg;
    std::string _Error;
};
