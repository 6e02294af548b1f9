#pragma once

// The parts of a node's box that the layout pass sizes and the paint and
// focus passes draw into, in canvas units. Private to the view.
namespace nodebox {

// Left and right of the contents, and between the node icon and the text
// beside it.
inline constexpr float kPaddingX = 7.0f;
// Above the first line.
inline constexpr float kPaddingTop = 6.0f;
// Between consecutive lines, and after the last one.
inline constexpr float kLineGap = 1.0f;
// Below the last line's gap.
inline constexpr float kPaddingBottom = 5.0f;
inline constexpr float kInnerWidth = 2 * kPaddingX;
inline constexpr float kInnerHeight = kPaddingTop + kLineGap + kPaddingBottom;

// How far the node's background reaches beyond the box: it starts one left
// of it and ends 5 right of it and 6 below it.
inline constexpr float kBackgroundLeft = 1.0f;
inline constexpr float kBackgroundRight = 5.0f;
inline constexpr float kBackgroundBottom = 6.0f;

}  // namespace nodebox
