#pragma once

#include <cairo.h>

#include <cstddef>
#include <vector>

#include "QORCairoExport.h"

// A window's picture, kept from one frame to the next so that a frame which
// only scrolls copies what stays in sight and paints only the strips that
// came into it: a hub's fan of links otherwise costs a whole paint for every
// step of a glide.
//
// Two images take turns: the renderer may still hold the last one (GTK keeps
// its last frame's drawing until the next is rendered), and writing into an
// image a recording still refers to makes Cairo copy it first.
class QOR_CAIRO_EXPORT QORCairoFrame {
public:
    QORCairoFrame() = default;
    QORCairoFrame(const QORCairoFrame&) = delete;
    QORCairoFrame& operator=(const QORCairoFrame&) = delete;
    ~QORCairoFrame();

    // Starts a frame of width x height device pixels for a view whose window
    // stands at (x, y) on its canvas, in canvas units of scale device pixels.
    // The frame is painted whole when whole is true (something besides the
    // position and the areas changed), for a new size or scale, or when the
    // move is not a whole number of pixels or leaves nothing of the last
    // frame in sight. Otherwise the last frame's pixels are moved to their
    // new place, and what came into sight and the areas (canvas units) are
    // to be painted.
    //
    // Gives the number of rectangles to paint (device pixels, which may
    // overlap: clip to their union), the background included; the image is
    // then Image(). None when nothing moved and no area changed. The caller
    // flushes Image() (cairo_surface_flush) once it has painted it, before
    // the next Begin reads it.
    int Begin(int width, int height, double scale, double x, double y, bool whole,
              const std::vector<cairo_rectangle_t>& areas = {});
    // The rectangles of the last Begin: left, top, width, height.
    const cairo_rectangle_int_t& Part(int i) const { return _Parts[static_cast<std::size_t>(i)]; }
    // The frame's image (RGB24); null before the first Begin.
    cairo_surface_t* Image() const { return _Images[_Current]; }

private:
    // Makes the other image the current one, of that size.
    void _Turn(int width, int height);

    cairo_surface_t* _Images[2] = {nullptr, nullptr};
    int _Current = 0;
    double _Scale = 0.0;
    double _X = 0.0;
    double _Y = 0.0;
    std::vector<cairo_rectangle_int_t> _Parts;
};
