/*
 * Converts pictures between QORPixelImage pixels, 0xRRGGBBAA with plain colour channels, and
 * cairo's ARGB32, whose channels are multiplied by alpha, and builds PNG loading and icon
 * registration on that. QORRegisterPngIcon loads through QORLoadPngImage, which decodes with cairo
 * and converts through QORImageFromCairoSurface. Those two loaders describe a failure in their
 * error string, which they leave untouched on success.
 */
#include "QORCairoImage.h"

#include <cstdint>
#include <cstring>

#include "QORStaticIcon.h"

namespace {

// Gives channel * by / over rounded to nearest, by adding half the divisor first: 201 * 128 / 255
// is 100.89 and gives 101. over must not be 0.
std::uint32_t Scale(std::uint32_t channel, std::uint32_t by, std::uint32_t over) {
    return (channel * by + over / 2) / over;
}

// Half-transparent red, 0xFF000080, has alpha 128 and becomes 0x80800000.
std::uint32_t ToCairo(std::uint32_t rgba) {
    const std::uint32_t a = rgba & 0xFFu;
    const std::uint32_t r = Scale(rgba >> 24, a, 255), g = Scale((rgba >> 16) & 0xFFu, a, 255),
                        b = Scale((rgba >> 8) & 0xFFu, a, 255);
    return a << 24 | r << 16 | g << 8 | b;
}

std::uint32_t FromCairo(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    // Without alpha the colour is lost, and Scale below would divide by 0.
    if (a == 0) return 0;
    const auto channel = [a](std::uint32_t c) {
        const std::uint32_t v = Scale(c, 255, a);
        // A channel larger than its alpha would pass 255 and spill into its neighbour when
        // shifted: 200 at alpha 100 gives 510, held to 255.
        return v > 255 ? 255u : v;
    };
    return channel((argb >> 16) & 0xFFu) << 24 | channel((argb >> 8) & 0xFFu) << 16 | channel(argb & 0xFFu) << 8 | a;
}

// An ARGB32 copy of an image surface in another format.
cairo_surface_t* AsArgb32(cairo_surface_t* surface) {
    // A new reference rather than the bare pointer, so that the caller destroys the result in both
    // cases.
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32) return cairo_surface_reference(surface);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                                       cairo_image_surface_get_height(surface));
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copy;
}

}  // namespace

cairo_surface_t* QORCairoSurfaceFromImage(const QORPixelImage& image, float cutoff) {
    const int width = image.GetWidth(), height = image.GetHeight();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const float least = cutoff * 255.0f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgba = image.GetPixel(x, y);
            const std::uint32_t argb = static_cast<float>(rgba & 0xFFu) < least ? 0u : ToCairo(rgba);
            // ARGB32 is a 32-bit word in the machine's byte order, so the whole value is copied;
            // rows start stride bytes apart, which may be more than 4 * width.
            std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, &argb, 4);
        }
    }
    // Cairo must be told of pixels written behind its back, just as the flush above had to come
    // before touching them.
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Null for anything but an image surface in good state. The surface stays the caller's, and the
// caller must Release the image.
QORPixelImage* QORImageFromCairoSurface(cairo_surface_t* surface) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return nullptr;
    }
    cairo_surface_t* argb = AsArgb32(surface);
    if (cairo_surface_status(argb) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(argb);
        return nullptr;
    }
    cairo_surface_flush(argb);
    const int width = cairo_image_surface_get_width(argb), height = cairo_image_surface_get_height(argb);
    const unsigned char* data = cairo_image_surface_get_data(argb);
    const int stride = cairo_image_surface_get_stride(argb);
    auto* image = new QORPixelImage(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, 4);
            image->SetPixel(x, y, FromCairo(pixel));
        }
    }
    cairo_surface_destroy(argb);
    return image;
}

QORPixelImage* QORLoadPngImage(const std::string& path, std::string& error) {
    // A failed load still gives a surface that carries the status, so it is destroyed below on
    // every path.
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    const cairo_status_t status = cairo_surface_status(surface);
    QORPixelImage* image = nullptr;
    if (status == CAIRO_STATUS_FILE_NOT_FOUND) {
        error = "cannot open '" + path + "': no such file";
    } else if (status == CAIRO_STATUS_READ_ERROR || status == CAIRO_STATUS_PNG_ERROR) {
        error = "'" + path + "' is not a readable PNG file";
    } else if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot load '" + path + "': " + cairo_status_to_string(status);
    } else {
        image = QORImageFromCairoSurface(surface);
        if (!image) error = "cannot convert '" + path + "' to an image";
    }
    cairo_surface_destroy(surface);
    return image;
}

HRESULT QORRegisterPngIcon(const QORUnicodeString& name, int size, const std::string& path, std::string& error) {
    if (size < 1) {
        error = "icon size must be at least 1";
        return E_INVALIDARG;
    }
    QORPixelImage* loaded = QORLoadPngImage(path, error);
    if (!loaded) return E_FAIL;
    QORPixelImage* icon = loaded;
    // Another size is stretched to the square whatever its shape, so a 64 x 32 picture loses its
    // proportions. The loaded image is released whether or not Resize gives one.
    if (loaded->GetWidth() != size || loaded->GetHeight() != size) {
        icon = loaded->Resize(size, size, QORPixelImage::ResizeBilinear);
        loaded->Release();
        if (!icon) {
            error = "'" + path + "' holds an empty image";
            return E_FAIL;
        }
    }
    QORRegisterStaticIcon(name, size, icon);
    // Drops the reference held here, to either the loaded image or its resized copy.
    icon->Release();
    return S_OK;
}
