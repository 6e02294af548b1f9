/*
 * Makes Pango font descriptions on demand and keeps them by index until the default font changes.
 * Get asks GetPixelSize for an index above 0, which needs GetLineHeight, which measures with
 * Get(0); index 0 needs no line height, so the calls end there.
 */
#include "QORCairoFontTable.h"

#include <algorithm>
#include <cmath>

QORCairoFontTable::QORCairoFontTable(PangoContext* context) : _Context(context) {}

QORCairoFontTable::~QORCairoFontTable() { Clear(); }

void QORCairoFontTable::Clear() {
    // Pointers handed out by Get belong to the table and dangle from here on.
    for (auto& entry : _Fonts) pango_font_description_free(entry.second);
    _Fonts.clear();
    _LineHeight = 0.0f;
}

void QORCairoFontTable::SetDefaultFont(const std::string& family, double points) {
    if (!family.empty()) _Family = family;
    if (points > 0.0 && std::isfinite(points)) _Points = points;
    Clear();
}

int QORCairoFontTable::IndexForSize(float size) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(size > 0.0f)) return 0;
    return static_cast<int>(std::min(size, static_cast<float>(kMaxIndex)));
}

float QORCairoFontTable::GetLineHeight() {
    if (_LineHeight > 0.0f) return _LineHeight;
    PangoLayout* layout = pango_layout_new(_Context);
    pango_layout_set_font_description(layout, Get(0));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    // At least 1, since GetPixelSize divides by it and 0 means not measured.
    _LineHeight = std::max(1.0f, std::ceil(static_cast<float>(logical.height) / PANGO_SCALE));
    return _LineHeight;
}

const PangoFontDescription* QORCairoFontTable::Get(int index) {
    index = std::clamp(index, 0, kMaxIndex);
    if (const auto it = _Fonts.find(index); it != _Fonts.end()) return it->second;
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, _Family.c_str());
    if (index == 0) {
        pango_font_description_set_size(font, static_cast<int>(std::lround(_Points * PANGO_SCALE)));
    } else {
        pango_font_description_set_absolute_size(font, GetPixelSize(index) * PANGO_SCALE);
    }
    _Fonts[index] = font;
    return font;
}

double QORCairoFontTable::GetPixelSize(int index) {
    index = std::clamp(index, 0, kMaxIndex);
    const double pixels = _Points * kDpi / 72.0;
    // At 9 points, pixels is 12; with a line height of 15, index 30 gives 12 * 30 / 15 = 24.
    return index == 0 ? pixels : pixels * index / GetLineHeight();
}
