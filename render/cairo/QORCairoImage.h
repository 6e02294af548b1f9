#pragma once

#include <string>

#include <cairo.h>

#include "QORCairoExport.h"
#include "QORHResult.h"
#include "QORPixelImage.h"
#include "QORUnicodeString.h"

// QORPixelImage (0xRRGGBBAA words, straight alpha) to and from Cairo image
// surfaces (ARGB32: native-endian 0xAARRGGBB words, premultiplied alpha).
// Premultiplying rounds to the nearest value, so a colour survives the round
// trip exactly where its alpha is 255 and to within 255 / alpha where it is
// not; a fully transparent pixel comes back as 0.

// A new ARGB32 surface of the image's size that the caller destroys. Pixels
// whose alpha is below cutoff x 255 are left transparent. Check the result
// with cairo_surface_status: it is an error surface when Cairo could not
// make it.
QOR_CAIRO_EXPORT cairo_surface_t* QORCairoSurfaceFromImage(const QORPixelImage& image, float cutoff = 0.0f);

// A new image (one reference for the caller) of an image surface of any
// format, or null for a null surface, a surface in error or one that is not
// an image surface.
QOR_CAIRO_EXPORT QORPixelImage* QORImageFromCairoSurface(cairo_surface_t* surface);

// The PNG file as a new image (one reference for the caller), or null with
// error saying why.
QOR_CAIRO_EXPORT QORPixelImage* QORLoadPngImage(const std::string& path, std::string& error);

// Registers the PNG file as the icon (name, size), scaled to size x size
// when it has another size. On failure the registry keeps what it had (a
// built-in icon stays available) and error says why.
QOR_CAIRO_EXPORT HRESULT QORRegisterPngIcon(const QORUnicodeString& name, int size, const std::string& path,
                                            std::string& error);
