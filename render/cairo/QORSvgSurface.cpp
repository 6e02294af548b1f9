/*
 * Turns drawing calls into SVG text. Each call checks that the document is still open and its
 * input usable, appends one element to _Buffer, and ends in Written, which hands the buffer to the
 * sink once it is large. Colour, opacity, line width and font weight come from the attribute set
 * last given to SetGAS, while baselines, font family and font size come from _Measure, a Cairo
 * surface on a one-pixel image. Finish has to be called last, since the destructor writes nothing
 * and drops what is still buffered.
 */
#include "QORSvgSurface.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "QORCairoImage.h"
#include "QORPixelImage.h"

namespace {

constexpr std::size_t kPiece = 64 * 1024;
const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

bool Finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }
bool Finite(float a, float b, float c, float d) { return Finite(a, b) && Finite(c, d); }

// A null pointer passes only with a count of zero. Coordinates come in x, y pairs, so count points
// mean 2 * count floats.
bool ValidPoints(const float* points, int count) {
    if (count < 0 || (count > 0 && !points)) return false;
    for (int i = 0; i < 2 * count; ++i) {
        if (!std::isfinite(points[i])) return false;
    }
    return true;
}

// The two pixel edges nearest to start and start + length, in order, as
// QORCairoSurface takes them.
void Edges(float start, float length, double& low, double& high) {
    low = std::round(static_cast<double>(start));
    // The far edge is rounded by itself, not the length, so shapes that meet at a coordinate share
    // a pixel edge. Start 10.4 with length 5.2 gives 10 and 16; start 10.6 with length 0.3 gives
    // 11 and 11, an empty span the callers skip. A negative length comes out swapped.
    high = std::round(static_cast<double>(start) + static_cast<double>(length));
    if (high < low) std::swap(low, high);
}

// A thousandth of a pixel is finer than any viewer draws; fixed notation,
// since not every SVG reader takes an exponent.
void AppendNumber(std::string& out, double value) {
    char digits[64];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3);
    // A value with too many digits for the buffer becomes 0, so the attribute still holds a
    // number.
    if (error != std::errc()) {
        out += '0';
        return;
    }
    while (end[-1] == '0') --end;
    // Three decimals are always written, so the zero stripping stops at the point at the latest:
    // 12.500 becomes 12.5, and 100.000 becomes "100." and then 100, keeping its own zeros.
    if (end[-1] == '.') --end;
    const std::string_view text(digits, static_cast<std::size_t>(end - digits));
    // A tiny negative such as -0.0004 is rounded to -0.000 and stripped to -0, which is written as
    // 0.
    out += text == "-0" ? std::string_view("0") : text;
}

void AppendAttribute(std::string& out, const char* name, double value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendNumber(out, value);
    out += '"';
}

void AppendColour(std::string& out, const char* name, std::uint32_t rgba) {
    static const char kHex[] = "0123456789abcdef";
    out += ' ';
    out += name;
    out += "=\"#";
    // Takes the six hex digits above the alpha byte, highest first: 0x336699CC gives #336699.
    // Alpha is left to the caller, which writes it as a separate opacity attribute.
    for (int shift = 28; shift >= 8; shift -= 4) out += kHex[(rgba >> shift) & 0xFu];
    out += '"';
}

// text as XML character data or an attribute value: valid UTF-8, escaped,
// and only characters that XML 1.0 allows.
void AppendEscaped(std::string& out, const std::string& text) {
    std::string valid;
    const std::string* source = &text;
    // With an explicit length a NUL byte also fails validation, so it is replaced here as well and
    // cannot cut the text short.
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        gchar* made = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        valid = made;
        g_free(made);
        source = &valid;
    }
    const std::string& s = *source;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // Looking at single bytes is enough: in valid UTF-8 every byte of a multi-byte character
        // is 0x80 or above, so none can match these cases. Each continue goes on with the outer
        // loop and skips the checks below.
        switch (c) {
            case '&': out += "&amp;"; continue;
            case '<': out += "&lt;"; continue;
            case '>': out += "&gt;"; continue;
            case '"': out += "&quot;"; continue;
            case '\'': out += "&apos;"; continue;
            // As references, so that attribute values keep them.
            case '\t': out += "&#9;"; continue;
            case '\n': out += "&#10;"; continue;
            case '\r': out += "&#13;"; continue;
            default: break;
        }
        if (c < 0x20) {
            out += kReplacement;
        } else if (c == 0xEF && i + 2 < s.size() && s[i + 1] == '\xBF' && (s[i + 2] == '\xBE' || s[i + 2] == '\xBF')) {
            out += kReplacement;
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
}

// A CSS font-family value naming exactly one family.
std::string QuotedFamily(const std::string& family) {
    std::string css = "'";
    for (const char c : family) {
        // O'Neil becomes 'O\'Neil'. This is CSS escaping only; the callers pass the result through
        // AppendEscaped for the XML attribute around it.
        if (c == '\'' || c == '\\') css += '\\';
        css += c;
    }
    return css + "'";
}

// Cairo delivers a PNG in several chunks; closure is the std::string that collects them.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

QORSvgSurface::QORSvgSurface(Sink sink, int width, int height, std::uint32_t background)
    : _Sink(std::move(sink)),
      _MeasureImage(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)),
      _MeasureContext(cairo_create(_MeasureImage)),
      _Measure(std::make_unique<QORCairoSurface>(_MeasureContext)) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The family and size at this moment become the root element's defaults. DrawTextW compares
    // against them and names a font only where it differs, so they must stay what the root says,
    // even after SetDefaultFont.
    _Family = _Measure->GetFontFamily();
    _Pixels = _Measure->GetFontPixelSize(0.0f);
    _Buffer.reserve(2 * kPiece);
    _Buffer += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
    AppendAttribute(_Buffer, "width", width);
    AppendAttribute(_Buffer, "height", height);
    _Buffer += " viewBox=\"0 0 ";
    AppendNumber(_Buffer, width);
    _Buffer += ' ';
    AppendNumber(_Buffer, height);
    // Cairo's miter limit, and its one-line text: spaces are kept as drawn.
    _Buffer += "\" stroke-miterlimit=\"10\" xml:space=\"preserve\" font-family=\"";
    AppendEscaped(_Buffer, QuotedFamily(_Family));
    _Buffer += '"';
    AppendAttribute(_Buffer, "font-size", _Pixels);
    _Buffer += ">\n";
    if ((background & 0xFFu) != 0) {
        _Buffer += "<rect";
        AppendAttribute(_Buffer, "width", width);
        AppendAttribute(_Buffer, "height", height);
        AppendColour(_Buffer, "fill", background);
        // An alpha byte of 0x80 gives 128 / 255, written as 0.502. A fully opaque background needs
        // no attribute, as SVG's default is 1.
        if ((background & 0xFFu) != 0xFFu) AppendAttribute(_Buffer, "fill-opacity", (background & 0xFFu) / 255.0);
        _Buffer += "/>\n";
    }
    Written();
}

QORSvgSurface::~QORSvgSurface() {
    // Gives back the reference DrawImage took on each converted surface.
    for (const auto& [surface, id] : _IdOfConverted) cairo_surface_destroy(surface);
    // Reset by hand so that the measuring surface is gone before the context it was built on.
    _Measure.reset();
    cairo_destroy(_MeasureContext);
    cairo_surface_destroy(_MeasureImage);
}

void QORSvgSurface::Flush() {
    if (!_SinkFailed && !_Buffer.empty() && !_Sink(_Buffer.data(), _Buffer.size())) _SinkFailed = true;
    // Cleared after a refusal too, so nothing is sent twice. The refusal also closes the document,
    // which makes later calls return early.
    _Buffer.clear();
    if (_SinkFailed) _Open = false;
}

// Called after a complete element. kPiece is a threshold, not a limit: one large image can make a
// piece much longer. The state is read after the flush, so the call whose flush is refused reports
// E_FAIL itself.
HRESULT QORSvgSurface::Written() {
    if (_Buffer.size() >= kPiece) Flush();
    return Usable();
}

HRESULT QORSvgSurface::Finish() {
    if (!_Open) return E_FAIL;
    for (; _Depth > 0; --_Depth) _Buffer += "</g>\n";
    _Buffer += "</svg>\n";
    Flush();
    // Flush clears _Open when the sink refuses, so the outcome has to be read before the document
    // is closed for good.
    const bool written = _Open;
    _Open = false;
    return written ? S_OK : E_FAIL;
}

HRESULT QORSvgSurface::SetGAS(const QORGraphicAttributeSet& attributes) {
    if (!_Open) return E_FAIL;
    _Current = attributes;
    // Text is measured in the weight in force.
    return _Measure->SetGAS(attributes);
}

void QORSvgSurface::Fill() {
    AppendColour(_Buffer, "fill", _Current.Colour);
    // The colour's alpha and the overall opacity multiply: 128 in both gives about 0.252.
    const double alpha = (_Current.Colour & 0xFFu) / 255.0 * (_Current.GetOpacity() / 255.0);
    if (alpha < 1.0) AppendAttribute(_Buffer, "fill-opacity", alpha);
}

void QORSvgSurface::Stroke() {
    // SVG fills shapes in black by default, so without this a polyline would get a filled inside.
    _Buffer += " fill=\"none\"";
    AppendColour(_Buffer, "stroke", _Current.Colour);
    const double alpha = (_Current.Colour & 0xFFu) / 255.0 * (_Current.GetOpacity() / 255.0);
    if (alpha < 1.0) AppendAttribute(_Buffer, "stroke-opacity", alpha);
    AppendAttribute(_Buffer, "stroke-width", _Current.GetLineWidth());
    // Dashes and gaps are equally long. Dashed lines keep SVG's default butt caps, since square
    // caps would lengthen each dash by half the line width at both ends and eat into the gaps.
    if (const int dash = _Current.GetDashLength(); dash > 0) {
        _Buffer += " stroke-dasharray=\"";
        AppendNumber(_Buffer, dash);
        _Buffer += ' ';
        AppendNumber(_Buffer, dash);
        _Buffer += '"';
    } else {
        // A solid line covers the pixels its ends name.
        _Buffer += " stroke-linecap=\"square\"";
    }
}

// Finds equal images by content, not address. For new pixels it appends a whole defs element to
// _Buffer, so it may only be called between elements, never while a tag is half written.
int QORSvgSurface::ImageId(cairo_surface_t* pixels) {
    const int width = cairo_image_surface_get_width(pixels);
    const int height = cairo_image_surface_get_height(pixels);
    // Cairo requires a flush before the pixel data is read directly.
    cairo_surface_flush(pixels);
    const int stride = cairo_image_surface_get_stride(pixels);
    // The size is part of the key because the bytes alone are ambiguous: 2 x 8 and 4 x 4 images in
    // a four-byte format both hold 64 bytes.
    std::string key(reinterpret_cast<const char*>(&width), sizeof width);
    key.append(reinterpret_cast<const char*>(&height), sizeof height);
    key.append(reinterpret_cast<const char*>(cairo_image_surface_get_data(pixels)),
               static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    // The id is computed before the insertion, so the first image gets 1. For known pixels nothing
    // is inserted and the earlier id stands.
    const auto [entry, added] = _Images.emplace(std::move(key), static_cast<int>(_Images.size()) + 1);
    if (!added) return entry->second;

    std::string png;
    cairo_surface_write_to_png_stream(pixels, &AppendBytes, &png);
    gchar* base64 = g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size());
    _Buffer += "<defs><image id=\"i";
    _Buffer += std::to_string(entry->second);
    _Buffer += '"';
    AppendAttribute(_Buffer, "width", width);
    AppendAttribute(_Buffer, "height", height);
    _Buffer += " xlink:href=\"data:image/png;base64,";
    _Buffer += base64;
    _Buffer += "\"/></defs>\n";
    g_free(base64);
    return entry->second;
}

HRESULT QORSvgSurface::DrawImage(float x, float y, QORPixelImage* image, float factor) {
    if (!_Open) return E_FAIL;
    if (!image) return E_POINTER;
    if (!Finite(x, y)) return E_INVALIDARG;
    // Only the opacity counts here, not the colour's alpha, because an image is not painted in the
    // current colour.
    if (image->GetWidth() == 0 || image->GetHeight() == 0 || _Current.GetOpacity() == 0) return S_OK;
    cairo_surface_t* pixels = _Converted.Get(*image, factor);
    if (!pixels || cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS) return E_FAIL;
    // The first lookup is by surface address, which avoids building the pixel key again. Different
    // surfaces with equal pixels still end up with the same id through ImageId.
    auto known = _IdOfConverted.find(pixels);
    if (known == _IdOfConverted.end()) {
        // This must come before the use element is begun, as ImageId may write the image's
        // definition into the same buffer.
        known = _IdOfConverted.emplace(cairo_surface_reference(pixels), ImageId(pixels)).first;
    }
    const int id = known->second;
    _Buffer += "<use xlink:href=\"#i";
    _Buffer += std::to_string(id);
    _Buffer += '"';
    AppendAttribute(_Buffer, "x", std::round(static_cast<double>(x)));
    AppendAttribute(_Buffer, "y", std::round(static_cast<double>(y)));
    if (_Current.GetOpacity() < 0xFF) AppendAttribute(_Buffer, "opacity", _Current.GetOpacity() / 255.0);
    _Buffer += "/>\n";
    return Written();
}

HRESULT QORSvgSurface::DrawTextW(float x, float y, const QORUnicodeString& text, float size) {
    if (!_Open) return E_FAIL;
    if (!Finite(x, y)) return E_INVALIDARG;
    if (text.IsEmpty() || Invisible()) return S_OK;
    _Buffer += "<text";
    AppendAttribute(_Buffer, "x", x);
    AppendAttribute(_Buffer, "y", static_cast<double>(y) + _Measure->GetTextBaseline(text, size));
    if (_Measure->GetFontFamily() != _Family) {
        _Buffer += " font-family=\"";
        AppendEscaped(_Buffer, QuotedFamily(_Measure->GetFontFamily()));
        _Buffer += '"';
    }
    if (const double pixels = _Measure->GetFontPixelSize(size); pixels != _Pixels) {
        AppendAttribute(_Buffer, "font-size", pixels);
    }
    // 400 is the normal weight SVG assumes, so it is left out. Other weights are held within 100
    // to 1000, the range CSS numbers allow: 50 is written as 100.
    if (const int weight = std::clamp(_Current.GetFontWeight(), 100, 1000); weight != 400) {
        AppendAttribute(_Buffer, "font-weight", weight);
    }
    Fill();
    _Buffer += '>';
    AppendEscaped(_Buffer, text.Utf8());
    _Buffer += "</text>\n";
    return Written();
}

HRESULT QORSvgSurface::FillRect(float x, float y, float width, float height) {
    if (!_Open) return E_FAIL;
    // Checked before the edges are compared, because comparisons with NaN are false and would let
    // it past the emptiness test.
    if (!Finite(x, y, width, height)) return E_INVALIDARG;
    double left, right, top, bottom;
    Edges(x, width, left, right);
    Edges(y, height, top, bottom);
    if (right <= left || bottom <= top || Invisible()) return S_OK;
    _Buffer += "<rect";
    AppendAttribute(_Buffer, "x", left);
    AppendAttribute(_Buffer, "y", top);
    AppendAttribute(_Buffer, "width", right - left);
    AppendAttribute(_Buffer, "height", bottom - top);
    Fill();
    _Buffer += "/>\n";
    return Written();
}

HRESULT QORSvgSurface::DrawRect(float x, float y, float width, float height) {
    if (!_Open) return E_FAIL;
    if (!Finite(x, y, width, height)) return E_INVALIDARG;
    const double line = _Current.GetLineWidth();
    double left, right, top, bottom;
    Edges(x, width, left, right);
    Edges(y, height, top, bottom);
    if (line <= 0.0 || right <= left || bottom <= top || Invisible()) return S_OK;
    _Buffer += "<rect";
    // At twice the line width or less, opposite sides touch or overlap. A box 4 wide with a line
    // of 2 is therefore written as one filled rectangle.
    if (right - left <= 2.0 * line || bottom - top <= 2.0 * line) {
        // The frame would cover the whole inside.
        AppendAttribute(_Buffer, "x", left);
        AppendAttribute(_Buffer, "y", top);
        AppendAttribute(_Buffer, "width", right - left);
        AppendAttribute(_Buffer, "height", bottom - top);
        Fill();
    } else {
        // SVG centres a stroke on its path, so the path moves inwards by half a line to keep the
        // frame inside the box. Edges 10 and 20 with a line of 2 give x 11 and width 8, painting
        // 10 to 12 and 18 to 20.
        const double half = line / 2.0;
        AppendAttribute(_Buffer, "x", left + half);
        AppendAttribute(_Buffer, "y", top + half);
        AppendAttribute(_Buffer, "width", right - left - line);
        AppendAttribute(_Buffer, "height", bottom - top - line);
        // A rectangle's corners are miter joins in Cairo too; its caps never show.
        Stroke();
    }
    _Buffer += "/>\n";
    return Written();
}

// Leaves the tag open after its points; the caller adds Fill or Stroke and then closes it.
void QORSvgSurface::Shape(const char* element, const float* points, int count) {
    _Buffer += '<';
    _Buffer += element;
    _Buffer += " points=\"";
    for (int i = 0; i < count; ++i) {
        if (i > 0) _Buffer += ' ';
        // Moves a point to its pixel's centre. With a solid line of width 1, points 3 and 6 become
        // 3.5 and 6.5, and the square caps extend the stroke to 3 and 7, covering pixels 3 to 6.
        AppendNumber(_Buffer, static_cast<double>(points[2 * i]) + 0.5);
        _Buffer += ',';
        AppendNumber(_Buffer, static_cast<double>(points[2 * i + 1]) + 0.5);
    }
    _Buffer += '"';
}

HRESULT QORSvgSurface::DrawLines(const float* points, int count) {
    if (!_Open) return E_FAIL;
    if (!ValidPoints(points, count)) return E_INVALIDARG;
    if (count < 2 || _Current.GetLineWidth() <= 0.0f || Invisible()) return S_OK;
    Shape("polyline", points, count);
    Stroke();
    _Buffer += "/>\n";
    return Written();
}

HRESULT QORSvgSurface::FillPolygon(const float* points, int count) {
    if (!_Open) return E_FAIL;
    if (!ValidPoints(points, count)) return E_INVALIDARG;
    // Fewer than three points enclose no area. The polygon element joins the last point to the
    // first itself, so callers need not repeat it.
    if (count < 3 || Invisible()) return S_OK;
    Shape("polygon", points, count);
    Fill();
    _Buffer += "/>\n";
    return Written();
}

HRESULT QORSvgSurface::BeginGroup(const QORUnicodeString& title) {
    if (!_Open) return E_FAIL;
    // Counts the open groups so that Finish can close those still open.
    ++_Depth;
    _Buffer += "<g><title>";
    AppendEscaped(_Buffer, title.Utf8());
    _Buffer += "</title>\n";
    return Written();
}

HRESULT QORSvgSurface::EndGroup() {
    // Without the depth check, a surplus call would write an end tag that matches no open group
    // and break the document's nesting.
    if (!_Open || _Depth == 0) return E_FAIL;
    --_Depth;
    _Buffer += "</g>\n";
    return Written();
}
