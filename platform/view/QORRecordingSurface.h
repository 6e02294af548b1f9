#pragma once

#include <vector>

#include "QORDrawSurface.h"
#include "QORFixedTextMetrics.h"
#include "QORSurfaceCall.h"

// A surface that draws nothing and keeps every drawing call (SetGAS included)
// with its exact arguments and the attributes in force. Metric queries and
// IsDarkBackground are answered, not recorded. The metrics are
// QORFixedTextMetrics (line height 12, 7 per code point, "…") until a test
// changes them.
class QOR_PLATFORM_EXPORT QORRecordingSurface : public QORDrawSurface {
public:
    HRESULT SetGAS(const QORGraphicAttributeSet& attributes) override;
    HRESULT DrawImage(float x, float y, QORPixelImage* image, float factor) override;
    HRESULT DrawTextW(float x, float y, const QORUnicodeString& text, float size) override;
    HRESULT DrawRect(float x, float y, float width, float height) override;
    HRESULT FillRect(float x, float y, float width, float height) override;
    HRESULT DrawLines(const float* points, int count) override;
    HRESULT FillPolygon(const float* points, int count) override;
    HRESULT BeginGroup(const QORUnicodeString& title) override;
    HRESULT EndGroup() override;
    int IsDarkBackground() override { return _Dark; }

    float GetTextSize() override { return _Metrics.LineHeight; }
    int GetTextFontIndex(float size) override { return _Metrics.FontIndex(size); }
    float GetTextWidth(const QORUnicodeString& text, float size) override { return _Metrics.TextWidth(text, size); }
    QORUnicodeString CropString(const QORUnicodeString& text, int font, float width) override {
        return _Metrics.Crop(text, font, width);
    }

    // The calls recorded since the last ClearCalls, in order.
    const std::vector<QORSurfaceCall>& GetCalls() const { return _Calls; }
    // Forgets the calls recorded so far.
    void ClearCalls() { _Calls.clear(); }
    // The metrics the surface answers with, for a test to change.
    QORFixedTextMetrics& Metrics() { return _Metrics; }
    // What IsDarkBackground answers from now on.
    void SetDarkBackground(int dark) { _Dark = dark; }

private:
    QORSurfaceCall& Add(QORSurfaceCall::Kind kind);
    HRESULT AddPoints(QORSurfaceCall::Kind kind, const float* points, int count);

    std::vector<QORSurfaceCall> _Calls;
    QORGraphicAttributeSet _Current;
    QORFixedTextMetrics _Metrics;
    int _Dark = 0;
};
