#pragma once

#include <vector>

#include "Blending.h"

namespace qor::raster {

// Thin lines waiting to be blended into one image under one clip and one
// ink, so that a fan of thousands is blended in bands of whole columns side
// by side on several threads. A line blends in each band as it would alone
// (BlendLine counts from the line's first step whatever the clip), and each
// pixel takes the lines in the order they came: the image comes out the
// same for any number of bands.
class LineBatch {
public:
    // Adds the line from (x0, y0) to (x1, y1), device coordinates, width at
    // most kMaxBlendWidth, to be blended within parts (disjoint) by ink.
    // Lines waiting under other parts or another ink are blended first. ink
    // must stay until the next Flush.
    void Add(const std::vector<Pixels>& parts, const Ink& ink, double x0, double y0, double x1, double y1,
             double width);
    // Blends the lines waiting.
    void Flush();
    bool Empty() const { return _Lines.empty(); }

private:
    struct Line {
        double x0, y0, x1, y1, width;
    };
    std::vector<Pixels> _Parts;
    const Ink* _Ink = nullptr;
    std::vector<Line> _Lines;
};

}  // namespace qor::raster
