#pragma once

#include "QORDrawSurface.h"
#include "QORFixedTextMetrics.h"
#include "QORGraphicAttributeSet.h"
#include "QORViewBase.h"

// A view that paints itself through a drawing surface, which the host
// attaches (not owned). The drawing operations forward to the surface; with
// no surface attached they draw nothing and give E_FAIL, IsDarkBackground
// gives 0, and the text metrics are QORFixedTextMetrics' defaults, so a view
// can lay out before it has a surface.
class QOR_PLATFORM_EXPORT QORDrawView : public QORViewBase {
    QOR_DECLARE_CLASS(QORDrawView)
public:
    // A command named name under father, with no surface yet.
    QORDrawView(QORCommand* father, const QORString& name);
    ~QORDrawView() override;

    // The surface the drawing operations go to (not owned), or null.
    //@{
    void SetSurface(QORDrawSurface* surface) { _Surface = surface; }
    QORDrawSurface* GetSurface() const { return _Surface; }
    //@}

    // Called by the host with the surface attached. The base draws nothing.
    virtual void Paint() {}
    // The pick pass: draws areas that the host reads back to find objects.
    // The base draws nothing.
    virtual void PaintForPick() {}

    // \copydoc QORDrawSurface::SetGAS
    HRESULT SetGAS(const QORGraphicAttributeSet& attributes);
    // \copydoc QORDrawSurface::DrawImage
    HRESULT DrawImage(float x, float y, QORPixelImage* image, float factor);
    // \copydoc QORDrawSurface::DrawTextW
    HRESULT DrawTextW(float x, float y, const QORUnicodeString& text, float size);
    // \copydoc QORDrawSurface::DrawRect
    HRESULT DrawRect(float x, float y, float width, float height);
    // \copydoc QORDrawSurface::FillRect
    HRESULT FillRect(float x, float y, float width, float height);
    // \copydoc QORDrawSurface::DrawLines
    HRESULT DrawLines(const float* points, int count);
    // \copydoc QORDrawSurface::FillPolygon
    HRESULT FillPolygon(const float* points, int count);
    // \copydoc QORDrawSurface::BeginGroup
    HRESULT BeginGroup(const QORUnicodeString& title);
    // \copydoc QORDrawSurface::EndGroup
    HRESULT EndGroup();
    // \copydoc QORDrawSurface::GetClipBox
    bool GetClipBox(float& x1, float& y1, float& x2, float& y2);
    // \copydoc QORDrawSurface::IsDarkBackground
    int IsDarkBackground();

    // \copydoc QORDrawSurface::GetTextSize
    float GetTextSize();
    // \copydoc QORDrawSurface::GetTextFontIndex
    int GetTextFontIndex(float size);
    // \copydoc QORDrawSurface::GetTextWidth
    float GetTextWidth(const QORUnicodeString& text, float size);
    // \copydoc QORDrawSurface::CropString
    QORUnicodeString CropString(const QORUnicodeString& text, int font, float width);

protected:
    // The view's own attribute sets: for fills, and for lines, text and images.
    //@{
    QORGraphicAttributeSet _FillGAS{0xFF040400u, 0xFFFFFFFFu};
    QORGraphicAttributeSet _DrawGAS{0xFF040400u, 0x000000FFu};
    //@}

private:
    QORDrawSurface* _Surface = nullptr;
    QORFixedTextMetrics _DefaultMetrics;
};
