#pragma once

#include "QORGraphicAttributeSet.h"
#include "QORHResult.h"
#include "QORPlatformExport.h"
#include "QORUnicodeString.h"

class QORPixelImage;

// What a view draws on. Coordinates are window pixels (float), x to the
// right, y downward. Every drawing call uses the attribute set last given to
// SetGAS. A backend (recording, Cairo) implements all of it.
//
// Text sizes: a size of 0 or less means the surface's own text size. A font
// index names a size the surface can measure with; GetTextFontIndex gives it.
class QOR_PLATFORM_EXPORT QORDrawSurface {
public:
    virtual ~QORDrawSurface();

    // The pen, brush and dash of the calls that follow; the surface keeps a copy.
    virtual HRESULT SetGAS(const QORGraphicAttributeSet& attributes) = 0;

    // The image's top-left corner at (x, y), at the image's own pixel size.
    // factor is an alpha cut-off in [0, 1]: pixels whose alpha is below it
    // are left out, the others are composited with their own alpha.
    virtual HRESULT DrawImage(float x, float y, QORPixelImage* image, float factor) = 0;
    // The text's top-left corner at (x, y).
    virtual HRESULT DrawTextW(float x, float y, const QORUnicodeString& text, float size) = 0;
    // The frame of the box with corner (x, y) and that size, drawn inside its
    // edges in the line width.
    virtual HRESULT DrawRect(float x, float y, float width, float height) = 0;
    // The box with corner (x, y) and that size filled; a negative size fills the
    // same box from the other corner.
    virtual HRESULT FillRect(float x, float y, float width, float height) = 0;
    // points holds count (x, y) pairs; DrawLines joins them in order.
    virtual HRESULT DrawLines(const float* points, int count) = 0;
    // The polygon through count (x, y) pairs in points, closed and filled.
    virtual HRESULT FillPolygon(const float* points, int count) = 0;
    // What is drawn between BeginGroup and its EndGroup belongs to one object
    // that title names (a node's name, for a tooltip or a search); groups
    // nest. A surface that keeps no structure ignores both: the defaults do
    // nothing and give S_OK.
    virtual HRESULT BeginGroup(const QORUnicodeString& title);
    // Ends the group that the last open BeginGroup began.
    virtual HRESULT EndGroup();
    // The box outside of which nothing drawn shows (a paint of a few strips
    // or of a moved highlight), in the coordinates drawn in: a caller may
    // skip what lies wholly outside. False when the surface keeps no clip
    // (the default: it keeps everything).
    virtual bool GetClipBox(float& x1, float& y1, float& x2, float& y2);
    // Nonzero when the surface's background is dark.
    virtual int IsDarkBackground() = 0;

    // Height of one line of text at the surface's own size.
    virtual float GetTextSize() = 0;
    // The font index for text of that size.
    virtual int GetTextFontIndex(float size) = 0;
    // The width in pixels of text at that size.
    virtual float GetTextWidth(const QORUnicodeString& text, float size) = 0;
    // text cut to at most width pixels in the font, ending with an ellipsis
    // when it was cut.
    virtual QORUnicodeString CropString(const QORUnicodeString& text, int font, float width) = 0;
};
