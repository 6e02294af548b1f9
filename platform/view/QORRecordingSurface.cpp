/*
 * Turns each accepted drawing call into an entry of _Calls. Add stamps the entry with its kind and
 * the attributes last given to SetGAS, and the drawing methods then fill in numbers, text or
 * image. Arguments are checked before Add, so a refused call leaves no entry.
 */
#include "QORRecordingSurface.h"

#include "QORPixelImage.h"

// The reference points into _Calls and holds only until the next Add, which may move the entries.
QORSurfaceCall& QORRecordingSurface::Add(QORSurfaceCall::Kind kind) {
    QORSurfaceCall& call = _Calls.emplace_back();
    call.What = kind;
    call.Attributes = _Current;
    return call;
}

HRESULT QORRecordingSurface::SetGAS(const QORGraphicAttributeSet& attributes) {
    // Set before Add, so that the SetGAS entry itself carries the new attributes.
    _Current = attributes;
    Add(QORSurfaceCall::SetGAS);
    return S_OK;
}

HRESULT QORRecordingSurface::DrawImage(float x, float y, QORPixelImage* image, float factor) {
    if (!image) return E_POINTER;
    QORSurfaceCall& call = Add(QORSurfaceCall::DrawImage);
    call.Arguments = {x, y, factor};
    call.Image = image;
    image->GetSize(call.ImageWidth, call.ImageHeight);
    return S_OK;
}

HRESULT QORRecordingSurface::DrawTextW(float x, float y, const QORUnicodeString& text, float size) {
    QORSurfaceCall& call = Add(QORSurfaceCall::DrawText);
    call.Arguments = {x, y, size};
    call.Text = text;
    return S_OK;
}

HRESULT QORRecordingSurface::DrawRect(float x, float y, float width, float height) {
    Add(QORSurfaceCall::DrawRect).Arguments = {x, y, width, height};
    return S_OK;
}

HRESULT QORRecordingSurface::FillRect(float x, float y, float width, float height) {
    Add(QORSurfaceCall::FillRect).Arguments = {x, y, width, height};
    return S_OK;
}

// count is in points, not floats: 3 points copy 6 floats. Null points pass only with a count of 0.
HRESULT QORRecordingSurface::AddPoints(QORSurfaceCall::Kind kind, const float* points, int count) {
    if (count < 0 || (count > 0 && !points)) return E_INVALIDARG;
    Add(kind).Arguments.assign(points, points + 2 * count);
    return S_OK;
}

HRESULT QORRecordingSurface::DrawLines(const float* points, int count) {
    return AddPoints(QORSurfaceCall::DrawLines, points, count);
}

HRESULT QORRecordingSurface::FillPolygon(const float* points, int count) {
    return AddPoints(QORSurfaceCall::FillPolygon, points, count);
}

HRESULT QORRecordingSurface::BeginGroup(const QORUnicodeString& title) {
    Add(QORSurfaceCall::BeginGroup).Text = title;
    return S_OK;
}

HRESULT QORRecordingSurface::EndGroup() {
    Add(QORSurfaceCall::EndGroup);
    return S_OK;
}
