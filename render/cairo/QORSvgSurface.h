#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "QORCairoExport.h"
#include "QORCairoImageCache.h"
#include "QORCairoSurface.h"
#include "QORDrawSurface.h"

// A drawing surface that writes an SVG document of its own, one element per
// drawing call, as it is drawn: text stays text, in the font it was measured
// in, so that a name can be found, selected and copied.
//
// Everything draws as QORCairoSurface draws it (see there): the same
// attributes, the same pixel grid (rectangle edges on whole pixels, points
// at pixel centres, images at whole pixels), the same text metrics, which
// come from a QORCairoSurface on an image, so that a layout made for a PNG
// is the layout of the SVG. Text is a `<text>` element whose x is the left of
// the text's box and whose y is its baseline (the box's top plus Pango's
// baseline for that text); family and size are the Cairo surface's fonts.
// What draws nothing there (no line width, a zero alpha, too few points)
// writes nothing here.
//
// Text that is not valid UTF-8 is written with U+FFFD for the bad bytes, and
// so are the characters an XML file cannot hold (control characters other
// than tab, line feed and carriage return; U+FFFE and U+FFFF); the rest is
// escaped, so every string gives a well-formed file.
//
// Images are PNG data in the file. Images whose pixels are the same after
// the alpha cut-off are written once, in `<defs>`, and every drawing of them
// is a `<use>` of it, so a thousand nodes with the same icon hold it once.
//
// BeginGroup and EndGroup write `<g><title>...</title>` and `</g>`: browsers
// show the title as a tooltip of what the group draws, and find it.
//
// The document goes to the sink in order, in pieces of about 64 KiB, so a
// large picture is never held whole. Finish closes the groups left open and
// the document. Once the sink refuses a piece, or after Finish, every
// drawing call gives E_FAIL and writes nothing.
class QOR_CAIRO_EXPORT QORSvgSurface : public QORDrawSurface {
public:
    // Takes the bytes of the document in order; false when it could not.
    using Sink = std::function<bool(const char* data, std::size_t length)>;

    // The start of the document goes to sink at once: a picture of width x
    // height CSS pixels (each at least 1) filled with background (0xRRGGBBAA).
    QORSvgSurface(Sink sink, int width, int height, std::uint32_t background);
    ~QORSvgSurface() override;
    QORSvgSurface(const QORSvgSurface&) = delete;
    QORSvgSurface& operator=(const QORSvgSurface&) = delete;

    HRESULT SetGAS(const QORGraphicAttributeSet& attributes) override;
    HRESULT DrawImage(float x, float y, QORPixelImage* image, float factor) override;
    HRESULT DrawTextW(float x, float y, const QORUnicodeString& text, float size) override;
    HRESULT DrawRect(float x, float y, float width, float height) override;
    HRESULT FillRect(float x, float y, float width, float height) override;
    HRESULT DrawLines(const float* points, int count) override;
    HRESULT FillPolygon(const float* points, int count) override;
    // EndGroup gives E_FAIL when no group is open.
    HRESULT BeginGroup(const QORUnicodeString& title) override;
    HRESULT EndGroup() override;
    int IsDarkBackground() override { return _Measure->IsDarkBackground(); }

    float GetTextSize() override { return _Measure->GetTextSize(); }
    int GetTextFontIndex(float size) override { return _Measure->GetTextFontIndex(size); }
    float GetTextWidth(const QORUnicodeString& text, float size) override { return _Measure->GetTextWidth(text, size); }
    QORUnicodeString CropString(const QORUnicodeString& text, int font, float width) override {
        return _Measure->CropString(text, font, width);
    }

    // What IsDarkBackground answers from now on.
    void SetDarkBackground(int dark) { _Measure->SetDarkBackground(dark); }
    // As QORCairoSurface::SetDefaultFont; text drawn afterwards names the
    // new family.
    void SetDefaultFont(const std::string& family, double points) { _Measure->SetDefaultFont(family, points); }

    // Writes the end of the document and hands the rest to the sink. E_FAIL
    // when the sink refused any of it, or when the surface was finished before.
    HRESULT Finish();

private:
    HRESULT Usable() const { return _Open ? S_OK : E_FAIL; }
    bool Invisible() const { return (_Current.Colour & 0xFFu) == 0 || _Current.GetOpacity() == 0; }
    // Hands the buffer to the sink once it is large.
    HRESULT Written();
    void Flush();
    void Shape(const char* element, const float* points, int count);
    void Fill();
    void Stroke();
    // The id of the <image> in <defs> with those pixels, written first when new.
    int ImageId(cairo_surface_t* pixels);

    Sink _Sink;
    std::string _Buffer;
    bool _Open = true;
    bool _SinkFailed = false;
    int _Depth = 0;
    std::string _Family;  // the family the document's root names
    double _Pixels;       // the font size the document's root names
    // Each pixel image converted once while it is unchanged, and the id of
    // each conversion (held, so that no other surface takes its address),
    // so that a node background drawn 200,000 times costs one comparison.
    QORCairoImageCache _Converted;
    std::unordered_map<cairo_surface_t*, int> _IdOfConverted;
    cairo_surface_t* _MeasureImage;
    cairo_t* _MeasureContext;
    std::unique_ptr<QORCairoSurface> _Measure;
    QORGraphicAttributeSet _Current;
    std::unordered_map<std::string, int> _Images;  // pixel bytes and size -> id
};
