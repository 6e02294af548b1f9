#pragma once

#include "QORPlatformExport.h"
#include "QORUnicodeString.h"

// Text metrics without a font: every code point is equally wide. Tests use
// them to check positions to the pixel, and a view without a surface lays
// out with them.
//
// At the default size (a size of 0 or less) a line is LineHeight high and a
// code point CharWidth wide; another size scales the width by
// size / LineHeight. The font index is the size truncated to whole pixels,
// 0 for the default size.
struct QOR_PLATFORM_EXPORT QORFixedTextMetrics {
    // The default size: a line's height and a code point's width, in pixels.
    //@{
    float LineHeight = 12.0f;
    float CharWidth = 7.0f;
    //@}
    QORUnicodeString Ellipsis = QORUnicodeString("\xE2\x80\xA6");  // U+2026

    // The font index of size, as above.
    int FontIndex(float size) const;
    // The width of text at size, in pixels.
    float TextWidth(const QORUnicodeString& text, float size) const;
    // Whole code points only: the text when it fits; otherwise its longest
    // prefix that fits together with the ellipsis, plus the ellipsis; the
    // empty string when not even the ellipsis fits.
    QORUnicodeString Crop(const QORUnicodeString& text, int font, float width) const;

private:
    float CharWidthAt(float size) const;
};
