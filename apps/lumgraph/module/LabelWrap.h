#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumgraph {

// The width of a text in pixels, as the drawing surface measures it.
using TextMeasure = std::function<double(const std::string& text)>;

// A label broken into at most maxLines lines of at most width pixels:
// greedily at spaces and after '-', '/', '_', '.' and ',', a word wider than
// a line broken between code points; text that does not fit ends the last
// line with "…". Never empty (an empty label gives one empty line).
//
// Only a prefix of the label can show: no glyph of a text is assumed to be
// narrower than one pixel, so at most maxLines * width code points are
// looked at, and a label of megabytes costs what its first lines cost.
std::vector<std::string> WrapLabel(std::string_view label, double width, int maxLines, const TextMeasure& measure);

}  // namespace lumgraph
