#pragma once

#include <cstdint>

// The drawing attributes in force for lines, text and fills: two 32-bit words.
//
// First word, Style = 0xOOWWLLDD:
//   OO  opacity of everything drawn, 0xFF opaque; it scales the colour's alpha
//   WW  font weight in hundreds (0x04 normal, 0x07 bold)
//   LL  line width in quarter pixels (0x04 is one pixel)
//   DD  dash length in pixels, 0 for solid lines
// Second word, Colour = 0xRRGGBBAA: the one colour of lines, text and fills.
//
// So {0xFD040400, 0x000000FF} is a solid one-pixel black line at opacity 0xFD,
// and {0xFF040400, 0xFFFFE182} a light-yellow fill at about half alpha.
struct QORGraphicAttributeSet {
    // The two words, as above.
    //@{
    std::uint32_t Style = 0xFF040400u;
    std::uint32_t Colour = 0x000000FFu;
    //@}

    QORGraphicAttributeSet() = default;
    // The set {style, colour}.
    QORGraphicAttributeSet(std::uint32_t style, std::uint32_t colour) : Style(style), Colour(colour) {}

    // The fields of Style: opacity 0 to 255, weight in font units (400 normal),
    // line width in pixels, dash length in pixels (0 solid).
    //@{
    int GetOpacity() const { return static_cast<int>(Style >> 24); }
    int GetFontWeight() const { return static_cast<int>((Style >> 16) & 0xFFu) * 100; }
    float GetLineWidth() const { return static_cast<float>((Style >> 8) & 0xFFu) / 4.0f; }
    int GetDashLength() const { return static_cast<int>(Style & 0xFFu); }
    //@}

    // The colour's components, 0 to 255.
    //@{
    int GetRed() const { return static_cast<int>(Colour >> 24); }
    int GetGreen() const { return static_cast<int>((Colour >> 16) & 0xFFu); }
    int GetBlue() const { return static_cast<int>((Colour >> 8) & 0xFFu); }
    //@}
    // The colour's alpha scaled by the opacity, 0 to 255.
    int GetEffectiveAlpha() const { return static_cast<int>(Colour & 0xFFu) * GetOpacity() / 255; }

    // Equal when both words are.
    friend bool operator==(const QORGraphicAttributeSet&, const QORGraphicAttributeSet&) = default;
};
