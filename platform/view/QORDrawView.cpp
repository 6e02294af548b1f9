/*
 * Every operation here tests _Surface anew and passes its arguments on unchanged, so attaching or
 * removing a surface takes effect at the next call and nothing is remembered between calls. The
 * measuring functions switch in the same way from _DefaultMetrics to the surface, so sizes
 * measured before a surface is attached can differ from those measured after it.
 */
#include "QORDrawView.h"

QOR_IMPLEMENT_CLASS(QORDrawView, QORViewBase, "QORView")

QORDrawView::QORDrawView(QORCommand* father, const QORString& name) : QORViewBase(father, name) {}

QORDrawView::~QORDrawView() = default;

HRESULT QORDrawView::SetGAS(const QORGraphicAttributeSet& attributes) {
    return _Surface ? _Surface->SetGAS(attributes) : E_FAIL;
}

HRESULT QORDrawView::DrawImage(float x, float y, QORPixelImage* image, float factor) {
    return _Surface ? _Surface->DrawImage(x, y, image, factor) : E_FAIL;
}

HRESULT QORDrawView::DrawTextW(float x, float y, const QORUnicodeString& text, float size) {
    return _Surface ? _Surface->DrawTextW(x, y, text, size) : E_FAIL;
}

HRESULT QORDrawView::DrawRect(float x, float y, float width, float height) {
    return _Surface ? _Surface->DrawRect(x, y, width, height) : E_FAIL;
}

HRESULT QORDrawView::FillRect(float x, float y, float width, float height) {
    return _Surface ? _Surface->FillRect(x, y, width, height) : E_FAIL;
}

HRESULT QORDrawView::DrawLines(const float* points, int count) {
    return _Surface ? _Surface->DrawLines(points, count) : E_FAIL;
}

HRESULT QORDrawView::FillPolygon(const float* points, int count) {
    return _Surface ? _Surface->FillPolygon(points, count) : E_FAIL;
}

HRESULT QORDrawView::BeginGroup(const QORUnicodeString& title) {
    return _Surface ? _Surface->BeginGroup(title) : E_FAIL;
}

HRESULT QORDrawView::EndGroup() { return _Surface ? _Surface->EndGroup() : E_FAIL; }

bool QORDrawView::GetClipBox(float& x1, float& y1, float& x2, float& y2) {
    // With no surface the && stops early and the four outputs keep what the caller put in them, so
    // read them only after true.
    return _Surface && _Surface->GetClipBox(x1, y1, x2, y2);
}

int QORDrawView::IsDarkBackground() { return _Surface ? _Surface->IsDarkBackground() : 0; }

float QORDrawView::GetTextSize() { return _Surface ? _Surface->GetTextSize() : _DefaultMetrics.LineHeight; }

int QORDrawView::GetTextFontIndex(float size) {
    return _Surface ? _Surface->GetTextFontIndex(size) : _DefaultMetrics.FontIndex(size);
}

float QORDrawView::GetTextWidth(const QORUnicodeString& text, float size) {
    // Without a surface, ten code points at size 24 measure 10 * 7 * 24 / 12 = 140 pixels with the
    // metrics' initial values.
    return _Surface ? _Surface->GetTextWidth(text, size) : _DefaultMetrics.TextWidth(text, size);
}

QORUnicodeString QORDrawView::CropString(const QORUnicodeString& text, int font, float width) {
    // The default metrics read font as a size in whole pixels, which is what their FontIndex
    // gives. An index belongs to the source that gave it, so ask GetTextFontIndex again after the
    // surface changes.
    return _Surface ? _Surface->CropString(text, font, width) : _DefaultMetrics.Crop(text, font, width);
}
