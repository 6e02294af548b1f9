#include "QORCairoSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <pango/pangocairo.h>

#include "LineBatch.h"
#include "LineRaster.h"
#include "PolygonRaster.h"
#include "QORCairoImage.h"
#include "QORPixelImage.h"

namespace {

const char kEllipsis[] = "\xE2\x80\xA6";  // U+2026
// Code points in the first prefix CropString measures: more than a node's
// line usually holds, so a text that fits is laid out once.
constexpr std::size_t kFirstPrefix = 64;
// How many measured widths the surface keeps before it starts afresh.
constexpr std::size_t kMeasuredWidths = std::size_t{1} << 18;

// Pango wants valid UTF-8; a string read from anywhere may not be.
std::string ValidUtf8(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

// The byte offset after the first count code points of valid UTF-8, or its
// size when it holds no more.
std::size_t PrefixEnd(const std::string& valid, std::size_t count) {
    const char* at = valid.c_str();
    const char* const end = at + valid.size();
    for (; count > 0 && at < end; --count) at = g_utf8_next_char(at);
    return static_cast<std::size_t>(at - valid.c_str());
}

bool Finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }
bool Finite(float a, float b, float c, float d) { return Finite(a, b) && Finite(c, d); }

// The two pixel edges nearest to start and start + length, in order.
void Edges(float start, float length, double& low, double& high) {
    low = std::round(static_cast<double>(start));
    high = std::round(static_cast<double>(start) + static_cast<double>(length));
    if (high < low) std::swap(low, high);
}

// Whether the box of whole pixels round the points meets a part of the clip.
bool Meets(const std::vector<cairo_rectangle_int_t>& parts, const double* points, int count) {
    const qor::raster::PointsBox box(points, count);
    return std::any_of(parts.begin(), parts.end(), [&](const cairo_rectangle_int_t& part) {
        return part.width > 0 && part.height > 0 && box.right > part.x && box.left < part.x + part.width &&
               box.bottom > part.y && box.top < part.y + part.height;
    });
}

}  // namespace

QORCairoSurface::QORCairoSurface(cairo_t* cr)
    : _Cairo(cairo_reference(cr)), _Context(pango_cairo_create_context(cr)), _Layout(nullptr), _Fonts(_Context) {
    // The same metrics on every target: no metrics hinting, a fixed
    // resolution, so a layout made for a PNG is the layout of the PDF.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(_Context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(_Context, QORCairoFontTable::kDpi);
    // Metrics in user space whatever the transformation: a zoomed window
    // lays text out as the window at its actual size does, and cairo still
    // draws the glyphs at the size they show.
    pango_context_set_matrix(_Context, nullptr);
    _Layout = pango_layout_new(_Context);
    pango_layout_set_single_paragraph_mode(_Layout, TRUE);
}

QORCairoSurface::~QORCairoSurface() {
    FlushLines();
    g_object_unref(_Layout);
    // The font table's descriptions do not refer to the context.
    g_object_unref(_Context);
    cairo_destroy(_Cairo);
}

void QORCairoSurface::SetDefaultFont(const std::string& family, double points) {
    _Fonts.SetDefaultFont(family, points);
    _Widths.clear();
    _AsciiBaselines.clear();
    _Prepared = Measured{};
}

HRESULT QORCairoSurface::Status() const { return cairo_status(_Cairo) == CAIRO_STATUS_SUCCESS ? S_OK : E_FAIL; }

HRESULT QORCairoSurface::SetGAS(const QORGraphicAttributeSet& attributes) {
    _Current = attributes;
    return S_OK;
}

double QORCairoSurface::Alpha() const { return (_Current.Colour & 0xFFu) / 255.0 * (_Current.GetOpacity() / 255.0); }

void QORCairoSurface::UseColour() {
    cairo_set_source_rgba(_Cairo, _Current.GetRed() / 255.0, _Current.GetGreen() / 255.0, _Current.GetBlue() / 255.0,
                          Alpha());
}

void QORCairoSurface::UseLine() {
    UseColour();
    cairo_set_line_width(_Cairo, _Current.GetLineWidth());
    cairo_set_line_join(_Cairo, CAIRO_LINE_JOIN_MITER);
    if (const int dash = _Current.GetDashLength(); dash > 0) {
        const double pattern[] = {static_cast<double>(dash), static_cast<double>(dash)};
        cairo_set_dash(_Cairo, pattern, 2, 0.0);
        cairo_set_line_cap(_Cairo, CAIRO_LINE_CAP_BUTT);
    } else {
        cairo_set_dash(_Cairo, nullptr, 0, 0.0);
        // A solid line covers the pixels its ends name.
        cairo_set_line_cap(_Cairo, CAIRO_LINE_CAP_SQUARE);
    }
}

HRESULT QORCairoSurface::DrawImage(float x, float y, QORPixelImage* image, float factor) {
    FlushLines();
    if (!image) return E_POINTER;
    if (!Finite(x, y)) return E_INVALIDARG;
    if (image->GetWidth() == 0 || image->GetHeight() == 0) return Status();
    cairo_surface_t* pixels = _Images.Get(*image, factor);
    cairo_set_source_surface(_Cairo, pixels, std::round(static_cast<double>(x)), std::round(static_cast<double>(y)));
    // At a whole number of device pixels per pixel (a window at scale 2),
    // each pixel becomes a square of its own colour, not a blur into the next.
    if (WholeDeviceScale()) cairo_pattern_set_filter(cairo_get_source(_Cairo), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(_Cairo, _Current.GetOpacity() / 255.0);
    return Status();
}

bool QORCairoSurface::WholeDeviceScale() const {
    double xx = 1.0, yx = 0.0, xy = 0.0, yy = 1.0;
    cairo_user_to_device_distance(_Cairo, &xx, &yx);
    cairo_user_to_device_distance(_Cairo, &xy, &yy);
    return yx == 0.0 && xy == 0.0 && xx == yy && xx >= 1.0 && xx == std::round(xx);
}

void QORCairoSurface::Prepare(const QORUnicodeString& text, int index) {
    // Setting a layout's text or font shapes it anew: a text measured, then
    // cropped, then drawn is shaped once.
    const int weight = FontWeight();
    if (index == _Prepared.index && weight == _Prepared.weight && text.Utf8() == _Prepared.text) return;
    _Prepared = Measured{text.Utf8(), index, weight};
    const std::string valid = ValidUtf8(text.Utf8());
    pango_layout_set_text(_Layout, valid.data(), static_cast<int>(valid.size()));
    PangoFontDescription* font = pango_font_description_copy_static(_Fonts.Get(index));
    pango_font_description_set_weight(font, static_cast<PangoWeight>(FontWeight()));
    pango_layout_set_font_description(_Layout, font);
    pango_font_description_free(font);
}

int QORCairoSurface::FontWeight() const { return std::clamp(_Current.GetFontWeight(), 100, 1000); }

float QORCairoSurface::LayoutWidth() const {
    PangoRectangle logical;
    pango_layout_get_extents(_Layout, nullptr, &logical);
    return static_cast<float>(logical.width) / PANGO_SCALE;
}

HRESULT QORCairoSurface::DrawTextW(float x, float y, const QORUnicodeString& text, float size) {
    FlushLines();
    if (!Finite(x, y)) return E_INVALIDARG;
    if (text.IsEmpty()) return Status();
    Prepare(text, QORCairoFontTable::IndexForSize(size));
    UseColour();
    cairo_move_to(_Cairo, x, y);
    pango_cairo_show_layout(_Cairo, _Layout);
    cairo_new_path(_Cairo);
    return Status();
}

HRESULT QORCairoSurface::FillRect(float x, float y, float width, float height) {
    FlushLines();
    if (!Finite(x, y, width, height)) return E_INVALIDARG;
    double left, right, top, bottom;
    Edges(x, width, left, right);
    Edges(y, height, top, bottom);
    if (right > left && bottom > top) {
        UseColour();
        cairo_rectangle(_Cairo, left, top, right - left, bottom - top);
        cairo_fill(_Cairo);
    }
    return Status();
}

HRESULT QORCairoSurface::DrawRect(float x, float y, float width, float height) {
    FlushLines();
    if (!Finite(x, y, width, height)) return E_INVALIDARG;
    const double line = _Current.GetLineWidth();
    double left, right, top, bottom;
    Edges(x, width, left, right);
    Edges(y, height, top, bottom);
    if (line <= 0.0 || right <= left || bottom <= top) return Status();
    UseLine();
    if (right - left <= 2.0 * line || bottom - top <= 2.0 * line) {
        // The frame would cover the whole inside.
        cairo_rectangle(_Cairo, left, top, right - left, bottom - top);
        cairo_fill(_Cairo);
        return Status();
    }
    const double half = line / 2.0;
    cairo_rectangle(_Cairo, left + half, top + half, right - left - line, bottom - top - line);
    cairo_stroke(_Cairo);
    return Status();
}

HRESULT QORCairoSurface::CheckPoints(const float* points, int count, int least) {
    if (count < 0 || (count > 0 && !points)) return E_INVALIDARG;
    for (int i = 0; i < 2 * count; ++i) {
        if (!std::isfinite(points[i])) return E_INVALIDARG;
    }
    return count < least ? S_FALSE : S_OK;
}

HRESULT QORCairoSurface::Path(const float* points, int count, int least) {
    if (const HRESULT rc = CheckPoints(points, count, least); rc != S_OK) return rc;
    cairo_new_path(_Cairo);
    for (int i = 0; i < count; ++i) cairo_line_to(_Cairo, points[2 * i] + 0.5, points[2 * i + 1] + 0.5);
    return S_OK;
}

bool QORCairoSurface::CanBlend(double& scale) const {
    // The source is always the colour in force: the surface sets it before
    // each drawing.
    if (!_OwnBlending || cairo_get_operator(_Cairo) != CAIRO_OPERATOR_OVER) return false;
    cairo_surface_t* target = cairo_get_group_target(_Cairo);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
    double scaleX = 0.0, scaleY = 0.0, offsetX = 0.0, offsetY = 0.0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    if (scaleX != 1.0 || scaleY != 1.0 || offsetX != 0.0 || offsetY != 0.0) return false;
    cairo_matrix_t m;
    cairo_get_matrix(_Cairo, &m);
    if (m.xy != 0.0 || m.yx != 0.0 || std::abs(m.xx) != std::abs(m.yy)) return false;
    scale = std::abs(m.xx);
    return true;
}

bool QORCairoSurface::ReadClip() {
    // The clip's rectangles in device pixels; a window that shifted its
    // last frame paints the strips that came into sight, two at once.
    // Cairo lists them only when they lie on whole device pixels.
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(_Cairo);
    const bool plain = clip->status == CAIRO_STATUS_SUCCESS;
    cairo_surface_t* target = cairo_get_group_target(_Cairo);
    const int pixelsWide = cairo_image_surface_get_width(target);
    const int pixelsHigh = cairo_image_surface_get_height(target);
    _ClipParts.clear();
    for (int i = 0; plain && i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& r = clip->rectangles[i];
        double left = r.x, top = r.y, right = r.x + r.width, bottom = r.y + r.height;
        cairo_user_to_device(_Cairo, &left, &top);
        cairo_user_to_device(_Cairo, &right, &bottom);
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
        // Only whole pixels inside, against the rounding of the way back
        // from user space.
        const int x0 = std::clamp(static_cast<int>(std::ceil(left)), 0, pixelsWide);
        const int y0 = std::clamp(static_cast<int>(std::ceil(top)), 0, pixelsHigh);
        const int x1 = std::clamp(static_cast<int>(std::floor(right)), 0, pixelsWide);
        const int y1 = std::clamp(static_cast<int>(std::floor(bottom)), 0, pixelsHigh);
        _ClipParts.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    cairo_rectangle_list_destroy(clip);
    if (plain) cairo_surface_flush(target);
    return plain;
}

qor::raster::Pixels QORCairoSurface::ClipPart(const cairo_rectangle_int_t& part) const {
    cairo_surface_t* target = cairo_get_group_target(_Cairo);
    return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target)),
            cairo_image_surface_get_stride(target) / 4,
            part.x,
            part.y,
            part.x + part.width,
            part.y + part.height};
}

const qor::raster::Ink& QORCairoSurface::BlendingInk() {
    const auto alpha = static_cast<float>(255.0 * Alpha());
    const qor::raster::Colour colour{alpha, _Current.GetRed() * alpha / 255.0f, _Current.GetGreen() * alpha / 255.0f,
                                     _Current.GetBlue() * alpha / 255.0f};
    // A drawing's links share one colour: its table is made once. The lines
    // waiting are blended in the one they came in.
    if (!_Ink || std::memcmp(&_Ink->Of(), &colour, sizeof colour) != 0) {
        FlushLines();
        _Ink = std::make_unique<qor::raster::Ink>(colour);
    }
    return *_Ink;
}

void QORCairoSurface::ToDevice(const float* points, int count) {
    std::vector<double>& device = _DevicePoints;
    device.resize(2 * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        device[2 * i] = points[2 * i] + 0.5;
        device[2 * i + 1] = points[2 * i + 1] + 0.5;
        cairo_user_to_device(_Cairo, &device[2 * i], &device[2 * i + 1]);
    }
}

bool QORCairoSurface::BlendThinLines(const float* points, int count) {
    double scale = 0.0;
    if (_Current.GetDashLength() > 0 || !CanBlend(scale)) return false;
    const double width = _Current.GetLineWidth() * scale;
    if (width > qor::raster::kMaxBlendWidth || !ReadClip()) return false;
    const qor::raster::Ink& ink = BlendingInk();
    ToDevice(points, count);
    const std::vector<double>& device = _DevicePoints;
    _LineParts.clear();
    for (const cairo_rectangle_int_t& part : _ClipParts) _LineParts.push_back(ClipPart(part));
    if (!_Lines) _Lines = std::make_unique<qor::raster::LineBatch>();
    for (int i = 1; i < count; ++i)
        _Lines->Add(_LineParts, ink, device[2 * i - 2], device[2 * i - 1], device[2 * i], device[2 * i + 1], width);
    return true;
}

void QORCairoSurface::FlushLines() {
    if (!_Lines || _Lines->Empty()) return;
    _Lines->Flush();
    cairo_surface_mark_dirty(cairo_get_group_target(_Cairo));
}

bool QORCairoSurface::BlendSmallFill(const float* points, int count) {
    double scale = 0.0;
    if (!CanBlend(scale) || !ReadClip()) return false;
    ToDevice(points, count);
    // The strips a scroll brought into sight meet few of a hub's thousand
    // arrowheads: the others draw nothing, whatever their shape.
    if (!Meets(_ClipParts, _DevicePoints.data(), count)) return true;
    if (!_Coverage) _Coverage = std::make_unique<qor::raster::PolygonCoverage>();
    if (!_Coverage->Cover(_DevicePoints.data(), count)) return false;
    const qor::raster::Ink& ink = BlendingInk();
    for (const cairo_rectangle_int_t& part : _ClipParts) _Coverage->Blend(ClipPart(part), ink);
    cairo_surface_mark_dirty(cairo_get_group_target(_Cairo));
    return true;
}

HRESULT QORCairoSurface::DrawLines(const float* points, int count) {
    // Blended lines need no cairo path: a hub's thousands of links are
    // drawn without one.
    const HRESULT checked = CheckPoints(points, count, 2);
    if (checked != S_OK) return FAILED(checked) ? checked : Status();
    if (_Current.GetLineWidth() > 0.0f && BlendThinLines(points, count)) return Status();
    FlushLines();
    Path(points, count, 2);
    if (_Current.GetLineWidth() > 0.0f) {
        UseLine();
        cairo_stroke(_Cairo);
    }
    cairo_new_path(_Cairo);
    return Status();
}

bool QORCairoSurface::GetClipBox(float& x1, float& y1, float& x2, float& y2) {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    cairo_clip_extents(_Cairo, &left, &top, &right, &bottom);
    x1 = static_cast<float>(left);
    y1 = static_cast<float>(top);
    x2 = static_cast<float>(right);
    y2 = static_cast<float>(bottom);
    return true;
}

HRESULT QORCairoSurface::FillPolygon(const float* points, int count) {
    FlushLines();
    const HRESULT checked = CheckPoints(points, count, 3);
    if (checked != S_OK) return FAILED(checked) ? checked : Status();
    if (BlendSmallFill(points, count)) return Status();
    Path(points, count, 3);
    cairo_close_path(_Cairo);
    UseColour();
    cairo_fill(_Cairo);
    return Status();
}

float QORCairoSurface::GetTextSize() { return _Fonts.GetLineHeight(); }

int QORCairoSurface::GetTextFontIndex(float size) { return QORCairoFontTable::IndexForSize(size); }

float QORCairoSurface::GetTextWidth(const QORUnicodeString& text, float size) {
    if (text.IsEmpty()) return 0.0f;
    const int index = QORCairoFontTable::IndexForSize(size);
    MeasureKey key{index, FontWeight(), text.Utf8()};
    if (const auto known = _Widths.find(key); known != _Widths.end()) return known->second;
    Prepare(text, index);
    const float width = LayoutWidth();
    // Bounded: a drawing of a million names measures each about three times
    // close together, so a fresh start costs little.
    if (_Widths.size() >= kMeasuredWidths) _Widths.clear();
    _Widths.emplace(std::move(key), width);
    return width;
}

double QORCairoSurface::GetFontPixelSize(float size) {
    return _Fonts.GetPixelSize(QORCairoFontTable::IndexForSize(size));
}

float QORCairoSurface::GetTextBaseline(const QORUnicodeString& text, float size) {
    const int index = QORCairoFontTable::IndexForSize(size);
    const std::string& utf8 = text.Utf8();
    const bool ascii = !utf8.empty() &&
                       std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    const long key = static_cast<long>(index) * 2000 + FontWeight();
    if (ascii) {
        if (const auto known = _AsciiBaselines.find(key); known != _AsciiBaselines.end()) return known->second;
    }
    Prepare(text, index);
    const float baseline = static_cast<float>(pango_layout_get_baseline(_Layout)) / PANGO_SCALE;
    if (ascii) _AsciiBaselines.emplace(key, baseline);
    return baseline;
}

QORUnicodeString QORCairoSurface::CropString(const QORUnicodeString& text, int font, float width) {
    if (std::isnan(width)) return QORUnicodeString();
    // A prefix wider than width needs cropping as the whole text would, and
    // every end that fits lies inside it: a long line is measured by prefixes
    // growing fourfold, so its cost is that of a few layouts about as long as
    // what fits, not of layouts of the whole line.
    const std::string valid = ValidUtf8(text.Utf8());
    std::string measured;
    for (std::size_t count = kFirstPrefix;; count *= 4) {
        const std::size_t end = PrefixEnd(valid, count);
        if (end == valid.size()) {
            if (GetTextWidth(text, static_cast<float>(font)) <= width) return text;
            measured = valid;
            break;
        }
        measured = valid.substr(0, end);
        Prepare(QORUnicodeString(measured), font);
        if (LayoutWidth() > width) break;
    }
    Prepare(QORUnicodeString(kEllipsis), font);
    if (LayoutWidth() > width) return QORUnicodeString();

    // Byte offsets where a prefix may end: grapheme cluster boundaries. The
    // measured text does not fit, so its own end is not one of them.
    Prepare(QORUnicodeString(measured), font);
    int attributeCount = 0;
    const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(_Layout, &attributeCount);
    std::vector<std::size_t> ends{0};
    const char* at = measured.c_str();
    for (int i = 1; i + 1 < attributeCount; ++i) {
        at = g_utf8_next_char(at);
        if (attributes[i].is_cursor_position) ends.push_back(static_cast<std::size_t>(at - measured.c_str()));
    }
    const auto fits = [&](std::size_t end) {
        Prepare(QORUnicodeString(measured.substr(0, end) + kEllipsis), font);
        return LayoutWidth() <= width;
    };
    // ends[low] fits (the bare ellipsis does); find the last end that fits.
    std::size_t low = 0, high = ends.size();
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        if (fits(ends[middle]))
            low = middle;
        else
            high = middle;
    }
    return QORUnicodeString(measured.substr(0, ends[low]) + kEllipsis);
}
