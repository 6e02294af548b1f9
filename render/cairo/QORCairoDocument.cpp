/*
 * Opens a file, hands out a surface to draw on, and turns the drawing into PNG, SVG or PDF bytes.
 * Open builds either _Svg, or _Target with a _Surface over it; their bytes reach the file through
 * Write, which keeps the errno of a failure for Finish to report. A non-null _File marks the
 * document as open: the destructor and Fail go by it when they remove an unfinished file, and a
 * successful Finish clears it so that the file stays.
 */
#include "QORCairoDocument.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <cairo-pdf.h>

namespace {

// Only a file of our own making goes: never a device such as /dev/stdout.
void RemoveFile(const std::string& path) {
    // The error_code overloads do not throw on a file system error, which matters because the
    // destructor comes through here.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
}

// Lowers the text's letters but not the suffix's, so the suffix must be given in lower case:
// "a.PNG" ends with ".png".
bool EndsWith(const std::string& text, const char* suffix) {
    const std::size_t length = std::strlen(suffix);
    if (text.size() < length) return false;
    return std::equal(text.end() - static_cast<std::ptrdiff_t>(length), text.end(), suffix,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Rec. 709 luma of the colour, 0 to 1.
bool IsDark(std::uint32_t rgba) {
    // Alpha plays no part. The weights add up to 1, so grey 0x7F gives 127 / 255 = 0.498, dark,
    // and grey 0x80 gives 0.502, not dark.
    const double luma =
        (0.2126 * (rgba >> 24) + 0.7152 * ((rgba >> 16) & 0xFFu) + 0.0722 * ((rgba >> 8) & 0xFFu)) / 255.0;
    return luma < 0.5;
}

}  // namespace

bool QORCairoDocument::FormatForPath(const std::string& path, Format& format) {
    if (EndsWith(path, ".png"))
        format = Png;
    else if (EndsWith(path, ".svg"))
        format = Svg;
    else if (EndsWith(path, ".pdf"))
        format = Pdf;
    else
        return false;
    return true;
}

QORCairoDocument::~QORCairoDocument() {
    if (_File) {
        Close();
        RemoveFile(_Path);
    }
}

cairo_status_t QORCairoDocument::Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* document = static_cast<QORCairoDocument*>(closure);
    if (std::fwrite(data, 1, length, document->_File) == length) return CAIRO_STATUS_SUCCESS;
    document->_WriteErrno = errno;
    return CAIRO_STATUS_WRITE_ERROR;
}

HRESULT QORCairoDocument::Fail(HRESULT rc, const std::string& message) {
    _Error = message;
    if (_File) {
        Close();
        RemoveFile(_Path);
    }
    return rc;
}

// The order matters: _Surface lets go of its context on _Target first, and destroying a PDF target
// can still send bytes through Write, which needs _File open. So the file is closed last.
void QORCairoDocument::Close() {
    _Surface.reset();
    _Svg.reset();
    if (_Target) {
        cairo_surface_destroy(_Target);
        _Target = nullptr;
    }
    if (_File) {
        std::fclose(_File);
        _File = nullptr;
    }
}

HRESULT QORCairoDocument::Open(const std::string& path, Format format, int width, int height,
                               std::uint32_t background) {
    // Not through Fail, which would close and delete the file of the document that is still open.
    if (_File) {
        _Error = "the document is already open";
        return E_FAIL;
    }
    // Checked before fopen, whose "wb" would empty a file already at the path.
    if (width < 1 || height < 1) return Fail(E_INVALIDARG, "the picture must be at least 1 x 1 pixels");
    if (format != Png && format != Svg && format != Pdf) return Fail(E_INVALIDARG, "unknown picture format");
    _Path = path;
    _Format = format;
    _WriteErrno = 0;
    _File = std::fopen(path.c_str(), "wb");
    if (!_File) return Fail(E_FAIL, "cannot write '" + path + "': " + std::strerror(errno));

    if (format == Svg) {
        const auto sink = [this](const char* data, std::size_t length) {
            return Write(this, reinterpret_cast<const unsigned char*>(data), static_cast<unsigned int>(length)) ==
                   CAIRO_STATUS_SUCCESS;
        };
        _Svg = std::make_unique<QORSvgSurface>(sink, width, height, background);
        _Svg->SetDarkBackground(IsDark(background) ? 1 : 0);
        return S_OK;
    }
    if (format == Png) {
        _Target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    } else {
        _Target = cairo_pdf_surface_create_for_stream(&Write, this, width, height);
    }
    // Cairo reports a failed creation through the surface's status, not a null pointer; Fail then
    // destroys that surface and removes the new file.
    if (const cairo_status_t status = cairo_surface_status(_Target); status != CAIRO_STATUS_SUCCESS) {
        return Fail(E_FAIL, "cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
                                " picture: " + cairo_status_to_string(status));
    }
    cairo_t* cr = cairo_create(_Target);
    cairo_set_source_rgba(cr, (background >> 24) / 255.0, ((background >> 16) & 0xFFu) / 255.0,
                          ((background >> 8) & 0xFFu) / 255.0, (background & 0xFFu) / 255.0);
    // SOURCE stores the background with its alpha as it is. OVER must be back before drawing
    // starts, or a translucent shape would replace what lies under it instead of blending.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    _Surface = std::make_unique<QORCairoSurface>(cr);
    cairo_destroy(cr);
    _Surface->SetDarkBackground(IsDark(background) ? 1 : 0);
    return S_OK;
}

HRESULT QORCairoDocument::Finish() {
    if (!_File) return Fail(E_FAIL, "the document is not open");
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    if (_Svg) {
        // The sink refuses only when writing failed.
        if (FAILED(_Svg->Finish())) status = CAIRO_STATUS_WRITE_ERROR;
        _Svg.reset();
    } else {
        // A context in error ignores further drawing, so the picture would be incomplete; this is
        // asked while _Surface still holds the context.
        const cairo_status_t drawing = cairo_status(_Surface->GetCairo());
        if (drawing != CAIRO_STATUS_SUCCESS) {
            return Fail(E_FAIL, "drawing failed: " + std::string(cairo_status_to_string(drawing)));
        }
        _Surface.reset();
        if (_Format == Png) {
            cairo_surface_flush(_Target);
            status = cairo_surface_write_to_png_stream(_Target, &Write, this);
        } else {
            // Finishing writes the rest of the PDF through Write, so the status is read after it
            // and before the surface is destroyed.
            cairo_surface_finish(_Target);
            status = cairo_surface_status(_Target);
        }
        cairo_surface_destroy(_Target);
        _Target = nullptr;
    }
    // A write that failed inside a buffered stream shows only in its error
    // flag: a later flush of the emptied buffer succeeds.
    const bool flushed = std::fflush(_File) == 0 && !std::ferror(_File);
    // An errno kept by Write is the earlier cause and is not overwritten.
    if (!flushed && _WriteErrno == 0) _WriteErrno = errno;
    if (status != CAIRO_STATUS_SUCCESS || !flushed || _WriteErrno != 0) {
        const std::string why = _WriteErrno != 0 ? std::strerror(_WriteErrno) : cairo_status_to_string(status);
        return Fail(E_FAIL, "cannot write '" + _Path + "': " + why);
    }
    const bool closed = std::fclose(_File) == 0;
    // The stream is gone even when fclose fails. With _File null, Fail would no longer remove the
    // file, so the failure below does it itself.
    _File = nullptr;
    if (!closed) {
        _Error = "cannot write '" + _Path + "': " + std::strerror(errno);
        RemoveFile(_Path);
        return E_FAIL;
    }
    return S_OK;
}
