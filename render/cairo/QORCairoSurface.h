#pragma once

#include <memory>
#include <vector>
#include <string>
#include <unordered_map>

#include <cairo.h>
#include <pango/pango.h>

#include "QORCairoExport.h"
#include "QORCairoFontTable.h"
#include "QORCairoImageCache.h"
#include "QORDrawSurface.h"

namespace qor::raster {
class Ink;
class LineBatch;
class PolygonCoverage;
struct Pixels;
}  // namespace qor::raster

// A drawing surface that draws for real on a cairo_t, with text laid out and
// measured by Pango. One unit of the cairo context's user space is one window
// pixel.
//
// Attributes (QORGraphicAttributeSet): the colour with its alpha times the
// opacity for lines, fills and text; the opacity alone for images. Lines (and
// rectangle frames) are the word's width in quarter pixels, dashed with dash
// and gap both the dash length when it is not 0; a width of 0 draws no line.
// Text is drawn in the word's font weight, and measured in it too.
//
// Pixel grid: rectangles take their edges to the nearest whole pixel, so
// FillRect(x, y, w, h) with whole numbers covers exactly the pixels
// [x, x + w) x [y, y + h), and DrawRect with the same values frames the
// inside of those pixels (a 1-pixel frame covers the outermost row and column
// of them, never a blur over two). Points of DrawLines and FillPolygon name
// pixels: the point (x, y) is the centre of pixel (x, y), so a 1-pixel line
// from (10, 0) to (10, 20) covers pixel column 10 exactly and an arrowhead
// drawn at the line's end sits on it. Images go to the nearest whole pixel
// so that icons stay sharp.
//
// Text: see QORCairoFontTable for sizes and font indices. Text is laid out as
// one line (a line break is shown, not followed), with Pango's logical
// rectangle as its box: its top-left corner is placed at (x, y), its width is
// GetTextWidth. Metrics are the same on every target (image, SVG, PDF):
// metrics hinting is off and the resolution is fixed at 96 dpi. Text that is
// not valid UTF-8 is drawn and measured with U+FFFD for the bad bytes.
//
// Metrics are in user space and the same whatever the cairo context's
// transformation: a host that zooms scales the context and gets the layout
// of its actual size, with glyphs drawn at the size they show. The pixel
// grid above is that of user space.
class QOR_CAIRO_EXPORT QORCairoSurface : public QORDrawSurface {
public:
    // Takes a reference of its own on cr.
    explicit QORCairoSurface(cairo_t* cr);
    ~QORCairoSurface() override;
    QORCairoSurface(const QORCairoSurface&) = delete;
    QORCairoSurface& operator=(const QORCairoSurface&) = delete;

    HRESULT SetGAS(const QORGraphicAttributeSet& attributes) override;
    // factor is an alpha cut-off in [0, 1]: pixels whose alpha is below
    // factor x 255 are left out, the others are composited with their own
    // alpha times the opacity. E_POINTER for a null image.
    HRESULT DrawImage(float x, float y, QORPixelImage* image, float factor) override;
    // size is a line height in pixels, 0 or less for the default font.
    HRESULT DrawTextW(float x, float y, const QORUnicodeString& text, float size) override;
    HRESULT DrawRect(float x, float y, float width, float height) override;
    HRESULT FillRect(float x, float y, float width, float height) override;
    // Fewer than two points (three for a polygon) draw nothing.
    // E_INVALIDARG for a negative count or null points.
    HRESULT DrawLines(const float* points, int count) override;
    HRESULT FillPolygon(const float* points, int count) override;
    // Cairo's clip extents in user coordinates.
    bool GetClipBox(float& x1, float& y1, float& x2, float& y2) override;
    int IsDarkBackground() override { return _Dark; }

    float GetTextSize() override;
    int GetTextFontIndex(float size) override;
    float GetTextWidth(const QORUnicodeString& text, float size) override;
    // Whole grapheme clusters only (a letter keeps its accents): the text
    // when it fits; otherwise its longest prefix that fits together with
    // "…", plus "…"; the empty string when not even "…" fits.
    QORUnicodeString CropString(const QORUnicodeString& text, int font, float width) override;

    //@{
    // For a target that lays text out itself (an SVG file), the font that
    // DrawTextW draws text of that size in: its size in pixels, and the
    // distance from the top of the text's box down to its baseline, in the
    // weight in force (a line of fallback glyphs may sit lower).
    double GetFontPixelSize(float size);
    float GetTextBaseline(const QORUnicodeString& text, float size);
    //@}

    // What IsDarkBackground answers from now on.
    void SetDarkBackground(int dark) { _Dark = dark; }
    //@{
    // The family and size in points of the default font ("DejaVu Sans", 9).
    // A points value of 0 or less, or an empty family, keeps the current one.
    void SetDefaultFont(const std::string& family, double points);
    const std::string& GetFontFamily() const { return _Fonts.GetFamily(); }
    double GetFontPoints() const { return _Fonts.GetPoints(); }
    //@}

    // Whether the surface blends into the image itself, instead of through
    // cairo's rasteriser, what a window that redraws a hub's fan of long
    // links and their arrowheads draws most: DrawLines' solid lines up to
    // three device pixels wide, and FillPolygon's convex polygons of up to
    // eight points and 64 device pixels across. Only onto an image of no
    // device scale, unrotated, scaled alike both ways, in a clip of whole
    // pixels. The antialiasing differs a little (a fill's pixel gets the
    // exact area it covers, where cairo samples 15 rows a pixel). Off by
    // default, so pictures keep cairo's pixels.
    void SetOwnBlending(bool own) { _OwnBlending = own; }

    // Finishes in the target what was drawn so far: the surface keeps thin
    // lines it blends itself waiting until something else is drawn, or
    // until it goes. For a caller that reads the target meanwhile.
    void Flush() { FlushLines(); }

    // The context drawn on.
    cairo_t* GetCairo() const { return _Cairo; }

private:
    // Whether user units map to a whole number of device pixels each, unrotated.
    bool WholeDeviceScale() const;
    // Readies the layout with text in the font of index and the weight in force.
    void Prepare(const QORUnicodeString& text, int index);
    int FontWeight() const;
    float LayoutWidth() const;
    // The colour's alpha times the opacity, 0 to 1.
    double Alpha() const;
    void UseColour();
    void UseLine();
    HRESULT Status() const;
    // E_INVALIDARG for a negative count, null or infinite points; S_FALSE for
    // fewer than least points.
    HRESULT CheckPoints(const float* points, int count, int least);
    HRESULT Path(const float* points, int count, int least);
    // Whether the blending above applies to what is drawn now, but for the
    // clip; scale is then the device pixels a unit.
    bool CanBlend(double& scale) const;
    // The clip in whole device pixels into _ClipParts, the image ready for
    // writing into, and true; false when the clip is not whole pixels.
    bool ReadClip();
    // The pixels of a part of the clip.
    qor::raster::Pixels ClipPart(const cairo_rectangle_int_t& part) const;
    // The colour in force, ready for blending.
    const qor::raster::Ink& BlendingInk();
    // The points' pixel centres in device coordinates into _DevicePoints.
    void ToDevice(const float* points, int count);
    //@{
    // DrawLines and FillPolygon by the blending above; false, nothing drawn,
    // where it does not apply.
    bool BlendThinLines(const float* points, int count);
    bool BlendSmallFill(const float* points, int count);
    //@}
    // Blends the lines BlendThinLines keeps waiting: before anything else is
    // drawn, and before the surface goes, so that what is drawn stacks in
    // the order it came.
    void FlushLines();

    cairo_t* _Cairo;
    PangoContext* _Context;
    PangoLayout* _Layout;
    QORCairoFontTable _Fonts;
    QORGraphicAttributeSet _Current;
    int _Dark = 0;
    bool _OwnBlending = false;
    std::unique_ptr<qor::raster::Ink> _Ink;  // the last colour blended
    // The blending's room, kept so that a hub's thousands of links and
    // arrowheads allocate nothing.
    std::vector<cairo_rectangle_int_t> _ClipParts;
    std::vector<double> _DevicePoints;
    std::unique_ptr<qor::raster::PolygonCoverage> _Coverage;
    // A hub's fan of links, blended in bands side by side once the lines end.
    std::unique_ptr<qor::raster::LineBatch> _Lines;
    std::vector<qor::raster::Pixels> _LineParts;
    QORCairoImageCache _Images;
    // Widths measured, by font index, weight and text: a node's line is
    // measured to size its box, to crop and to centre it, often with other
    // nodes' lines between. Forgotten when full and with the default font.
    struct MeasureKey {
        int index;
        int weight;
        std::string text;
        bool operator==(const MeasureKey&) const = default;
    };
    struct MeasureKeyHash {
        std::size_t operator()(const MeasureKey& key) const {
            return std::hash<std::string>()(key.text) ^ (static_cast<std::size_t>(key.index) * 0x9E3779B97F4A7C15u) ^
                   static_cast<std::size_t>(key.weight);
        }
    };
    std::unordered_map<MeasureKey, float, MeasureKeyHash> _Widths;
    // The baseline of a line of printable ASCII, which one font draws
    // whatever the text, by font index and weight.
    std::unordered_map<long, float> _AsciiBaselines;
    // What the layout holds now.
    struct Measured {
        std::string text;
        int index = -1;  // no font: nothing prepared yet
        int weight = 0;
    };
    Measured _Prepared;
};
