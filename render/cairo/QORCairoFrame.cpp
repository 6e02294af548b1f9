#include "QORCairoFrame.h"

#include <cmath>
#include <cstdlib>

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

int QORCairoFrame::Begin(int width, int height, double scale, double x, double y, bool whole) {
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
    if (whole) {
        _Turn(width, height);
        _Parts[0] = {0, 0, width, height};
        return 1;
    }
    if (dx == 0 && dy == 0) return 0;
    _Turn(width, height);
    cairo_t* cr = cairo_create(_Images[_Current]);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, last, static_cast<double>(-dx), static_cast<double>(-dy));
    cairo_paint(cr);
    cairo_destroy(cr);
    // The columns that came into sight, full height; then the rows, beside them.
    const int cols = static_cast<int>(std::labs(dx));
    const int rows = static_cast<int>(std::labs(dy));
    int parts = 0;
    if (cols > 0) _Parts[parts++] = {dx > 0 ? width - cols : 0, 0, cols, height};
    if (rows > 0) _Parts[parts++] = {dx > 0 ? 0 : cols, dy > 0 ? height - rows : 0, width - cols, rows};
    return parts;
}

void QORCairoFrame::_Turn(int width, int height) {
    _Current ^= 1;
    if (SameSize(_Images[_Current], width, height)) return;
    if (_Images[_Current]) cairo_surface_destroy(_Images[_Current]);
    _Images[_Current] = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
}
