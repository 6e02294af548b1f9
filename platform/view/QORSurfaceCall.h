#pragma once

#include <vector>

#include "QORGraphicAttributeSet.h"
#include "QORUnicodeString.h"

class QORPixelImage;

// One drawing call as a recording surface saw it.
struct QORSurfaceCall {
    enum Kind { SetGAS, DrawImage, DrawText, DrawRect, FillRect, DrawLines, FillPolygon, BeginGroup, EndGroup };

    Kind What = SetGAS;
    // The numbers passed, in order: x, y, width, height for rectangles;
    // x, y, factor for images; x, y, size for text; the (x, y) pairs for
    // lines and polygons; nothing for SetGAS and the group calls.
    std::vector<float> Arguments;
    // The text drawn, or the title of a group begun.
    QORUnicodeString Text;
    // Identity only: the image may be gone by the time a test reads this.
    const QORPixelImage* Image = nullptr;
    int ImageWidth = 0;
    int ImageHeight = 0;
    // The attributes in force for this call; for SetGAS, the set it gave.
    QORGraphicAttributeSet Attributes;
};
