#include "QORCairoFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A move within this of whole pixels counts as whole: scroll positions are
// floats, and the rest is far below what a pixel shows.
constexpr double kWholePixel = 1e-3;

bool SameSize(cairo_surface_t* image, int width, int height) {
    return image && cairo_image_surface_get_width(image) == width && cairo_image_surface_get_height(image) == height;
}

}  // namespace

QORCairoFrame::~QORCairoFrame() {
    for (cairo_surface_t* image : _Images) {
        if (image) cairo_surface_destroy(image);
    }
}

int QORCairoFrame::Begin(int width, int height, double scale, double x, double y, bool whole,
                         const std::vector<cairo_rectangle_t>& areas) {
    const double moveX = (x - _X) * scale;
    const double moveY = (y - _Y) * scale;
    const long dx = std::lround(moveX);
    const long dy = std::lround(moveY);
    cairo_surface_t* last = _Images[_Current];
    whole = whole || !SameSize(last, width, height) || scale != _Scale ||
            std::abs(moveX - static_cast<double>(dx)) > kWholePixel ||
            std::abs(moveY - static_cast<double>(dy)) > kWholePixel || std::labs(dx) >= width ||
            std::labs(dy) >= height;
    _Scale = scale;
    _X = x;
    _Y = y;
    _Parts.clear();
    if (whole) {
        _Turn(width, height);
        _Parts.push_back({0, 0, width, height});
        return 1;
    }
    // The columns that came into sight, full height; then the rows, beside them.
    const int cols = static_cast<int>(std::labs(dx));
    const int rows = static_cast<int>(std::labs(dy));
    if (cols > 0) _Parts.push_back({dx > 0 ? width - cols : 0, 0, cols, height});
    if (rows > 0) _Parts.push_back({dx > 0 ? 0 : cols, dy > 0 ? height - rows : 0, width - cols, rows});
    // The areas on whole pixels, a pixel more each side for what the
    // rounding of a line's or a border's edge reaches.
    for (const cairo_rectangle_t& area : areas) {
        const int left = std::max(0, static_cast<int>(std::floor((area.x - x) * scale)) - 1);
        const int top = std::max(0, static_cast<int>(std::floor((area.y - y) * scale)) - 1);
        const int right = std::min(width, static_cast<int>(std::ceil((area.x + area.width - x) * scale)) + 1);
        const int bottom = std::min(height, static_cast<int>(std::ceil((area.y + area.height - y) * scale)) + 1);
        if (right > left && bottom > top) _Parts.push_back({left, top, right - left, bottom - top});
    }
    if (_Parts.empty()) return 0;
    _Turn(width, height);
    // Row by row, only what stays in sight: the strips are painted anyway,
    // and a cairo paint of the whole image took four times as long.
    cairo_surface_t* next = _Images[_Current];
    // The last image is only read. It is not flushed here: its painter did
    // that, and a flush would make cairo copy it for the renderer that still
    // holds it, a fresh 3.5 MB every frame.
    cairo_surface_flush(next);
    const unsigned char* from = cairo_image_surface_get_data(last);
    unsigned char* to = cairo_image_surface_get_data(next);
    const int fromStride = cairo_image_surface_get_stride(last);
    const int toStride = cairo_image_surface_get_stride(next);
    const int keptX = std::max(0, static_cast<int>(-dx));
    const int keptWidth = width - cols;
    const auto rowBytes = static_cast<std::size_t>(keptWidth) * 4;
    for (int row = std::max(0, static_cast<int>(-dy)); row < std::min(height, height - static_cast<int>(dy)); ++row) {
        std::memcpy(to + static_cast<std::ptrdiff_t>(row) * toStride + keptX * 4,
                    from + static_cast<std::ptrdiff_t>(row + dy) * fromStride + (keptX + dx) * 4, rowBytes);
    }
    cairo_surface_mark_dirty(next);
    return static_cast<int>(_Parts.size());
}

void QORCairoFrame::_Turn(int width, int height) {
    _Current ^= 1;
    if (SameSize(_Images[_Current], width, height)) return;
    if (_Images[_Current]) cairo_surface_destroy(_Images[_Current]);
    _Images[_Current] = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
}
