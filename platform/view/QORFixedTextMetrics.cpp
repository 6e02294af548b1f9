/*
 * Measures and crops text by multiplying its count of code points by the one width that
 * CharWidthAt gives for the size.
 */
#include "QORFixedTextMetrics.h"

// A size between 0 and 1 also gives 0, which Crop then reads as the default size.
int QORFixedTextMetrics::FontIndex(float size) const { return size > 0.0f ? static_cast<int>(size) : 0; }

float QORFixedTextMetrics::CharWidthAt(float size) const {
    // The test of LineHeight avoids a division by zero. With the initial values, size 24 gives 7 *
    // 24 / 12 = 14.
    return size > 0.0f && LineHeight > 0.0f ? CharWidth * size / LineHeight : CharWidth;
}

float QORFixedTextMetrics::TextWidth(const QORUnicodeString& text, float size) const {
    return static_cast<float>(text.GetLengthInChar()) * CharWidthAt(size);
}

QORUnicodeString QORFixedTextMetrics::Crop(const QORUnicodeString& text, int font, float width) const {
    const float size = static_cast<float>(font);
    if (TextWidth(text, size) <= width) return text;
    const float room = width - TextWidth(Ellipsis, size);
    if (room < 0.0f) return QORUnicodeString();
    const float each = CharWidthAt(size);
    // For a long text with font 12 and width 40, room is 40 - 7 = 33 and keep is 4, so the result
    // is five code points, 35 pixels wide.
    const int keep = each > 0.0f ? static_cast<int>(room / each) : text.GetLengthInChar();
    return text.SubString(0, keep) + Ellipsis;
}
