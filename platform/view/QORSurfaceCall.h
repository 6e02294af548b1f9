#pragma once

#include <vector>

#include "QORGraphicAttributeSet.h"
#include "QORUnicodeString.h"

class QORPixelImage;

// One drawing call as a recording surface saw it.
struct QORSurfaceCall {
    // The drawing operations, by the names of QORDrawSurface's calls.
    enum Kind { SetGAS, DrawImage, DrawText, DrawRect, FillRect, DrawLines, FillPolygon, BeginGroup, EndGroup };

    // Which operation was called.
    Kind What = SetGAS;
    // The numbers passed, in order: x, y, width, height for rectangles;
    // x, y, factor for images; x, y, size for text; the (x, y) pairs for
    // lines and polygons; nothing for SetGAS and the group calls.
    std::vector<float> Arguments;
    // The text drawn, or the title of a group begun.
    QORUnicodeString Text;
    // Identity only: the image may be gone by the time a test reads this.
    const QORPixelImage* Image = nullptr;
    // The image's size in pixels when drawn, 0 x 0 for other calls.
    //@{
    int ImageWidth = 0;
    int ImageHeight = 0;
    //@}
    // The attributes in force for this call; for SetGAS, the set it gave.
    QORGraphicAttributeSet Attributes;
};
