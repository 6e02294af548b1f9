#pragma once

#include <map>
#include <string>

#include <pango/pango.h>

// The fonts a Cairo surface draws and measures text with, by font index.
//
// Index 0 is the default font: a family and a size in points, 96 dpi, so
// 9 pt is a 12-pixel font. Its line height L is the height of one line of it
// in whole pixels (Pango's logical line height, rounded up). Index n > 0 is
// the default font scaled so that one line of it is n pixels high: its pixel
// size is the default's times n / L, so index L is the default font itself.
// The index of a text size (a line height in pixels, as the drawing surface
// takes it) is that size truncated to whole pixels, at most kMaxIndex; a size
// of 0 or less, or not a number, gives index 0.
class QORCairoFontTable {
public:
    // The largest font index, and the resolution text is laid out at.
    //@{
    static constexpr int kMaxIndex = 1024;
    static constexpr double kDpi = 96.0;
    //@}

    // context is borrowed; it must outlive the table.
    explicit QORCairoFontTable(PangoContext* context);
    ~QORCairoFontTable();
    QORCairoFontTable(const QORCairoFontTable&) = delete;
    QORCairoFontTable& operator=(const QORCairoFontTable&) = delete;

    // Forgets every font made so far. A points value of 0 or less, or an
    // empty family, keeps the current one.
    void SetDefaultFont(const std::string& family, double points);
    // The default font's family and size in points.
    //@{
    const std::string& GetFamily() const { return _Family; }
    double GetPoints() const { return _Points; }
    //@}

    // The index of a text size, as above.
    static int IndexForSize(float size);
    // The font of the index (clamped to [0, kMaxIndex]), in normal weight.
    const PangoFontDescription* Get(int index);
    // Its size in pixels (the em size, not the line height).
    double GetPixelSize(int index);
    // L, the default font's line height in whole pixels, measured once.
    float GetLineHeight();

private:
    void Clear();

    PangoContext* _Context;
    std::string _Family = "DejaVu Sans";
    double _Points = 9.0;
    float _LineHeight = 0.0f;  // 0 until measured
    std::map<int, PangoFontDescription*> _Fonts;
};
